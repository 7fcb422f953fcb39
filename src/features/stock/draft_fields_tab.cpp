/*
 * Lays out one input per entry of a list of field descriptions and ties it to a text member of the
 * draft. The member fills the input once; after that, edits go straight into the draft, which is
 * kept by reference and must outlive the tab.
 */
#include "features/stock/draft_fields_tab.h"

#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tandivo::stock {

DraftFieldsTab::DraftFieldsTab(ProductDraft &draft, const QList<DraftField> &fields, const QString &note,
                               QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(12);
    if (!note.isEmpty())
        column->addWidget(ui::wrappedLabel(note, ui::TextRole::helper, this));
    for (const DraftField &f : fields) {
        auto *field = new ui::FormField(f.key, f.label, this);
        if (f.required)
            field->setRequired(tr("Required"));
        if (!f.helper.isEmpty())
            field->setHelper(f.helper);
        // Set before the connection below, so that filling the form emits no changed().
        field->edit()->setText(draft.*(f.member));
        // The slot runs long after the loop, so it takes a copy of the member pointer and not a
        // reference to the list entry.
        QString ProductDraft::*member = f.member;
        connect(field->edit(), &QLineEdit::textChanged, this, [this, &draft, member, field](const QString &t) {
            draft.*member = t;
            field->setError(std::nullopt);
            Q_EMIT changed();
        });
        m_fields.insert(f.key, field);
        column->addWidget(field);
    }
    column->addStretch(1);
}

bool DraftFieldsTab::showProblem(const QString &key, const QString &message)
{
    ui::FormField *field = m_fields.value(key);
    if (!field)
        return false;
    field->setError(message);
    return true;
}

} // namespace tandivo::stock

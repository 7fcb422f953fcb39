/*
 * Ties text inputs to members of a shared draft and builds the small pieces of layout and text
 * that editing tabs put around them. bindField() registers its field under a draft key, and
 * showProblem() later finds it by that key, so both must use the same one. The caller places the
 * field in a layout. The draft is held by reference and must outlive the tab.
 */
#include "features/stock/editor/editor_tab.h"

#include "services/products/price_hints.h"
#include "shared/icons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tandivo::stock {

EditorTab::EditorTab(ProductDraft &draft, const QString &objectName, QWidget *parent)
    : QWidget(parent), m_draft(draft), m_column(new QVBoxLayout(this))
{
    setObjectName(objectName);
    m_column->setContentsMargins(0, 8, 0, 8);
    m_column->setSpacing(12);
}

bool EditorTab::showProblem(const QString &key, const QString &message)
{
    ui::FormField *field = m_fields.value(key);
    // isVisibleTo(this) asks whether the field would show once the tab does, so a tab in the
    // background still takes the message, while a field hidden within the tab refuses it.
    if (!field || !field->isVisibleTo(this))
        return false;
    field->setError(message);
    if (field->edit())
        field->edit()->setFocus();
    return true;
}

ui::FormField *EditorTab::bindField(const QString &key, const QString &label, QString ProductDraft::*member,
                                    const QString &helper, const QString &hint)
{
    auto *field = new ui::FormField(key, label, this);
    if (!helper.isEmpty())
        field->setHelper(helper);
    if (!hint.isEmpty())
        field->setHint(hint);
    // Filled before the connection, so building the field neither writes the draft nor emits
    // changed().
    field->edit()->setText(m_draft.*member);
    connect(field->edit(), &QLineEdit::textChanged, this, [this, member, field](const QString &t) {
        m_draft.*member = t;
        field->setError(std::nullopt);
        Q_EMIT changed();
    });
    m_fields.insert(key, field);
    return field;
}

QWidget *sideBySide(const QList<std::pair<QWidget *, int>> &parts)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Shares of 2 and 1 divide the width about two to one; top alignment keeps the inputs level
    // when only one of them has a helper line.
    for (const auto &[widget, share] : parts)
        layout->addWidget(widget, share, Qt::AlignTop);
    return row;
}

QWidget *switchWithLine(QCheckBox *box, const QString &line)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(box);
    l->addWidget(ui::wrappedLabel(line, ui::TextRole::helper));
    return w;
}

QWidget *packageFieldsHidden(const QString &word, const QString &objectName)
{
    auto *w = new QWidget;
    w->setObjectName(objectName);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(icons::label(Glyph::inventory, 18, ui::color(ui::ColorRole::mutedText), w), 0, Qt::AlignTop);
    l->addWidget(ui::wrappedLabel(
                     word + QObject::tr(" comes from the components of this package/kit — set them on the Package tab."),
                     ui::TextRole::helper, w),
                 1);
    return w;
}

void showPriceHint(QLabel *label, const std::optional<PriceHint> &hint)
{
    label->setVisible(hint.has_value());
    // Hiding is enough: the old text is not seen, and it is replaced when a hint comes back.
    if (!hint)
        return;
    label->setText(QStringLiteral("↗ ") + hint->text);
    ui::setTextRole(label, hint->warning ? ui::TextRole::error : ui::TextRole::success);
    ui::setEmphasis(label, true);
}

} // namespace tandivo::stock

/*
 * Builds the labelled inputs and headings from which settings forms are put together. The field
 * builders create a FormField and add it to the form before returning it; switchField does so
 * through bareField.
 */
#include "features/settings/form_kit/form_fields.h"

#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/settings_rows.h"

#include <QCheckBox>
#include <QLabel>

namespace tandivo::settings {

QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    return ui::wrappedLabel(text, ui::TextRole::rowTitle, parent);
}

QLabel *sectionNote(const QString &text, QWidget *parent)
{
    return ui::wrappedLabel(text, ui::TextRole::helper, parent);
}

ui::FormField *textField(ui::Form *form, const QString &name, const QString &label, QWidget *parent)
{
    auto *field = new ui::FormField(name, label, parent);
    form->addField(field);
    return field;
}

ui::FormField *bareField(ui::Form *form, QWidget *input, const QString &name, QWidget *parent)
{
    auto *field = new ui::FormField(input, name, QString(), parent);
    // The caption is found by its object name, "<name>Label"; if there is none, nothing needs
    // hiding.
    if (auto *caption = field->findChild<QLabel *>(name + QStringLiteral("Label")))
        caption->hide();
    form->addField(field);
    return field;
}

ui::FormField *switchField(ui::Form *form, const QString &name, const QString &text, QWidget *parent,
                           const QString &onLine, const QString &offLine)
{
    QCheckBox *box = ui::switchRow(text, name);
    ui::FormField *field = bareField(form, box, name, parent);
    if (onLine.isEmpty() && offLine.isEmpty())
        return field;
    const auto explain = [field, box, onLine, offLine] {
        field->setHelper(box->isChecked() ? onLine : offLine);
    };
    // With field as the context object, the connection ends when the field is deleted.
    QObject::connect(box, &QCheckBox::toggled, field, explain);
    // toggled comes only on a change, so the line for the starting state is set by hand.
    explain();
    return field;
}

} // namespace tandivo::settings

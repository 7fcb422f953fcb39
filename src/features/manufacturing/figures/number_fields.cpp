/*
 * Makes number fields and reads them back, both through typedNumber and with the same refusal of
 * negative numbers, so what the rule accepts is what numberIn can return.
 */
#include "features/manufacturing/figures/number_fields.h"

#include "features/manufacturing/figures/production_text.h"

#include "shared/ui/form_field.h"

#include <QLineEdit>

namespace tandivo::manufacturing {

ui::FormField *numberField(const QString &name, const QString &label, const QString &start, QWidget *parent)
{
    auto *field = new ui::FormField(name, label, parent);
    field->edit()->setText(start);
    field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->addRule([](const QString &value) -> std::optional<QString> {
        const std::optional<double> n = typedNumber(value, 0);
        if (!n || *n < 0)
            return QObject::tr("Enter a number of 0 or more");
        return std::nullopt;
    });
    return field;
}

// None means unreadable or negative, not empty. The check covers blank as well, so a negative
// default would also come back as none.
std::optional<double> numberIn(const ui::FormField *field, double blank)
{
    const std::optional<double> n = typedNumber(field->edit()->text(), blank);
    if (!n || *n < 0)
        return std::nullopt;
    return n;
}

} // namespace tandivo::manufacturing

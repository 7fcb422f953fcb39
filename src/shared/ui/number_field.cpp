#include "shared/ui/number_field.h"

#include "shared/ui/number_text.h"

namespace tandivo::ui {

NumberField::NumberField(const QString &objectName, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(objectName);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (const std::optional<double> v = value(); v && !problem())
            setText(shown(*v));
    });
}

std::optional<double> NumberField::value() const
{
    const std::optional<double> x = readNumber(text());
    if (!x)
        return std::nullopt;
    return rounded(*x);
}

void NumberField::setValue(std::optional<double> value)
{
    setText(value ? shown(rounded(*value)) : QString());
}

std::optional<QString> NumberField::problem() const
{
    if (text().trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> v = value();
    if (!v)
        return unreadableText();
    if (*v < 0 && !m_allowNegative)
        return negativeText();
    return std::nullopt;
}

QString NumberField::canonicalText() const
{
    const std::optional<double> v = value();
    return v ? plain(*v) : text();
}

} // namespace tandivo::ui

/*
 * Derives everything from the text in the line edit: value() parses and rounds it, and problem()
 * and canonicalText() build on that. No number is stored beside the text, so the two cannot
 * disagree.
 */
#include "shared/ui/number_field.h"

#include "shared/ui/number_text.h"

namespace tandivo::ui {

NumberField::NumberField(NumberStyle style, const QString &objectName, QWidget *parent)
    : QLineEdit(parent), m_style(std::move(style))
{
    setObjectName(objectName);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Text with a problem is left as typed, so the user can correct it.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (const std::optional<double> v = value(); v && !problem()) {
            // Shown again in the house style, it is still what the user typed.
            const bool typed = isModified();
            setText(m_style.shown(*v));
            // setText() clears the modified flag, so it is restored here.
            setModified(typed);
        }
    });
}

std::optional<double> NumberField::value() const
{
    const std::optional<double> x = readNumber(text());
    if (!x)
        return std::nullopt;
    return m_style.rounded(*x);
}

void NumberField::setValue(std::optional<double> value)
{
    setText(value ? m_style.shown(m_style.rounded(*value)) : QString());
}

std::optional<QString> NumberField::problem() const
{
    if (text().trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> v = value();
    if (!v)
        return m_style.unreadable;
    // Tests the rounded value: a tiny negative that rounds to zero is not refused.
    if (*v < 0 && !m_allowNegative)
        return m_style.negative;
    return std::nullopt;
}

QString NumberField::canonicalText() const
{
    const std::optional<double> v = value();
    // "1,234.5" and "1234.50" give the same text here, so regrouping alone is no change.
    return v ? m_style.plain(*v) : text();
}

} // namespace tandivo::ui

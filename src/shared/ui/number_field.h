#pragma once

// The base of MoneyField and QuantityField: a line edit that reads what is
// typed the same on every machine (number_text.h), rounds it as the records
// do, shows it again in the house style when the user leaves it, and names
// the problem when the text does not read (a FormField shows that as its
// error). Empty text is no value; whether one is needed is the form's rule.

#include <QLineEdit>

#include <optional>

namespace tandivo::ui {

// How a kind of number is rounded, shown and explained.
struct NumberStyle
{
    double (*rounded)(double);
    QString (*shown)(double); // in the house style, when the user leaves the field
    QString (*plain)(double); // plain decimals, what the form compares
    QString unreadable;       // the text when what is typed does not read
    QString negative;         // the text for a refused negative value
};

class NumberField : public QLineEdit
{
    Q_OBJECT
public:
    // The rounded value; none when empty or when the text does not read.
    std::optional<double> value() const;
    // Shows the value in the house style; none empties the field.
    void setValue(std::optional<double> value);

    // Negative values are refused unless allowed.
    void setAllowNegative(bool allow) { m_allowNegative = allow; }
    bool allowsNegative() const { return m_allowNegative; }

    // The text to show when what is typed cannot be taken; none when it can.
    std::optional<QString> problem() const;

    // The value in plain decimals ("1234.50"), or the text as typed when it
    // does not read; what the form compares to see a change.
    QString canonicalText() const;

protected:
    NumberField(NumberStyle style, const QString &objectName, QWidget *parent);

private:
    NumberStyle m_style;
    bool m_allowNegative = false;
};

} // namespace tandivo::ui

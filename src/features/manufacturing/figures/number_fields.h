#pragma once

// The number fields of the manufacturing sheets: blank keeps the field's
// default (0 for quantities and costs), text that does not read as a number
// of 0 or more stops the save with a message on the field, never counted as
// 0 without a word.

#include <QString>

#include <optional>

namespace tandivo::ui {
class FormField;
}

namespace tandivo::manufacturing {

// A field with the rule, a decimal keyboard and `start` in it.
ui::FormField *numberField(const QString &name, const QString &label, const QString &start, QWidget *parent);

// The field's number; `blank` when empty; none when it does not read.
std::optional<double> numberIn(const ui::FormField *field, double blank = 0);

} // namespace tandivo::manufacturing

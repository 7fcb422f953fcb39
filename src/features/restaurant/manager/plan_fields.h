#pragma once

// What the restaurant's small dialogs read from their number fields: an
// empty field keeps its default, a field that does not read as a whole
// number in range is refused with a message on the field (never taken as
// the default without a word).

#include <QString>

#include <optional>

namespace tandivo::ui {
class FormField;
}

namespace tandivo::restaurant {

// The trimmed text as a whole number from `least` to `most`; `empty` when
// blank; none when it does not read or lies outside.
std::optional<int> wholeNumberIn(const QString &text, int least, int most, int empty);

// Adds the rule to `field`: `message` unless the text reads as above.
void requireWholeNumber(ui::FormField *field, int least, int most, const QString &message);

} // namespace tandivo::restaurant

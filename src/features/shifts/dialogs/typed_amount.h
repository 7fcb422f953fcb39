#pragma once

// An amount typed in a shift dialog: the trimmed text read as a number
// ("1,234.50" too). Empty is its own case, so that each dialog says what an
// empty field means; text that does not read is never taken for 0.

#include <QString>

#include <optional>

namespace tandivo::shifts {

struct TypedAmount
{
    bool empty = false;
    std::optional<double> value; // none when empty or unreadable
};

TypedAmount typedAmount(const QString &text);

} // namespace tandivo::shifts

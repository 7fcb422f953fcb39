#pragma once

// Reading numbers that users type, the same on every machine whatever its
// locale: "." is the decimal point and "," may group the whole digits in
// threes ("1,234.50", "1234.5", ".5", "-3"). No exponents, no other grouping.
//
//     ui::readNumber(u"1,234.50")  -> 1234.5
//     ui::readNumber(u"1.234,50")  -> none

#include <QStringView>

#include <optional>

namespace tandivo::ui {

// The number the trimmed text reads as; none for empty or unreadable text.
std::optional<double> readNumber(QStringView text);

// Typed text read as a plain decimal after trimming ("16." reads 16, no
// grouping); 0 when it does not read. For boxes that report every keystroke.
double decimalOrZero(QStringView text);

} // namespace tandivo::ui

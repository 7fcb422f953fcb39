#pragma once

#include <QString>

namespace tandivo::sales {

// A number as documents and refunds write it: whole numbers without decimals
// ("3"), others in the shortest decimal form that reads back the same
// ("2.5", "1.25"); never exponent form, never "-0".
QString numberText(double x);

} // namespace tandivo::sales

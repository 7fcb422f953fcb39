#pragma once

// The numbered test sales of the reliability tests.

#include <boost/json/object.hpp>

#include <QString>

namespace tandivo::test {

inline boost::json::object sale(int number)
{
    return boost::json::object{{"type", "INVOICE"}, {"number", number}, {"total", 12.5}};
}

inline QString saleUuid(int number)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(number, 12, 10, QLatin1Char('0'));
}

} // namespace tandivo::test

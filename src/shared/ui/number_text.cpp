#include "shared/ui/number_text.h"

#include "core/json_convert.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cmath>

namespace tandivo::ui {

std::optional<double> readNumber(QStringView text)
{
    static const QRegularExpression shape(QStringLiteral(R"(^[+-]?(?:\d{1,3}(?:,\d{3})+|\d+)?(?:\.\d*)?$)"));
    const QString trimmed = text.trimmed().toString();
    if (!shape.match(trimmed).hasMatch())
        return std::nullopt;
    // The shape allows a lone sign or point; a number needs a digit.
    if (!std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    QString plain = trimmed;
    plain.remove(QLatin1Char(','));
    if (plain.endsWith(QLatin1Char('.')))
        plain.chop(1);
    bool ok = false;
    // QString::toDouble reads the C locale, never the machine's.
    const double x = plain.toDouble(&ok);
    if (!ok || !std::isfinite(x))
        return std::nullopt;
    return x;
}

double decimalOrZero(QStringView text)
{
    const QByteArray utf8 = text.trimmed().toUtf8();
    return json::parseDecimal(std::string_view(utf8.constData(), size_t(utf8.size()))).value_or(0);
}

} // namespace tandivo::ui

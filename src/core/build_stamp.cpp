/*
 * Gives out the stamp and cloud address fixed at build time, and shortens the stamp for display.
 */
#include "core/build_stamp.h"

#include "build_config.h"

#include <QRegularExpression>

namespace tandivo {

QString buildStamp()
{
    return QStringLiteral(TANDIVO_BUILD_STAMP_TEXT);
}

QString shortStamp(const QString &stamp)
{
    const QString s = stamp.trimmed();
    if (s.isEmpty())
        return QStringLiteral("dev");
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]+$"));
    // Forty hex digits are cut to seven; a stamp holding "+" fails the pattern and is shown whole.
    if (s.size() > 19 && hex.match(s).hasMatch())
        return s.left(7);
    return s;
}

QString buildLabel(const QString &stamp)
{
    return QStringLiteral("build ") + shortStamp(stamp);
}

QString cloudEndpoint()
{
    return QStringLiteral(TANDIVO_CLOUD_URL_TEXT);
}

} // namespace tandivo

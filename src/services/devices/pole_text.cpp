/*
 * Lays out text in fixed columns for the customer display and reduces it to single bytes.
 */
#include "services/devices/pole_text.h"

namespace tandivo::devices {

QString fitToWidth(const QString &text, int width)
{
    // Collapsed before measuring, so stray white space does not use up columns.
    const QString s = text.simplified();
    if (width <= 0)
        return QString();
    if (s.size() < width)
        return s.leftJustified(width, QLatin1Char(' '));
    return s.left(width);
}

QString nameAndAmount(const QString &name, const QString &amount)
{
    const QString a = amount.trimmed();
    if (a.size() >= kPoleWidth)
        return a.left(kPoleWidth);
    // The 1 is the separating space. An amount of "12.50" leaves 20 - 1 - 5 = 14 columns for the
    // name; one of 19 characters leaves 0, and the name comes out empty.
    const int nameWidth = kPoleWidth - 1 - int(a.size());
    return fitToWidth(name, nameWidth) + QLatin1Char(' ') + a;
}

QByteArray foldToAscii(const QString &line)
{
    QByteArray out;
    out.reserve(line.size());
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        out.append(u >= 32 && u <= 126 ? char(u) : ' ');
    }
    return out;
}

} // namespace tandivo::devices

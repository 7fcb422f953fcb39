/*
 * Reads the stored logo text in two ways, as an image address and as decoded bytes. The address
 * form strips white space and checks the characters by pattern without decoding; the byte form
 * takes what follows the first comma and leaves the judgement to Qt's strict decoder. The two can
 * therefore differ: a line break inside the Base64 passes the first and fails the second.
 */
#include "services/documents/receipt_logo.h"

#include <QRegularExpression>

namespace tandivo::documents {

namespace {

bool isBase64(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9+/]+={0,2}$"));
    // A single character left over after groups of four cannot encode a byte, so that length is
    // refused. Missing padding is let through.
    return !s.isEmpty() && s.size() % 4 != 1 && re.match(s).hasMatch();
}

QString guessedType(const QString &base64)
{
    if (base64.startsWith(QLatin1String("/9j/")))
        return QStringLiteral("jpeg");
    if (base64.startsWith(QLatin1String("R0lGOD")))
        return QStringLiteral("gif");
    if (base64.startsWith(QLatin1String("UklGR")))
        return QStringLiteral("webp");
    return QStringLiteral("png");
}

QString withoutWhiteSpace(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("[ \\t\\r\\n]")));
    return s;
}

} // namespace

std::optional<QString> logoImageSource(const std::optional<QString> &logoData)
{
    if (!logoData)
        return std::nullopt;
    const QString data = logoData->trimmed();
    static const QRegularExpression prefix(QStringLiteral("^data:image/[a-z0-9.+-]+;base64,"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = prefix.match(data);
    if (m.hasMatch()) {
        const QString payload = withoutWhiteSpace(data.mid(m.capturedLength()));
        if (!isBase64(payload))
            return std::nullopt;
        // Only the prefix is lowered; Base64 is case-sensitive, and the payload must keep its
        // letters.
        return m.captured(0).toLower() + payload;
    }
    const QString payload = withoutWhiteSpace(data);
    if (!isBase64(payload))
        return std::nullopt;
    return QStringLiteral("data:image/") + guessedType(payload) + QStringLiteral(";base64,") + payload;
}

std::optional<QByteArray> logoBytes(const std::optional<QString> &logoData)
{
    if (!logoData || logoData->isEmpty())
        return std::nullopt;
    const qsizetype comma = logoData->indexOf(u',');
    const QString base64 = comma < 0 ? *logoData : logoData->mid(comma + 1);
    // A character outside Latin-1 becomes "?", which is no Base64 either.
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Text that ends at its comma decodes without an error to no bytes, so emptiness is tested as
    // well.
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace tandivo::documents

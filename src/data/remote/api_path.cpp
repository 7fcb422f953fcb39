#include "data/remote/api_path.h"

#include <QUrl>

#include <stdexcept>

namespace tandivo {

QString percentEncoded(const QString &text)
{
    // Without include/exclude lists every byte but the unreserved ones is encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString pathSegment(const QString &text)
{
    // An empty id makes "/items/" (the collection: a DELETE there is not on
    // one item); "." and ".." move along the path ("/items/.." is "/"),
    // encoded or not: QUrl decodes "%2E" back to a dot.
    if (text.isEmpty())
        throw std::invalid_argument("pathSegment: an empty segment names no record");
    if (text == QLatin1String(".") || text == QLatin1String(".."))
        throw std::invalid_argument("pathSegment: a dot segment would move the path");
    return percentEncoded(text);
}

QString apiPath(QStringView pattern, const QStringList &segments)
{
    QString out;
    out.reserve(pattern.size() + 16);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1] >= QLatin1Char('1') &&
            pattern[i + 1] <= QLatin1Char('9')) {
            const int n = pattern[i + 1].digitValue();
            if (n > segments.size())
                throw std::invalid_argument("apiPath: a segment of the pattern is not given");
            out += pathSegment(segments[n - 1]);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString encodeQuery(const ApiQuery &query)
{
    QString out;
    for (const auto &[key, value] : query) {
        if (!out.isEmpty())
            out += QLatin1Char('&');
        out += percentEncoded(key) + QLatin1Char('=') + percentEncoded(value);
    }
    return out;
}

QString withQuery(const QString &path, const ApiQuery &query)
{
    if (query.isEmpty())
        return path;
    const qsizetype q = path.indexOf(QLatin1Char('?'));
    return (q < 0 ? path : path.left(q)) + QLatin1Char('?') + encodeQuery(query);
}

} // namespace tandivo

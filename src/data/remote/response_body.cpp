/*
 * Picks a decoder from the content-type header and runs an answer's bytes through it. The two text
 * readers share one path and differ only in whether a decoding error throws. The JSON reader hands
 * UTF-8 bytes straight to the parser and sends other character sets through the strict text reader
 * first. Nothing is kept between calls.
 */
#include "data/remote/response_body.h"

#include <QByteArrayList>
#include <QStringDecoder>

namespace tandivo {

namespace {

struct MediaType
{
    QByteArray type;    // lower case, without parameters
    QByteArray charset; // as given, "" when none
};

// `Application/JSON; charset="UTF-8"` gives the type application/json and the charset UTF-8,
// without its quotes. Parameters other than charset are skipped, and if charset is repeated the
// last one wins.
MediaType parseMediaType(const QByteArray &header)
{
    MediaType m;
    const QByteArrayList parts = header.split(';');
    m.type = parts.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray p = parts[i].trimmed();
        const qsizetype eq = p.indexOf('=');
        if (eq < 0 || p.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray v = p.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        m.charset = v;
    }
    return m;
}

// The decoder for the answer; an invalid decoder means Latin-1.
QStringDecoder decoderFor(const QByteArray &contentType)
{
    const MediaType m = parseMediaType(contentType);
    // A charset that is named but unknown to Qt ends as Latin-1 even for application/json: the
    // UTF-8 default below applies only when no charset was given.
    if (!m.charset.isEmpty()) {
        QStringDecoder named(m.charset.constData(), QStringConverter::Flag::Stateless);
        if (named.isValid())
            return named;
    } else if (m.type == "application/json") {
        return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    }
    return QStringDecoder();
}

bool isUtf8(const QStringDecoder &d)
{
    const char *name = d.name();
    return name && QByteArray(name).compare("UTF-8", Qt::CaseInsensitive) == 0;
}

QString decode(const QByteArray &body, const QByteArray &contentType, bool strict)
{
    QStringDecoder decoder = decoderFor(contentType);
    if (!decoder.isValid())
        return QString::fromLatin1(body);
    // decode() converts lazily, when its result becomes a QString, so hasError() has a meaning
    // only after this line.
    QString text = decoder.decode(body);
    if (strict && decoder.hasError())
        throw json::FormatError("The server sent text that could not be decoded.");
    return text;
}

} // namespace

QString bodyText(const QByteArray &body, const QByteArray &contentType)
{
    return decode(body, contentType, true);
}

QString lenientBodyText(const QByteArray &body, const QByteArray &contentType)
{
    return decode(body, contentType, false);
}

std::optional<json::bj::value> bodyJson(const QByteArray &body, const QByteArray &contentType)
{
    if (body.isEmpty())
        return std::nullopt;
    // UTF-8 is parsed as it came (the parser rejects malformed UTF-8), so a
    // large catalogue is not converted twice.
    const QStringDecoder decoder = decoderFor(contentType);
    if (decoder.isValid() && isUtf8(decoder)) {
        std::string_view text(body.constData(), size_t(body.size()));
        // The parser is not given a byte order mark. A body of just those three bytes is then
        // empty and counts as no JSON.
        if (text.starts_with("\xEF\xBB\xBF"))
            text.remove_prefix(3);
        if (text.empty())
            return std::nullopt;
        return json::parse(text);
    }
    return textJson(bodyText(body, contentType));
}

std::optional<json::bj::value> textJson(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return json::parse(text);
}

} // namespace tandivo

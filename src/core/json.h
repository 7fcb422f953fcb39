#pragma once

// JSON values in and out. Boost.JSON keeps object member order; use
// stable_erase, never erase, on objects whose order matters.

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse_options.hpp>
#include <boost/json/string.hpp>
#include <boost/json/value.hpp>

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tandivo::json {

namespace bj = boost::json;

// The reader's format error: malformed JSON, or a value of the wrong kind.
// Its text is safe to show (no parser internals).
class FormatError : public std::runtime_error
{
public:
    explicit FormatError(const std::string &what) : std::runtime_error(what) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// How deep arrays and objects may nest. The parser's own default (32) refuses
// valid answers; no real answer comes near this bound, which only keeps a
// hostile one from exhausting the stack of whoever walks the value.
inline constexpr std::size_t maxDepth = 512;

// The options of every parse: maxDepth. For parsers that bring their own
// memory resource (bj::parse(text, ec, resource, parseOptions())).
const bj::parse_options &parseOptions();

// Parses JSON text; throws FormatError on anything that is not valid JSON or
// nests deeper than maxDepth.
bj::value parse(std::string_view text);
inline bj::value parse(const QByteArray &text)
{
    return parse(std::string_view(text.constData(), size_t(text.size())));
}
bj::value parse(const QString &text);

// The value as an object; throws FormatError naming `what` otherwise.
const bj::object &asObject(const bj::value &v, std::string_view what = "value");
const bj::array &asArray(const bj::value &v, std::string_view what = "value");

inline QString toQString(bj::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
inline bj::string toJsonString(const QString &s)
{
    const QByteArray u = s.toUtf8();
    return bj::string(std::string_view(u.constData(), size_t(u.size())));
}
inline bj::value toJsonValue(const std::optional<QString> &s)
{
    return s ? bj::value(toJsonString(*s)) : bj::value(nullptr);
}

} // namespace tandivo::json

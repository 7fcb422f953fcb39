/*
 * Converts members of JSON objects to text, flags, numbers, nested objects and date-times. A key
 * is first resolved to a value pointer, by member() or by the index that Members builds, and the
 * ...At functions work on that pointer, where nullptr stands for both an absent key and a null.
 * Text, object and date-time conversions end in failField when the kind is wrong, while number
 * conversions fall back to the default or to nothing. Numeric strings go through parseDecimal or
 * parseWhole, which must consume the whole trimmed text.
 */
#include "core/json_convert.h"

#include "core/iso_time.h"
#include "core/json_writer.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tandivo::json {

namespace {

std::string_view trimmed(std::string_view s)
{
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view stringView(const bj::string &s)
{
    return std::string_view(s.data(), s.size());
}

std::optional<double> withinBound(double d)
{
    // NaN fails this comparison as well, so it comes out as no number, just like an infinity.
    return std::fabs(d) <= largestNumber ? std::optional<double>(d) : std::nullopt;
}

} // namespace

void failField(std::string_view key, std::string_view expected)
{
    throw FormatError("Unexpected data: \"" + std::string(key) + "\" must be " + std::string(expected) + ".");
}

const bj::value *member(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    if (!v || v->is_null())
        return nullptr;
    return v;
}

QString textForm(const bj::value &v)
{
    switch (v.kind()) {
    case bj::kind::string:
        return toQString(v.get_string());
    case bj::kind::null:
        return QStringLiteral("null");
    case bj::kind::bool_:
        return v.get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        // Numbers, and arrays and objects too, take their written JSON form: the double 2 gives
        // "2.0", the integer 2 gives "2".
        return QString::fromStdString(writeJson(v));
    }
}

std::optional<double> parseDecimal(std::string_view text)
{
    std::string_view s = trimmed(text);
    // from_chars takes a leading minus but not a plus, so the plus is removed first: "+5" reads as
    // 5.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    // Only plain decimal forms: digits, one point, an exponent.
    for (char c : s) {
        // from_chars would also accept "inf" and "nan"; their letters are turned away here.
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
            return std::nullopt;
    }
    double d = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::general);
    // "1.2.3" stops after 1.2, short of the end, and "1e400" sets ec as out of range; both give
    // nothing.
    if (ec != std::errc() || ptr != s.data() + s.size())
        return std::nullopt;
    return withinBound(d);
}

std::optional<qint64> parseWhole(std::string_view text)
{
    std::string_view s = trimmed(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    qint64 n = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n, 10);
    // "12.0" stops at the point and a number too large for qint64 sets ec, so neither yields a
    // value.
    if (ec != std::errc() || ptr != s.data() + s.size())
        return std::nullopt;
    return n;
}

Members::Members(const bj::object &o) : m_object(&o)
{
    // At most 96 members in 128 slots leave 32 or more empty. An empty slot is what ends the
    // probing below and in find(), and a position up to 96 fits a uint8_t. Raising maxIndexed must
    // keep both true.
    if (o.size() > maxIndexed)
        return;
    m_indexed = true;
    unsigned position = 0;
    for (const bj::key_value_pair &kv : o) {
        ++position;
        unsigned s = slotOf(kv.key());
        // A taken slot sends the key to the next one, wrapping from 127 to 0; find() must step the
        // same way. For "id" the sum is 2*31 + 105*7 + 100*3 + 100 = 1197, which masks to slot 45.
        while (m_slots[s])
            s = (s + 1) & (slotCount - 1);
        m_slots[s] = uint8_t(position);
    }
}

QString textAt(const bj::value *v, std::string_view key)
{
    // A null fails here like an absent key, since both arrive as nullptr.
    if (!v || !v->is_string())
        failField(key, "text");
    return toQString(v->get_string());
}

std::optional<QString> textOrNullAt(const bj::value *v, std::string_view key)
{
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        failField(key, "text or null");
    return toQString(v->get_string());
}

QString textOrAt(const bj::value *v, std::string_view key, const QString &def)
{
    if (!v)
        return def;
    if (!v->is_string())
        failField(key, "text");
    return toQString(v->get_string());
}

void requireTextAt(const bj::value *v, std::string_view key)
{
    if (!v || !v->is_string())
        failField(key, "text");
}

void requireTextOrNullAt(const bj::value *v, std::string_view key)
{
    if (v && !v->is_string())
        failField(key, "text or null");
}

bool flagOrAt(const bj::value *v, std::string_view key, bool def)
{
    if (!v)
        return def;
    if (!v->is_bool())
        failField(key, "true or false");
    return v->get_bool();
}

bool flagUnlessFalseAt(const bj::value *v)
{
    // Missing values and other kinds, such as 0 or the string "false", count as true.
    return !(v && v->is_bool() && !v->get_bool());
}

bool flagIfTrueAt(const bj::value *v)
{
    return v && v->is_bool() && v->get_bool();
}

std::optional<QString> textFormOrNullAt(const bj::value *v)
{
    return v ? std::optional<QString>(textForm(*v)) : std::nullopt;
}

std::optional<double> numberOf(const bj::value &v)
{
    switch (v.kind()) {
    case bj::kind::double_:
        return withinBound(v.get_double());
    case bj::kind::int64:
        // Integers up to 1e15 lie below 2^53, so those that pass the bound convert exactly.
        return withinBound(double(v.get_int64()));
    case bj::kind::uint64:
        return withinBound(double(v.get_uint64()));
    case bj::kind::string:
        return parseDecimal(stringView(v.get_string()));
    default:
        return std::nullopt;
    }
}

double numberOrAt(const bj::value *v, double def)
{
    if (!v)
        return def;
    // The default also covers values that are present but unreadable, such as "abc" or an array.
    return numberOf(*v).value_or(def);
}

std::optional<double> numberOrNullAt(const bj::value *v)
{
    if (!v)
        return std::nullopt;
    return numberOf(*v);
}

std::optional<qint64> wholeOrNullAt(const bj::value *v)
{
    if (!v)
        return std::nullopt;
    switch (v->kind()) {
    case bj::kind::int64:
        return v->get_int64();
    case bj::kind::uint64:
        // Above 9223372036854775807 the cast below would turn the number negative.
        if (v->get_uint64() > uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(v->get_uint64());
    case bj::kind::string:
        return parseWhole(stringView(v->get_string()));
    default:
        // A JSON number with a fraction or exponent is written with a point, so
        // its text form is never a whole number.
        return std::nullopt;
    }
}

const bj::object *objectOrNullAt(const bj::value *v, std::string_view key)
{
    if (!v)
        return nullptr;
    const bj::object *obj = v->if_object();
    if (!obj)
        failField(key, "an object or null");
    return obj;
}

std::optional<QDateTime> dateTimeOrNullAt(const bj::value *v, std::string_view key)
{
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        failField(key, "a date-time text");
    const std::optional<IsoTime> t = readIsoTime(toQString(v->get_string()));
    if (!t)
        return std::nullopt;
    return toDateTime(*t);
}

} // namespace tandivo::json

#pragma once

// The one set of value conversions every JSON record uses. "Missing" means the
// key is absent or its value is null. A failed conversion throws FormatError,
// so no partial record is ever made.
//
// Each conversion reads a member of a JSON object, or of a Members view of one
// (records with many members); the ...At forms take the member's value itself
// (nullptr when missing) and the key only to name it in errors.

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace tandivo::json {

// The member's value, or nullptr when the key is absent or null.
const bj::value *member(const bj::object &o, std::string_view key);

// A read view of one object for records with many members. One pass over the
// members indexes their keys, so each lookup is a short hash and one compare;
// Boost.JSON hashes the whole key and divides on every lookup, which was the
// largest cost of reading a product. The object must outlive the view.
class Members
{
public:
    explicit Members(const bj::object &o);
    // The member's value, or nullptr when the key is absent or null. Inline, so
    // that a literal key's slot is worked out when compiling.
    const bj::value *find(std::string_view key) const
    {
        if (!m_indexed)
            return member(*m_object, key);
        for (unsigned s = slotOf(key); const uint8_t position = m_slots[s]; s = (s + 1) & (slotCount - 1)) {
            const bj::key_value_pair &kv = m_object->begin()[position - 1];
            const bj::string_view k = kv.key();
            if (k.size() == key.size() && std::memcmp(k.data(), key.data(), key.size()) == 0)
                return kv.value().is_null() ? nullptr : &kv.value();
        }
        return nullptr;
    }
    const bj::object &object() const { return *m_object; }

private:
    static constexpr unsigned slotCount = 128;
    static constexpr size_t maxIndexed = 96; // larger objects use Boost.JSON's lookup

    // Length and three characters tell the keys of one record apart well
    // enough; every hit is confirmed by a full compare.
    static constexpr unsigned slotOf(std::string_view key)
    {
        const size_t n = key.size();
        if (n == 0)
            return 0;
        const auto at = [&](size_t i) { return size_t(static_cast<unsigned char>(key[i])); };
        return unsigned((n * 31 + at(0) * 7 + at(n - 1) * 3 + at(n / 2)) & (slotCount - 1));
    }

    const bj::object *m_object;
    bool m_indexed = false;
    // Position + 1 of the member in each slot; 0 is empty.
    std::array<uint8_t, slotCount> m_slots{};
};

inline const bj::value *member(const Members &m, std::string_view key)
{
    return m.find(key);
}

// Text form of a value: a string as it is, a number in decimal, true/false, null.
QString textForm(const bj::value &v);

// The largest magnitude a number may have to be read as one. No amount,
// quantity or rate comes near it, and it keeps every product of a price and a
// quantity finite: a price of 1e308 reads as not a number instead of making
// the totals infinite.
inline constexpr double largestNumber = 1e15;

// Decimal parsing of a text form, white space around allowed; none for NaN,
// infinity and magnitudes beyond largestNumber.
std::optional<double> parseDecimal(std::string_view text);
// Whole-number parsing of a text form (optional sign, digits, white space around).
std::optional<qint64> parseWhole(std::string_view text);

[[noreturn]] void failField(std::string_view key, std::string_view expected);

// Value-level forms of the conversions below.
QString textAt(const bj::value *v, std::string_view key);
std::optional<QString> textOrNullAt(const bj::value *v, std::string_view key);
QString textOrAt(const bj::value *v, std::string_view key, const QString &def);
bool flagOrAt(const bj::value *v, std::string_view key, bool def);
bool flagUnlessFalseAt(const bj::value *v);
bool flagIfTrueAt(const bj::value *v);
std::optional<QString> textFormOrNullAt(const bj::value *v);
double numberOrAt(const bj::value *v, double def);
std::optional<double> numberOrNullAt(const bj::value *v);
std::optional<qint64> wholeOrNullAt(const bj::value *v);
const bj::object *objectOrNullAt(const bj::value *v, std::string_view key);
std::optional<QDateTime> dateTimeOrNullAt(const bj::value *v, std::string_view key);
void requireTextAt(const bj::value *v, std::string_view key);
void requireTextOrNullAt(const bj::value *v, std::string_view key);

// text: must be a JSON string.
template <typename Obj> QString text(const Obj &o, std::string_view key)
{
    return textAt(member(o, key), key);
}
// text or null: a JSON string, or null when missing.
template <typename Obj> std::optional<QString> textOrNull(const Obj &o, std::string_view key)
{
    return textOrNullAt(member(o, key), key);
}
// text, default D.
template <typename Obj> QString textOr(const Obj &o, std::string_view key, const QString &def)
{
    return textOrAt(member(o, key), key, def);
}
// flag, default D: must be a JSON boolean when present.
template <typename Obj> bool flagOr(const Obj &o, std::string_view key, bool def)
{
    return flagOrAt(member(o, key), key, def);
}
// flag, true unless false: false only for the JSON boolean false.
template <typename Obj> bool flagUnlessFalse(const Obj &o, std::string_view key)
{
    return flagUnlessFalseAt(member(o, key));
}
// flag, true only for the JSON boolean true (anything else is false).
template <typename Obj> bool flagIfTrue(const Obj &o, std::string_view key)
{
    return flagIfTrueAt(member(o, key));
}
// text form or null: the text form of any value, null when missing.
template <typename Obj> std::optional<QString> textFormOrNull(const Obj &o, std::string_view key)
{
    return textFormOrNullAt(member(o, key));
}
// number, default D: numbers and numeric text; D when missing or not a number.
template <typename Obj> double numberOr(const Obj &o, std::string_view key, double def)
{
    return numberOrAt(member(o, key), def);
}
// number or null.
template <typename Obj> std::optional<double> numberOrNull(const Obj &o, std::string_view key)
{
    return numberOrNullAt(member(o, key));
}
// whole number or null: a JSON integer, or text of a whole number.
template <typename Obj> std::optional<qint64> wholeOrNull(const Obj &o, std::string_view key)
{
    return wholeOrNullAt(member(o, key));
}
// whole number, default D.
template <typename Obj> qint64 wholeOr(const Obj &o, std::string_view key, qint64 def)
{
    return wholeOrNullAt(member(o, key)).value_or(def);
}
// object or null: a nested JSON object, or nullptr when missing; another JSON
// type fails.
template <typename Obj> const bj::object *objectOrNull(const Obj &o, std::string_view key)
{
    return objectOrNullAt(member(o, key), key);
}
// date-time or null: ISO 8601 text as core/iso_time.h reads it; with a zone
// designator that instant, without one local time. Null when missing or not a
// date-time; a value that is not a JSON string fails.
template <typename Obj> std::optional<QDateTime> dateTimeOrNull(const Obj &o, std::string_view key)
{
    return dateTimeOrNullAt(member(o, key), key);
}
// Shape checks for members a record requires but does not keep: as text and
// as text or null, without making the text.
template <typename Obj> void requireText(const Obj &o, std::string_view key)
{
    requireTextAt(member(o, key), key);
}
template <typename Obj> void requireTextOrNull(const Obj &o, std::string_view key)
{
    requireTextOrNullAt(member(o, key), key);
}

// Number conversions of a bare value (for arrays and nested values); beyond
// largestNumber is not a number.
std::optional<double> numberOf(const bj::value &v);

// list of R: a JSON array of objects, each read by `read` (R::fromJson unless
// given) in order; empty when missing; any other JSON type, or a non-object
// element, fails.
template <typename R, typename Obj, typename Read>
QList<R> listOf(const Obj &o, std::string_view key, const Read &read)
{
    QList<R> out;
    const bj::value *v = member(o, key);
    if (!v)
        return out;
    const bj::array *a = v->if_array();
    if (!a)
        failField(key, "a list");
    out.reserve(qsizetype(a->size()));
    for (const bj::value &e : *a) {
        const bj::object *eo = e.if_object();
        if (!eo)
            failField(key, "a list of objects");
        out.push_back(read(*eo));
    }
    return out;
}
template <typename R, typename Obj> QList<R> listOf(const Obj &o, std::string_view key)
{
    return listOf<R>(o, key, [](const bj::object &e) { return R::fromJson(e); });
}

} // namespace tandivo::json

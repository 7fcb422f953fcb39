#pragma once

// The one set of value conversions every JSON record uses. "Missing" means the
// key is absent or its value is null. A failed conversion throws FormatError,
// so no partial record is ever made.

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

namespace tandivo::json {

// The member's value, or nullptr when the key is absent or null.
const bj::value *member(const bj::object &o, std::string_view key);

// Text form of a value: a string as it is, a number in decimal, true/false, null.
QString textForm(const bj::value &v);

// Decimal parsing of a text form, white space around allowed; no NaN or infinity.
std::optional<double> parseDecimal(std::string_view text);
// Whole-number parsing of a text form (optional sign, digits, white space around).
std::optional<qint64> parseWhole(std::string_view text);

// text: must be a JSON string.
QString text(const bj::object &o, std::string_view key);
// text or null: a JSON string, or null when missing.
std::optional<QString> textOrNull(const bj::object &o, std::string_view key);
// text, default D.
QString textOr(const bj::object &o, std::string_view key, const QString &def);
// flag, default D: must be a JSON boolean when present.
bool flagOr(const bj::object &o, std::string_view key, bool def);
// flag, true unless false: false only for the JSON boolean false.
bool flagUnlessFalse(const bj::object &o, std::string_view key);
// number, default D: numbers and numeric text; D when missing or not a number.
double numberOr(const bj::object &o, std::string_view key, double def);
// number or null.
std::optional<double> numberOrNull(const bj::object &o, std::string_view key);
// whole number or null: a JSON integer, or text of a whole number.
std::optional<qint64> wholeOrNull(const bj::object &o, std::string_view key);
// whole number, default D.
qint64 wholeOr(const bj::object &o, std::string_view key, qint64 def);

// object or null: a nested JSON object, or nullptr when missing; another JSON
// type fails.
const bj::object *objectOrNull(const bj::object &o, std::string_view key);
// date-time or null: ISO 8601 text; with a zone designator that instant, without
// one local time. Null when missing or not a date-time; a value that is not a
// JSON string fails.
std::optional<QDateTime> dateTimeOrNull(const bj::object &o, std::string_view key);

// Number conversions of a bare value (for arrays and nested values).
std::optional<double> numberOf(const bj::value &v);

[[noreturn]] void failField(std::string_view key, std::string_view expected);

// list of R: a JSON array of objects, each read by R::fromJson in order; empty
// when missing; any other JSON type, or a non-object element, fails.
template<typename R>
QList<R> listOf(const bj::object &o, std::string_view key)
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
        out.push_back(R::fromJson(*eo));
    }
    return out;
}

} // namespace tandivo::json

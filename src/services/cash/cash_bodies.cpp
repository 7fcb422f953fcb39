/*
 * Builds the JSON bodies the cash screens send and decides when the reminder nudge is due. The
 * body functions share helpers that settle how blank and absent texts go out, and typedDecimal
 * reads both the opening cash and an entry's amount. Keys keep the order in which they are
 * assigned, so moving an assignment changes the body's order.
 */
#include "services/cash/cash_bodies.h"

#include "core/iso_text.h"
#include "core/json_convert.h"

#include <cmath>

namespace tandivo::cash {

namespace {

namespace bj = boost::json;

// Text of spaces only counts as blank and becomes null; other text is sent without its outer
// spaces.
bj::value trimmedOrNull(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? bj::value(nullptr) : bj::value(json::toJsonString(t));
}

// Only an absent value becomes null here. An empty text that is present stays an empty text,
// unlike in trimmedOrNull.
bj::value textOrNull(const std::optional<QString> &text)
{
    return text ? bj::value(json::toJsonString(*text)) : bj::value(nullptr);
}

std::optional<double> typedDecimal(const QString &text)
{
    // Kept in a local because the view passed on the next line points into these bytes.
    const QByteArray utf8 = text.trimmed().toUtf8();
    return json::parseDecimal(std::string_view(utf8.constData(), size_t(utf8.size())));
}

// A reminder's hour or minute: a JSON number's whole part, `def` when missing.
int wholePart(const bj::object &o, std::string_view key, int def)
{
    const bj::value *v = json::member(o, key);
    if (!v)
        return def;
    if (!v->is_number())
        json::failField(key, "a number");
    // The fraction is cut, not rounded: 18.9 gives 18. Infinity and NaN are refused before the
    // conversion to int, which has no value for them.
    const double d = v->to_number<double>();
    if (!std::isfinite(d))
        json::failField(key, "a number");
    return int(std::trunc(d));
}

} // namespace

json::bj::object bookBody(const QString &name, const QString &purpose, const QString &openingText)
{
    bj::object body;
    body["name"] = json::toJsonString(name.trimmed());
    body["purpose"] = trimmedOrNull(purpose);
    body["openingBalance"] = typedDecimal(openingText).value_or(0);
    return body;
}

std::optional<double> entryAmount(const QString &typed)
{
    const std::optional<double> amount = typedDecimal(typed);
    // Written as "not above 0" so that 0 and negative amounts are refused along with text that
    // does not read.
    if (!amount || !(*amount > 0))
        return std::nullopt;
    return amount;
}

json::bj::object entryBody(const EntryForm &form)
{
    const bool transfer = form.type == u"TRANSFER";
    bj::object body;
    body["bookId"] = json::toJsonString(form.bookId);
    body["type"] = json::toJsonString(form.type);
    body["amount"] = form.amount;
    // A moment on the form is rewritten as UTC text; without one the service's own value goes back
    // unchanged, whatever its JSON type.
    body["date"] = form.date ? bj::value(json::toJsonString(isoUtcText(*form.date))) : form.dateAsSent;
    body["mode"] = json::toJsonString(form.mode);
    // Set to null even when the form still holds a category, for instance one chosen before the
    // type was switched to a transfer.
    body["categoryId"] = transfer ? bj::value(nullptr) : textOrNull(form.categoryId);
    body["subCategoryId"] = transfer ? bj::value(nullptr) : textOrNull(form.subCategoryId);
    body["party"] = trimmedOrNull(form.party);
    body["note"] = trimmedOrNull(form.note);
    body["reference"] = trimmedOrNull(form.reference);
    // The key is absent for other types, but a transfer without a target book still sends it, as
    // null.
    if (transfer)
        body["transferBookId"] = textOrNull(form.transferBookId);
    // A reason that is present but blank goes as an empty text, not as null.
    if (form.reason)
        body["reason"] = json::toJsonString(form.reason->trimmed());
    return body;
}

json::bj::object sheetCategoryBody(const QString &name, const QString &kind,
                                   const std::optional<QString> &parentId, const QString &bookId)
{
    bj::object body;
    body["name"] = json::toJsonString(name.trimmed());
    body["kind"] = json::toJsonString(kind);
    // Without a parent the key is left out, not sent as null.
    if (parentId)
        body["parentId"] = json::toJsonString(*parentId);
    body["bookId"] = json::toJsonString(bookId);
    return body;
}

json::bj::object categoryBody(const QString &name, const QString &kind, const std::optional<QString> &parentId)
{
    bj::object body;
    body["name"] = json::toJsonString(name.trimmed());
    body["kind"] = json::toJsonString(kind);
    if (parentId)
        body["parentId"] = json::toJsonString(*parentId);
    return body;
}

std::optional<QString> nudgeFromDay(const json::bj::value &reminder, const QDateTime &now)
{
    const bj::object &o = json::asObject(reminder, "the cash reminder");
    const bj::value *enabled = json::member(o, "enabled");
    // Only the value false turns the reminder off; a missing or non-boolean "enabled" leaves it
    // on. Hour and minute are not looked at when it is off, so bad ones fail only while it is on.
    if (enabled && enabled->is_bool() && !enabled->get_bool())
        return std::nullopt;
    const int hour = wholePart(o, "hour", 18);
    const int minute = wholePart(o, "minute", 0);
    const QDateTime local = now.toLocalTime();
    // Compares minutes since midnight: a reminder at 18:30 is 1110, so 18:05 (1085) is too early
    // and 18:30 itself is due. The day returned comes from the same local clock.
    if (local.time().hour() * 60 + local.time().minute() < hour * 60 + minute)
        return std::nullopt;
    return local.date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace tandivo::cash

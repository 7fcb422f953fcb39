/*
 * Reads the service's answers about price lists into plain structs and words the result of a send.
 * An answer that is missing or is no object is read as an empty object, so each field then takes
 * its value for a missing key. The failed count is kept twice, as text to show and as a flag that
 * decides whether sendResultText() shows it.
 */
#include "services/stock/price_list.h"

#include "core/json_convert.h"

#include <cmath>

namespace tandivo::stock {

namespace {

namespace bj = boost::json;

qint64 wholeCount(const bj::object &o, std::string_view key)
{
    const std::optional<double> n = json::numberOrNull(o, key);
    // Checked before the cast, as turning NaN or infinity into an integer is undefined. Below, 2.9
    // becomes 2 and -2.9 becomes -2.
    if (!n || !std::isfinite(*n))
        return 0;
    return qint64(std::trunc(*n));
}

bool isTrue(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    // Only a JSON true counts; 1 and "true" read as false.
    return v && v->is_bool() && v->get_bool();
}

// A count as the service wrote it: "12" for 12 and 12.0, "2.5" for 2.5.
QString countText(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    if (!v || v->is_null())
        return QStringLiteral("0");
    if (v->is_int64())
        return QString::number(v->get_int64());
    if (v->is_uint64())
        return QString::number(v->get_uint64());
    if (v->is_double()) {
        const double d = v->get_double();
        // Whole values go through qint64 because QString::number() writes a double with six
        // significant digits: 12345678.0 would come out as "1.23457e+07".
        return d == std::floor(d) && std::abs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d);
    }
    return json::textForm(*v);
}

bool countAboveZero(const bj::object &o, std::string_view key)
{
    const std::optional<double> n = json::numberOrNull(o, key);
    // Anything but 0 passes, a negative count too.
    return n && *n != 0;
}

} // namespace

QList<PricingCategory> offeredTiers(QList<PricingCategory> tiers)
{
    tiers.removeIf([](const PricingCategory &t) { return t.name.toLower() == u"retail"; });
    return tiers;
}

PricePreview pricePreviewOf(const std::optional<bj::value> &answer)
{
    PricePreview p;
    const bj::object empty;
    const bj::object &o = answer && answer->is_object() ? answer->get_object() : empty;
    p.message = json::textOr(o, "message", QString());
    p.recipients = wholeCount(o, "recipients");
    p.items = wholeCount(o, "items");
    // A missing key gives false here, although the struct starts out with true.
    p.whatsappConfigured = isTrue(o, "whatsappConfigured");
    p.templateSet = isTrue(o, "templateSet");
    return p;
}

PriceSendResult sendResultOf(const std::optional<bj::value> &answer)
{
    PriceSendResult r;
    const bj::object empty;
    const bj::object &o = answer && answer->is_object() ? answer->get_object() : empty;
    r.sent = countText(o, "sent");
    r.failed = countText(o, "failed");
    r.anyFailed = countAboveZero(o, "failed");
    if (const bj::value *note = o.if_contains("note"); note && note->is_string())
        r.note = json::toQString(note->get_string());
    return r;
}

QString sendResultText(const PriceSendResult &result)
{
    QString text = u"Sent to " + result.sent + u" customer(s)";
    if (result.anyFailed)
        text += u" · " + result.failed + u" failed";
    if (result.note)
        text += u'\n' + *result.note;
    return text;
}

} // namespace tandivo::stock

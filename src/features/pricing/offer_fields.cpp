#include "features/pricing/offer_fields.h"

#include "core/format.h"
#include "core/iso_time.h"
#include "core/json_convert.h"
#include "shared/ui/number_text.h"

#include <QLocale>

#include <cmath>

namespace tandivo::pricing {

namespace {

namespace bj = json::bj;

bj::value wholeOrNullValue(const QString &text)
{
    const std::optional<qint64> n = wholeOf(text);
    return n ? bj::value(*n) : bj::value(nullptr);
}

bj::value decimalOrNullValue(const QString &text)
{
    const std::optional<double> n = decimalOf(text);
    return n ? bj::value(*n) : bj::value(nullptr);
}

std::optional<QDateTime> storedMoment(const bj::object &offer, std::string_view key)
{
    const bj::value *v = json::member(offer, key);
    if (!v || !v->is_string())
        return std::nullopt;
    const std::optional<IsoTime> t = readIsoTime(json::toQString(v->get_string()));
    if (!t)
        return std::nullopt;
    return toDateTime(*t);
}

QString wholeText(double x)
{
    return format::fixed(x, 0);
}

} // namespace

json::bj::object offerBody(const OfferDraft &d, bool active)
{
    const bool multiBuy = d.kind == u"MULTIBUY";
    const bool groupPrice = !d.bundle.trimmed().isEmpty();
    bj::object body;
    body["name"] = json::toJsonString(d.name.trimmed());
    body["kind"] = json::toJsonString(d.kind);
    body["scope"] = json::toJsonString(d.scope);
    body["value"] = ui::decimalOrZero(d.value);
    body["buyQty"] = multiBuy ? wholeOrNullValue(d.buy) : bj::value(nullptr);
    body["freeQty"] = multiBuy && !groupPrice ? wholeOrNullValue(d.free) : bj::value(nullptr);
    body["bundlePrice"] = multiBuy ? decimalOrNullValue(d.bundle) : bj::value(nullptr);
    body["minSpend"] = d.kind == u"BASKET" ? decimalOrNullValue(d.minSpend) : bj::value(nullptr);
    body["categoryId"] = d.scope == u"CATEGORY" ? json::toJsonValue(d.categoryId) : bj::value(nullptr);
    bj::array ids;
    if (d.scope == u"PRODUCTS") {
        for (const QString &id : d.productIds)
            ids.push_back(json::toJsonString(id));
    }
    body["productIds"] = std::move(ids);
    body["startsAt"] = json::toJsonString(isoUtcMillis(d.when.start));
    body["endsAt"] = json::toJsonString(isoUtcMillis(d.when.end));
    body["active"] = active;
    return body;
}

QString textOf(const json::bj::object &o, std::string_view key)
{
    const bj::value *v = json::member(o, key);
    if (!v || v->is_null())
        return QString();
    return v->is_string() ? json::toQString(v->get_string()) : json::textForm(*v);
}

QString isoUtcMillis(const QDateTime &moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
}

DateRange defaultOfferRange(const QDateTime &now)
{
    const QDate today = now.toLocalTime().date();
    return {startOfDay(today), endOfDay(today.addDays(7))};
}

QString valueFieldText(const json::bj::object &offer, std::string_view key)
{
    const std::optional<double> n = json::numberOrNull(offer, key);
    if (!n)
        return QString();
    return *n == std::trunc(*n) ? wholeText(*n) : format::fixed(*n, 2);
}

std::optional<qint64> wholeOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return json::parseWhole(t.toStdString());
}

std::optional<double> decimalOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return json::parseDecimal(t.toStdString());
}

QString describeOffer(const json::bj::object &offer, const QString &cur)
{
    const QString kind = textOf(offer, "kind");
    const double value = json::numberOr(offer, "value", 0);
    const auto asWritten = [&offer](std::string_view key) {
        const bj::value *v = json::member(offer, key);
        return v && !v->is_null() ? json::textForm(*v) : QString();
    };
    if (kind == u"PERCENT_OFF")
        return wholeText(value) + QStringLiteral("% off");
    if (kind == u"AMOUNT_OFF")
        return cur + u' ' + format::fixed(value, 2) + QStringLiteral(" off each");
    if (kind == u"SPECIAL_PRICE")
        return QStringLiteral("sells at ") + cur + u' ' + format::fixed(value, 2);
    if (kind == u"MULTIBUY") {
        const std::optional<double> bundle = json::numberOrNull(offer, "bundlePrice");
        if (bundle)
            return asWritten("buyQty") + QStringLiteral(" for ") + cur + u' ' + format::fixed(*bundle, 2);
        return QStringLiteral("buy ") + asWritten("buyQty") + QStringLiteral(" get ") + asWritten("freeQty") +
               QStringLiteral(" free");
    }
    if (kind == u"BASKET") {
        QString text = wholeText(value) + QStringLiteral("% off the whole sale");
        if (const std::optional<double> min = json::numberOrNull(offer, "minSpend"))
            text += QStringLiteral(" over ") + cur + u' ' + wholeText(*min);
        return text;
    }
    return QString();
}

QString offerCovers(const json::bj::object &offer, const QList<json::bj::object> &categories)
{
    const QString scope = textOf(offer, "scope");
    if (scope == u"ALL")
        return QStringLiteral("everything");
    if (scope == u"CATEGORY") {
        const bj::value *id = json::member(offer, "categoryId");
        const QString wanted = id && !id->is_null() ? json::textForm(*id) : QString();
        for (const bj::object &c : categories) {
            const bj::value *cid = json::member(c, "id");
            if (!wanted.isNull() && cid && !cid->is_null() && json::textForm(*cid) == wanted)
                return textOf(c, "name");
        }
        return QStringLiteral("a category");
    }
    const bj::value *ids = json::member(offer, "productIds");
    const qsizetype n = ids && ids->is_array() ? qsizetype(ids->get_array().size()) : 0;
    return n == 1 ? QStringLiteral("1 product") : QString::number(n) + QStringLiteral(" products");
}

QString offerDates(const json::bj::object &offer)
{
    const std::optional<QDateTime> start = storedMoment(offer, "startsAt");
    const std::optional<QDateTime> end = storedMoment(offer, "endsAt");
    if (!start || !end)
        return QString();
    const QLocale english(QLocale::English);
    const QString pattern = QStringLiteral("d MMM");
    return english.toString(start->date(), pattern) + QStringLiteral(" - ") +
           english.toString(end->date(), pattern);
}

bool offerStopped(const json::bj::object &offer)
{
    return !json::flagIfTrue(offer, "active");
}

bool offerRunning(const json::bj::object &offer)
{
    return json::flagIfTrue(offer, "running");
}

QString offerStatus(const json::bj::object &offer)
{
    if (offerStopped(offer))
        return QStringLiteral("stopped");
    return offerRunning(offer) ? QStringLiteral("running now") : QStringLiteral("not running");
}

} // namespace tandivo::pricing

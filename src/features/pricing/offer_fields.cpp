/*
 * Converts offers between the editor's text, the service's JSON and the words of a list row.
 * offerBody() turns a draft into the body of a save, reading typed quantities and prices through
 * wholeOf() and decimalOf(); valueFieldText() and quantityText() go the other way and fill the
 * fields. The describing functions take a stored Promotion and return text or a colour. All are
 * free functions that keep no state.
 */
#include "features/pricing/offer_fields.h"

#include "core/format.h"
#include "core/iso_text.h"
#include "core/iso_time.h"
#include "core/json_convert.h"
#include "shared/ui/number_text.h"

#include <QLocale>

#include <cmath>

namespace tandivo::pricing {

namespace {

namespace bj = json::bj;

// Text that wholeOf() cannot read becomes JSON null, not 0.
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

QString wholeText(double x)
{
    return format::fixed(x, 0);
}

} // namespace

// Fields tied to another kind or scope go out as null, or as an empty array for the products, even
// if the draft still holds something for them. Switching from BASKET to PERCENT_OFF therefore
// drops a typed minimum spend.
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
    // A group price replaces the free items: with 3 for 50 filled in, freeQty goes out as null
    // whatever the free box says.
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
    body["startsAt"] = json::toJsonString(isoUtcText(d.when.start));
    body["endsAt"] = json::toJsonString(isoUtcText(d.when.end));
    body["active"] = active;
    return body;
}

// Counts in local days: called on 1 March, it gives 1 March 00:00 up to the end of 8 March.
DateRange defaultOfferRange(const QDateTime &now)
{
    const QDate today = now.toLocalTime().date();
    return {startOfDay(today), endOfDay(today.addDays(7))};
}

QString valueFieldText(std::optional<double> value)
{
    if (!value)
        return QString();
    return *value == std::trunc(*value) ? wholeText(*value) : format::fixed(*value, 2);
}

QString quantityText(std::optional<double> quantity)
{
    if (!quantity)
        return QString();
    if (*quantity == std::trunc(*quantity))
        return wholeText(*quantity);
    // Unlike valueFieldText(), a fraction is not padded to two decimals: 2.5 stays "2.5".
    return json::textForm(bj::value(*quantity));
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

// A missing value counts as 0, and an unknown or missing kind gives an empty text. A SPECIAL_PRICE
// of 5 in GHS reads "sells at GHS 5.00".
QString describeOffer(const Promotion &offer, const QString &cur)
{
    const QString kind = offer.kind.value_or(QString());
    const double value = offer.value.value_or(0);
    if (kind == u"PERCENT_OFF")
        return wholeText(value) + QStringLiteral("% off");
    if (kind == u"AMOUNT_OFF")
        return cur + u' ' + format::fixed(value, 2) + QStringLiteral(" off each");
    if (kind == u"SPECIAL_PRICE")
        return QStringLiteral("sells at ") + cur + u' ' + format::fixed(value, 2);
    if (kind == u"MULTIBUY") {
        // The group price comes before the free items, as it does in offerBody().
        if (offer.bundlePrice)
            return quantityText(offer.buyQty) + QStringLiteral(" for ") + cur + u' ' +
                   format::fixed(*offer.bundlePrice, 2);
        return QStringLiteral("buy ") + quantityText(offer.buyQty) + QStringLiteral(" get ") +
               quantityText(offer.freeQty) + QStringLiteral(" free");
    }
    if (kind == u"BASKET") {
        QString text = wholeText(value) + QStringLiteral("% off the whole sale");
        if (offer.minSpend)
            text += QStringLiteral(" over ") + cur + u' ' + wholeText(*offer.minSpend);
        return text;
    }
    return QString();
}

QString offerCovers(const Promotion &offer, const QList<PromotionCategory> &categories)
{
    const QString scope = offer.scope.value_or(QString());
    if (scope == u"ALL")
        return QStringLiteral("everything");
    if (scope == u"CATEGORY") {
        // Falls back to a general wording when the offer has no category or its id is not in the
        // given list.
        for (const PromotionCategory &c : categories) {
            if (offer.categoryId && c.id == *offer.categoryId)
                return c.name;
        }
        return QStringLiteral("a category");
    }
    // Any other scope is worded as a product list, a missing one included; an empty list reads "0
    // products".
    const qsizetype n = offer.productIds.size();
    return n == 1 ? QStringLiteral("1 product") : QString::number(n) + QStringLiteral(" products");
}

QString offerDates(const Promotion &offer)
{
    if (!offer.startsAt || !offer.endsAt)
        return QString();
    // Month names stay English whatever the system's language, like the fixed words of the other
    // texts here.
    const QLocale english(QLocale::English);
    const QString pattern = QStringLiteral("d MMM");
    return english.toString(offer.startsAt->date(), pattern) + QStringLiteral(" - ") +
           english.toString(offer.endsAt->date(), pattern);
}

bool offerStopped(const Promotion &offer)
{
    return offer.active != true;
}

QString offerStatus(const Promotion &offer)
{
    // Stopped is tested first, so a stopped offer does not read as running even when running is
    // set.
    if (offerStopped(offer))
        return QStringLiteral("stopped");
    return offer.running ? QStringLiteral("running now") : QStringLiteral("not running");
}

// Tests in the same order as offerStatus(), so that colour and words agree.
ui::ColorRole offerTone(const Promotion &offer)
{
    if (offerStopped(offer))
        return ui::ColorRole::error;
    return offer.running ? ui::ColorRole::success : ui::ColorRole::mutedText;
}

} // namespace tandivo::pricing

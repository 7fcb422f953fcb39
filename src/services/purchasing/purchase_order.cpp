/*
 * Reads purchase orders, supplier hints and order suggestions out of JSON, and answers the
 * currency questions their amounts raise. The readers go through memberAt, which makes null and
 * missing the same, and keep a separate flag where a caller must tell a bad value from an absent
 * one. The currency and rate that fromJson stores then drive isForeign, on which currencyCode,
 * fromBusiness and sumByCurrency rest. termsProblem is the check to ask before money moves on an
 * order.
 */
#include "services/purchasing/purchase_order.h"

#include "core/json_convert.h"
#include "core/money.h"
#include "data/remote/record_list.h"
#include "services/purchasing/purchase_record.h"

#include <QObject>

#include <algorithm>

namespace tandivo::purchasing {

namespace {

namespace bj = boost::json;

// Gives a pointer into the object, so it must not be used after the object is changed or
// destroyed.
const bj::value *memberAt(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v && !v->is_null() ? v : nullptr;
}

QString memberText(const bj::object &o, std::string_view key)
{
    const bj::value *v = memberAt(o, key);
    return v ? json::textForm(*v) : QString();
}

PurchaseOrderLine lineOf(const bj::object &o)
{
    PurchaseOrderLine l;
    l.productId = memberText(o, "productId");
    if (const bj::value *n = memberAt(o, "name"))
        l.name = json::textForm(*n);
    l.sku = memberText(o, "sku");
    l.outstanding = leniently(memberAt(o, "outstanding"));
    if (const bj::value *c = memberAt(o, "unitCost")) {
        // Set before the number is read, so a cost that does not parse stays distinct from one
        // that was not sent.
        l.unitCostGiven = true;
        l.unitCost = json::numberOf(*c);
    }
    return l;
}

} // namespace

PurchaseOrder PurchaseOrder::fromJson(const bj::value &v)
{
    const bj::object *o = v.if_object();
    return o ? fromJson(*o) : PurchaseOrder();
}

PurchaseOrder PurchaseOrder::fromJson(const bj::object &object)
{
    PurchaseOrder r;
    const bj::object *o = &object;
    r.id = memberText(*o, "id");
    r.purchaseNo = memberText(*o, "purchaseNo");
    if (const bj::value *s = memberAt(*o, "supplier"); s && s->is_object()) {
        r.supplierId = memberText(s->get_object(), "id");
        r.supplierName = memberText(s->get_object(), "name");
    }
    r.createdAt = memberText(*o, "createdAt");
    if (const bj::value *ref = memberAt(*o, "reference"))
        r.reference = json::textForm(*ref);
    r.shippingCost = leniently(memberAt(*o, "shippingCost"));
    // Asks the object directly instead of memberAt, so an explicit null also counts as given while
    // the cost itself is 0.
    r.shippingCostGiven = o->contains("shippingCost");
    r.paid = leniently(memberAt(*o, "paid"));
    // A deposit of 100 with 30 applied leaves 70; with 120 applied the result is held at 0 rather
    // than -20.
    r.unusedDeposit = std::max(0.0, roundCents(r.paid - leniently(memberAt(*o, "depositApplied"))));
    r.balance = leniently(memberAt(*o, "balance"));
    r.outstandingValue = leniently(memberAt(*o, "outstandingValue"));
    r.partlyDelivered = json::flagIfTrueAt(memberAt(*o, "partlyDelivered"));
    if (const bj::value *d = memberAt(*o, "deliveries"); d && d->is_array())
        r.deliveries = int(d->get_array().size());
    // Entries that are not objects are dropped, so the line count can be smaller than the array
    // sent.
    if (const bj::value *lines = memberAt(*o, "lines"); lines && lines->is_array())
        for (const bj::value &l : lines->get_array())
            if (const bj::object *lo = l.if_object())
                r.lines.append(lineOf(*lo));
    if (const bj::value *c = memberAt(*o, "currency")) {
        const QString code = c->is_string() ? json::toQString(c->get_string()).trimmed() : QString();
        // Three cases part here. A missing or null currency never gets this far and stays
        // readable; a value that is not text is marked unreadable; blank text is readable but sets
        // no currency, so the order counts as one in the business currency.
        r.currencyReadable = c->is_string();
        if (!code.isEmpty())
            r.currency = code;
    }
    if (const bj::value *rate = memberAt(*o, "fxRate"))
        r.fxRate = json::numberOf(*rate);
    return r;
}

bool PurchaseOrder::isForeign(const QString &businessCurrency) const
{
    // No currency means the business currency. Codes are compared exactly, so a difference in case
    // alone makes an order foreign.
    return currency && *currency != businessCurrency;
}

QString PurchaseOrder::currencyCode(const QString &businessCurrency) const
{
    return isForeign(businessCurrency) ? *currency : businessCurrency;
}

std::optional<QString> PurchaseOrder::termsProblem(const QString &businessCurrency) const
{
    // Has to come before the rate check: an unreadable currency leaves `currency` without a value,
    // which foreignRateProblem would accept as the business currency.
    if (!currencyReadable)
        return QObject::tr("The currency of %1 does not read, so its amounts cannot be trusted. Nothing was done.")
            .arg(purchaseNo);
    return foreignRateProblem(purchaseNo, currency, fxRate, businessCurrency);
}

std::optional<double> PurchaseOrder::fromBusiness(double amount, const QString &businessCurrency) const
{
    if (!isForeign(businessCurrency))
        return amount;
    // Written as a negated comparison so that a NaN rate is refused along with 0 and negative
    // ones.
    if (!fxRate || !(*fxRate > 0))
        return std::nullopt;
    // The rate is business currency per foreign unit, hence the division: 310 at a rate of 15.5 is
    // 20.
    return roundCents(amount / *fxRate);
}

std::optional<QString> foreignRateProblem(const QString &documentNo, const std::optional<QString> &currency,
                                          std::optional<double> fxRate, const QString &businessCurrency)
{
    // Empty text is tested here as well because callers can pass a currency that did not come
    // through PurchaseOrder::fromJson, which never stores an empty one.
    const bool foreign = currency && !currency->isEmpty() && *currency != businessCurrency;
    if (!foreign || (fxRate && *fxRate > 0))
        return std::nullopt;
    return QObject::tr("%1 is priced in %2 without a readable exchange rate. Nothing was done.")
        .arg(documentNo, *currency);
}

std::optional<QDateTime> PurchaseOrder::created() const
{
    const QDateTime t = QDateTime::fromString(createdAt, Qt::ISODateWithMs);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QList<PurchaseOrder> purchaseOrders(const bj::array &answer)
{
    return recordList<PurchaseOrder>(answer, "the purchase orders", BadRow::skip);
}

QList<CurrencyAmount> sumByCurrency(const QList<PurchaseOrder> &orders, double PurchaseOrder::*field,
                                    const QString &businessCurrency)
{
    // Seeding the list with the business currency keeps it first even when a foreign order leads.
    // The others are appended when first met, which a hash would not preserve.
    QList<CurrencyAmount> sums{{businessCurrency, 0}};
    for (const PurchaseOrder &o : orders) {
        const QString code = o.currencyCode(businessCurrency);
        auto it = std::find_if(sums.begin(), sums.end(), [&](const CurrencyAmount &c) { return c.currency == code; });
        if (it == sums.end())
            sums.append({code, o.*field});
        else
            it->amount += o.*field;
    }
    // Zero sums are dropped only after all orders are added, since amounts may cancel out. With
    // GHS as the business currency, orders of USD 40, GHS 100 and EUR 0 give GHS 100, then USD 40.
    QList<CurrencyAmount> out;
    for (const CurrencyAmount &c : sums)
        if (c.amount != 0)
            out.append(c);
    if (out.isEmpty())
        out.append({businessCurrency, 0});
    return out;
}

// The result is negative when `created` falls on a later local date than `now`.
int daysWaiting(const QDateTime &created, const QDateTime &now)
{
    // Dates, not durations: a spring-forward day has 23 hours.
    return int(created.toLocalTime().date().daysTo(now.toLocalTime().date()));
}

QHash<QString, QString> lastSuppliersOf(const bj::value &answer)
{
    QHash<QString, QString> out;
    if (const bj::object *o = answer.if_object())
        for (const auto &kv : *o)
            if (kv.value().is_string())
                out.insert(json::toQString(kv.key()), json::toQString(kv.value().get_string()));
    return out;
}

OrderSuggestion OrderSuggestion::fromJson(const bj::value &v)
{
    OrderSuggestion s;
    const bj::object *o = v.if_object();
    if (!o)
        return s;
    s.productId = memberText(*o, "productId");
    if (const bj::value *q = memberAt(*o, "suggestedQty")) {
        // Only a JSON number is reformatted; a quantity sent as text keeps the form it came in.
        // The call below needs its namespace because the member of the same name hides the
        // function here.
        const std::optional<double> n = q->is_number() ? json::numberOf(*q) : std::nullopt;
        s.quantityText = n ? purchasing::quantityText(*n) : json::textForm(*q);
    }
    s.unitCost = leniently(memberAt(*o, "unitCost"));
    if (const bj::value *sup = memberAt(*o, "supplierId"))
        s.supplierId = json::textForm(*sup);
    s.countFirst = json::flagIfTrueAt(memberAt(*o, "countFirst"));
    return s;
}

QList<OrderSuggestion> orderSuggestions(const bj::array &answer)
{
    return recordList<OrderSuggestion>(answer, "the suggestions", BadRow::skip);
}

} // namespace tandivo::purchasing

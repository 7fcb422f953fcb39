/*
 * Converts the parsed JSON of the payments, batches, receivables and integrity reports into plain
 * rows. Each fromJson() reads one list element; where an answer has figures beside its list,
 * addRest() reads them from what remains. Missing texts become "", while missing dates and counts
 * stay none.
 */
#include "services/reports/own_answers.h"

#include "core/json_convert.h"

namespace tandivo::reports {

namespace bj = boost::json;

namespace {

QString ownAnswerText(const json::Members &m, std::string_view key)
{
    return json::textFormOrNull(m, key).value_or(QString());
}

// Null means the member is missing; one of another kind throws with its quoted key in the message.
// The result points into `o` and is valid only as long as that is.
const bj::object *ownAnswerObject(const bj::object &o, std::string_view key)
{
    const bj::value *v = json::member(o, key);
    if (!v)
        return nullptr;
    return &json::asObject(*v, "\"" + std::string(key) + "\"");
}

} // namespace

SalesPayment SalesPayment::fromJson(const boost::json::object &o)
{
    const json::Members m(o);
    SalesPayment p;
    p.customer = ownAnswerText(m, "customer");
    p.staff = ownAnswerText(m, "staff");
    p.date = json::textFormOrNull(m, "date");
    p.method = ownAnswerText(m, "method");
    p.amount = json::numberOr(m, "amount", 0);
    p.source = ownAnswerText(m, "source");
    // A payment without "invoices" keeps an empty list, but one entry that is not an object fails
    // the whole payment.
    if (const bj::value *docs = m.find("invoices")) {
        for (const bj::value &d : json::asArray(*docs, "settled documents")) {
            const json::Members dm(json::asObject(d, "a settled document"));
            p.invoices.append({ownAnswerText(dm, "orderNo"), json::textFormOrNull(dm, "date"),
                               json::numberOr(dm, "amount", 0)});
        }
    }
    return p;
}

void SalesPaymentsAnswer::addRest(const boost::json::object &rest)
{
    // Without "totals" the count stays none and the amount 0; "byMethod" is read either way.
    if (const bj::object *totals = ownAnswerObject(rest, "totals")) {
        count = json::textFormOrNull(*totals, "count");
        amount = json::numberOr(*totals, "amount", 0);
    }
    if (const bj::value *methods = json::member(rest, "byMethod")) {
        for (const bj::value &e : json::asArray(*methods, "\"byMethod\"")) {
            const json::Members mm(json::asObject(e, "a method"));
            // Appends to what is there, so a second call on the same answer would list each method
            // twice.
            byMethod.append({ownAnswerText(mm, "method"), json::numberOr(mm, "amount", 0)});
        }
    }
}

ExpiringBatch ExpiringBatch::fromJson(const boost::json::object &o)
{
    const json::Members m(o);
    ExpiringBatch b;
    b.productName = ownAnswerText(m, "productName");
    b.sku = ownAnswerText(m, "sku");
    b.batchNo = ownAnswerText(m, "batchNo");
    b.expiry = json::textFormOrNull(m, "expiry");
    b.expired = json::flagIfTrue(m, "expired");
    b.qtyRemaining = json::numberOr(m, "qtyRemaining", 0);
    b.value = json::numberOr(m, "value", 0);
    return b;
}

AgeAmounts AgeAmounts::fromJson(const boost::json::object &o)
{
    const json::Members m(o);
    // Six doubles matched by position: the order must follow the fields of AgeAmounts, as the
    // compiler would not notice a swap. "total" is taken as sent, not summed from the ages.
    return {json::numberOr(m, "current", 0), json::numberOr(m, "d30", 0),   json::numberOr(m, "d60", 0),
            json::numberOr(m, "d90", 0),     json::numberOr(m, "older", 0), json::numberOr(m, "total", 0)};
}

ReceivableRow ReceivableRow::fromJson(const boost::json::object &o)
{
    const json::Members m(o);
    // The ages stand beside the name in the same object, so `o` itself is passed on: {"name": "A",
    // "d30": 5} gives amounts.d30 = 5. In the totals they have an object of their own.
    return {ownAnswerText(m, "name"), ownAnswerText(m, "invoices"), AgeAmounts::fromJson(o),
            ownAnswerText(m, "oldestDays")};
}

void ReceivablesAnswer::addRest(const boost::json::object &rest)
{
    if (const bj::object *t = ownAnswerObject(rest, "totals"))
        totals = AgeAmounts::fromJson(*t);
}

IntegrityFinding IntegrityFinding::fromJson(const boost::json::object &o)
{
    const json::Members m(o);
    // Four texts matched by position, so the order must stay that of the struct's fields.
    return {ownAnswerText(m, "severity"), ownAnswerText(m, "what"), ownAnswerText(m, "where"),
            ownAnswerText(m, "detail")};
}

} // namespace tandivo::reports

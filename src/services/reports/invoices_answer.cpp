/*
 * Builds invoice records and totals from parsed JSON, by two routes that end in the same state.
 * Streamed, addListElement() converts each invoice as it arrives and addRest() then reads the
 * totals; whole, InvoicesAnswer::fromJson() walks the list itself and calls the same addRest().
 */
#include "services/reports/invoices_answer.h"

#include "core/json_convert.h"

namespace tandivo::reports {

namespace bj = boost::json;

namespace {

QString invoiceText(const json::Members &m, std::string_view key)
{
    return json::textFormOrNull(m, key).value_or(QString());
}

} // namespace

InvoiceLine InvoiceLine::fromJson(const boost::json::object &o)
{
    const json::Members m(o);
    // The values are matched to the fields by position. The last four are all doubles, so a
    // swapped pair would still compile and show, say, cost as amount.
    return {invoiceText(m, "sku"),          invoiceText(m, "details"),    json::numberOr(m, "qty", 0),
            json::numberOr(m, "amount", 0), json::numberOr(m, "cost", 0), json::numberOr(m, "margin", 0)};
}

InvoiceRecord InvoiceRecord::fromJson(const boost::json::object &o)
{
    const json::Members m(o);
    InvoiceRecord r;
    r.number = invoiceText(m, "number");
    r.date = json::textFormOrNull(m, "date");
    r.client = invoiceText(m, "client");
    r.cashier = invoiceText(m, "cashier");
    r.method = invoiceText(m, "method");
    r.amount = json::numberOr(m, "amount", 0);
    r.paid = json::numberOr(m, "paid", 0);
    r.due = json::numberOr(m, "due", 0);
    r.margin = json::numberOr(m, "margin", 0);
    // Without "lines" the record keeps an empty list; a line that is not an object fails the whole
    // invoice.
    if (const bj::value *lines = m.find("lines")) {
        for (const bj::value &l : json::asArray(*lines, "invoice lines"))
            r.lines.append(InvoiceLine::fromJson(json::asObject(l, "invoice line")));
    }
    return r;
}

void InvoicesAnswer::addRest(const boost::json::object &rest)
{
    const bj::value *t = json::member(rest, "totals");
    if (!t)
        return;
    const bj::object &o = json::asObject(*t, "\"totals\"");
    // Kept as text so that no count differs from zero: 12 gives "12", a missing member gives none.
    totals.count = json::textFormOrNull(o, "count");
    totals.amount = json::numberOr(o, "amount", 0);
    totals.paid = json::numberOr(o, "paid", 0);
    totals.due = json::numberOr(o, "due", 0);
    totals.tax = json::numberOr(o, "tax", 0);
    totals.cost = json::numberOr(o, "cost", 0);
    totals.margin = json::numberOr(o, "margin", 0);
}

InvoicesAnswer InvoicesAnswer::fromJson(const boost::json::object &answer)
{
    InvoicesAnswer a;
    if (const bj::value *list = json::member(answer, "invoices"))
        for (const bj::value &e : json::asArray(*list, "invoices"))
            a.invoices.append(InvoiceRecord::fromJson(json::asObject(e, "invoice")));
    // The answer still holds "invoices" here, but addRest() looks only at "totals", so no invoice
    // is added twice.
    a.addRest(answer);
    return a;
}

} // namespace tandivo::reports

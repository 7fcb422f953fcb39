/*
 * Turns a document reading into the sales figures and the invoice list of a period. Both walk the
 * events once, pass them through the same period test and rate conversion, and count a refund with
 * a minus sign. The sales section gathers its sums in tallies by product, category, salesperson
 * and customer, while InvoiceRows hands out one document per call and adds it to running totals.
 * Amounts of documents are rounded to cents before they are summed in both, which keeps the two in
 * agreement.
 */
#include "report_sales.h"

#include "local_days.h"

#include "core/money.h"

#include <boost/json/array.hpp>

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <map>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Used when the request names no types; a quotation is listed only when its type is asked for.
const std::set<std::string> kInvoiceTypes{"INVOICE", "LAYBY", "REFUND"};

double inBusiness(const DocumentEvent &e, double amount)
{
    return inBusinessCurrency(e, amount);
}

// +1 for a sale, -1 for a refund (money back): what it does to revenue.
double signOf(const DocumentEvent &e)
{
    return e.kind == EventKind::refund ? -1 : 1;
}

// A line without a unit cost counts as costing 0, so its whole net amount shows as profit. The
// document's rate is not applied to costs.
double costOf(const EventLine &l)
{
    return l.quantity * l.unitCost.value_or(0);
}

// The sum carries no sign; callers multiply it by signOf, so that a refund gives its cost back.
double costOf(const DocumentEvent &e)
{
    double cost = 0;
    for (const EventLine &l : e.lines)
        cost += costOf(l);
    return cost;
}

bool inPeriod(const DocumentEvent &e, const ReportPeriodAsk &ask)
{
    return inReportPeriod(e, ask);
}

// The moment of a local time text ("2026-03-05T00:00:00.000", no zone).
std::optional<int64_t> momentOf(const std::string &text, bool &bad)
{
    // An empty text is an open end and no error. `bad` is set but not cleared here, so one flag
    // can serve both ends of a period.
    if (text.empty())
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    if (!at.isValid()) {
        bad = true;
        return std::nullopt;
    }
    // Qt reads a text without a zone as local time. The milliseconds are dropped: an end of
    // 23:59:59.999 becomes 23:59:59, which still takes in documents of that second because the
    // period test includes its ends.
    return at.toSecsSinceEpoch();
}

std::string localTimeOf(const DocumentEvent &e)
{
    return reportTimeOf(e);
}

// What a document did to the figures, in the business currency.
struct Figures
{
    double revenue = 0; // with tax
    double net = 0;
    double cost = 0;
    double qty = 0;
    // Sales only; a refund lowers the money but not the number of orders.
    int orders = 0;
    // Profit is taken from the amount without tax, so tax collected does not count as earned.
    double profit() const { return net - cost; }
};

bj::object itemsRow(const std::string &name, const Figures &f)
{
    return {{"name", name},
            {"qty", roundHalfAway(f.qty, 3)},
            {"revenue", roundCents(f.revenue)},
            {"profit", roundCents(f.profit())}};
}

bj::object partyRow(const std::string &name, const Figures &f)
{
    return {{"name", name},
            {"orders", f.orders},
            {"revenue", roundCents(f.revenue)},
            {"profit", roundCents(f.profit())}};
}

// Keys in the order first met, with their figures.
struct Tally
{
    std::vector<std::string> order;
    std::map<std::string, Figures> figures;
    std::map<std::string, std::string> names;
    Figures &at(const std::string &key, const std::string &name)
    {
        // The name first met with a key is the one shown, even if a later document spells it
        // differently.
        if (!figures.count(key)) {
            order.push_back(key);
            names[key] = name;
        }
        return figures[key];
    }
    // The largest revenue first.
    bj::array rows(bj::object (*row)(const std::string &, const Figures &)) const
    {
        // Sorts a copy, and stably: keys with equal revenue stay in the order first met.
        std::vector<std::string> keys = order;
        std::stable_sort(keys.begin(), keys.end(), [this](const std::string &a, const std::string &b) {
            return figures.at(a).revenue > figures.at(b).revenue;
        });
        bj::array out;
        for (const std::string &k : keys)
            out.push_back(row(names.at(k), figures.at(k)));
        return out;
    }
};

// The one method shared by the tenders, "split" when two differ, empty when there are none. Cash
// and cash gives cash; cash and card gives "split".
std::string methodOf(const DocumentEvent &e)
{
    std::string method;
    for (const Tender &t : e.tenders) {
        if (method.empty())
            method = t.method;
        else if (t.method != method)
            return "split";
    }
    return method;
}

} // namespace

// An empty branch admits every location. Both ends of the period are included, and a missing end
// is open. A document without a moment can be judged only by its day, so it counts for the whole
// of a day the period merely touches.
bool inReportPeriod(const DocumentEvent &e, const ReportPeriodAsk &ask)
{
    if (!ask.branchId.empty() && e.branchId != ask.branchId)
        return false;
    if (!e.at)
        return ask.days.holds(e.day);
    return (!ask.from || *e.at >= *ask.from) && (!ask.to || *e.at <= *ask.to);
}

// A rate of 0 or below counts as 1. An amount of 100 becomes 150 at rate 1.5 and stays 100 at rate
// 0.
double inBusinessCurrency(const DocumentEvent &e, double amount)
{
    return amount * (e.fxRate > 0 ? e.fxRate : 1);
}

std::string reportTimeOf(const DocumentEvent &e)
{
    if (!e.at)
        return e.day;
    return QDateTime::fromSecsSinceEpoch(*e.at).toString(Qt::ISODate).toStdString();
}

// Sets only the moments and the days; branch, customer, cashier and types stay as the caller left
// them. On a complaint the days are not updated, so `ask` should not be used.
std::optional<std::string> readReportAsk(const std::string &from, const std::string &to, ReportPeriodAsk &ask)
{
    bool bad = false;
    ask.from = momentOf(from, bad);
    ask.to = momentOf(to, bad);
    if (bad)
        return std::string("\"from\" and \"to\" must be times written 2026-03-05T00:00:00.000.");
    ask.days = {from.empty() ? std::string() : localDayOf(from), to.empty() ? std::string() : localDayOf(to)};
    return std::nullopt;
}

// Limits the reading by whole days, which can be wider than the moments asked for. The documents
// read must therefore still pass inReportPeriod.
ReadingAsk readingFor(const ReportPeriodAsk &ask)
{
    return {.days = ask.days, .kinds = {EventKind::sale, EventKind::refund, EventKind::quotation}};
}

// Goes through the events once, adding each document to the totals, its day, its salesperson and
// customer, and each line to its product and category. Sums stay unrounded until the answer is
// made, except revenue, which is rounded per document.
bj::object salesSection(const DocumentReading &reading, const ReportPeriodAsk &ask)
{
    Figures total;
    double untaxed = 0;
    double collected = 0;
    double outstanding = 0;
    std::map<std::string, double> byDay;
    Tally products, categories, salespersons, customers;
    std::vector<std::string> typeOrder;
    std::map<std::string, std::pair<int, double>> byType;
    for (const DocumentEvent &e : reading.events()) {
        // The reading may hold payments and goods receipts too, as the one for the analytics
        // answer does.
        const bool salesDocument =
            e.kind == EventKind::sale || e.kind == EventKind::refund || e.kind == EventKind::quotation;
        if (!salesDocument || !inPeriod(e, ask))
            continue;
        // Tested before the next line, whose lookup creates the entry; afterwards the type would
        // no longer look new.
        if (!byType.count(e.type))
            typeOrder.push_back(e.type);
        auto &[count, typeTotal] = byType[e.type];
        ++count;
        // No sign is applied here: a refund of 20 adds 20 to the total of its type.
        typeTotal += inBusiness(e, e.total);
        // A quotation counts by type only; it brings no revenue and owes nothing.
        if (e.kind == EventKind::quotation)
            continue;
        const double sign = signOf(e);
        // Each document in whole cents, as the invoices list it: the sums agree to the cent.
        const double revenue = roundCents(sign * inBusiness(e, e.total));
        const double net = sign * inBusiness(e, e.net);
        const double cost = sign * costOf(e);
        total.revenue += revenue;
        untaxed += net;
        total.cost += cost;
        byDay[e.day] += revenue;
        // A sale of 100 with 30 due adds 70 to the collected money and 30 to the outstanding. A
        // refund of 20 then takes the collected money down to 50 and leaves the outstanding alone.
        if (e.kind == EventKind::sale) {
            ++total.orders;
            outstanding += inBusiness(e, e.due);
            collected += inBusiness(e, e.total - e.due);
        } else {
            collected -= inBusiness(e, e.total);
        }
        const auto addParty = [&](Tally &t, const Named &who, const std::string &unnamed) {
            // A party without an id is grouped by name, with a prefix that sets such keys apart
            // from plain ids. Parties with neither share one row, shown under the `unnamed` label.
            const std::string key = who.id.empty() ? "name:" + who.name : who.id;
            Figures &f = t.at(key, who.name.empty() ? unnamed : who.name);
            f.revenue += revenue;
            f.net += net;
            f.cost += cost;
            f.orders += e.kind == EventKind::sale ? 1 : 0;
        };
        addParty(salespersons, e.user, "Unknown");
        addParty(customers, e.party, "Walk-in customer");
        for (const EventLine &l : e.lines) {
            // Line revenue is net plus tax, converted but not rounded, so product rows can differ
            // by cents from the document totals. A sale of 3 and a refund of 1 leave a quantity of
            // 2.
            const auto addLine = [&](Figures &f) {
                f.qty += sign * l.quantity;
                f.revenue += sign * inBusiness(e, l.net + l.tax);
                f.net += sign * inBusiness(e, l.net);
                f.cost += sign * costOf(l);
            };
            // A line typed in without a product is grouped by its description.
            const std::string productKey = l.productId.empty() ? "line:" + l.description : l.productId;
            addLine(products.at(productKey, l.description));
            const std::string category = l.category.empty() ? std::string("Uncategorised") : l.category;
            addLine(categories.at(category, category));
        }
    }
    bj::array series;
    // The map hands out the days in text order; days without revenue or refunds have no entry.
    for (const auto &[day, revenue] : byDay)
        series.push_back(bj::object{{"date", day}, {"revenue", roundCents(revenue)}});
    bj::array types;
    for (const std::string &type : typeOrder)
        types.push_back(bj::object{
            {"type", type}, {"count", byType[type].first}, {"total", roundCents(byType[type].second)}});
    // profit() reads `net`, so it must be filled in before the answer below is built.
    total.net = untaxed;
    // The margin is profit over the untaxed revenue: 200 net at a cost of 150 gives 25.0. It is 0
    // when there is no positive net to divide by. The average spreads revenue after refunds over
    // the sales: 100 and 60 sold with 10 refunded gives 150 / 2 = 75.
    return {{"totalRevenue", roundCents(total.revenue)},
            {"untaxedRevenue", roundCents(untaxed)},
            {"cogs", roundCents(total.cost)},
            {"grossProfit", roundCents(total.profit())},
            {"margin", untaxed > 0 ? roundHalfAway(total.profit() / untaxed * 100, 1) : 0.0},
            {"orderCount", total.orders},
            {"avgOrder", total.orders > 0 ? roundCents(total.revenue / total.orders) : 0.0},
            {"totalCollected", roundCents(collected)},
            {"outstanding", roundCents(outstanding)},
            {"series", std::move(series)},
            {"topProducts", products.rows(&itemsRow)},
            {"byCategory", categories.rows(&itemsRow)},
            {"bySalesperson", salespersons.rows(&partyRow)},
            {"byCustomer", customers.rows(&partyRow)},
            {"byType", std::move(types)}};
}

// The iterator points into this object's own reading, so `m_reading` must be declared before
// `m_at`, and copying is ruled out: a copy's iterator would point into the other object.
InvoiceRows::InvoiceRows(DocumentReading reading, ReportPeriodAsk ask)
    : m_reading(std::move(reading)), m_ask(std::move(ask)), m_at(m_reading.events().begin())
{
}

// Goes on from where the last call stopped. Documents that fail a filter are passed over without
// touching the totals.
bool InvoiceRows::next(bj::object &row)
{
    const std::set<std::string> &types = m_ask.types.empty() ? kInvoiceTypes : m_ask.types;
    for (; m_at != m_reading.events().end(); ++m_at) {
        const DocumentEvent &e = *m_at;
        if (!inPeriod(e, m_ask) || !types.count(e.type))
            continue;
        if (!m_ask.customerId.empty() && e.party.id != m_ask.customerId)
            continue;
        if (!m_ask.cashierId.empty() && e.user.id != m_ask.cashierId)
            continue;
        const double sign = signOf(e);
        const double docAmount = roundCents(sign * inBusiness(e, e.total));
        // A refund's money went back when it was made; a quotation took none.
        const double docPaid = e.kind == EventKind::quotation ? 0
                               : e.kind == EventKind::refund  ? docAmount
                                                              : inBusiness(e, e.total - e.due);
        // Only a sale can owe. A sale of 100 with 30 due is listed as paid 70, due 30; a refund of
        // 20 as amount -20, paid -20, due 0.
        const double docDue = e.kind == EventKind::sale ? inBusiness(e, e.due) : 0;
        const double docCost = sign * costOf(e);
        // Both parts carry the sign: a refund of 16 net that cost 10 gives -16 + 10 = -6.
        const double docMargin = sign * inBusiness(e, e.net) - docCost;
        bj::array lines;
        for (const EventLine &l : e.lines) {
            const double lineCost = sign * costOf(l);
            lines.push_back(bj::object{{"sku", l.sku},
                                       {"details", l.description},
                                       {"qty", roundHalfAway(sign * l.quantity, 3)},
                                       {"amount", roundCents(sign * inBusiness(e, l.net + l.tax))},
                                       {"cost", roundCents(lineCost)},
                                       {"margin", roundCents(sign * inBusiness(e, l.net) - lineCost)}});
        }
        row = bj::object{{"id", e.id},
                         {"number", e.number},
                         {"type", e.type},
                         {"date", localTimeOf(e)},
                         {"client", e.party.name},
                         {"cashier", e.user.name},
                         {"method", methodOf(e)},
                         {"amount", roundCents(docAmount)},
                         {"paid", roundCents(docPaid)},
                         {"due", roundCents(docDue)},
                         {"margin", roundCents(docMargin)},
                         {"lines", std::move(lines)}};
        ++m_count;
        // The amount added is already in whole cents and so matches the rows listed. The other
        // sums take unrounded values and are rounded in totals().
        m_amount += docAmount;
        m_paid += docPaid;
        m_due += docDue;
        m_tax += sign * inBusiness(e, e.tax);
        m_cost += docCost;
        m_margin += docMargin;
        // The return below skips the loop's own increment; without this step the next call would
        // give the same document again.
        ++m_at;
        return true;
    }
    return false;
}

// Covers the documents handed out so far, so it is complete only once next() has returned false.
bj::object InvoiceRows::totals() const
{
    return bj::object{{"count", m_count},
                      {"amount", roundCents(m_amount)},
                      {"paid", roundCents(m_paid)},
                      {"due", roundCents(m_due)},
                      {"tax", roundCents(m_tax)},
                      {"cost", roundCents(m_cost)},
                      {"margin", roundCents(m_margin)}};
}

bj::object invoicesAnswer(const DocumentReading &reading, const ReportPeriodAsk &ask)
{
    InvoiceRows rows(reading, ask);
    bj::array invoices;
    // Moving the row out is fine, as next() assigns a whole new object before it returns true.
    for (bj::object row; rows.next(row);)
        invoices.push_back(std::move(row));
    return {{"invoices", std::move(invoices)}, {"totals", rows.totals()}};
}

} // namespace tandivo::standin

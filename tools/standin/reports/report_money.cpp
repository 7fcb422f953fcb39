/*
 * Turns one document reading into the payments, purchases and debtors objects of the analytics
 * answer, in a pass over the events for each. Document and tender amounts are converted to the
 * business currency and rounded to cents before they are added up under text keys in Keyed, whose
 * first-met order settles ties when rows are sorted by size. Payments are bound to the period,
 * debts to suppliers and from customers are counted whatever their date, and purchases mix both.
 * The sections share nothing but the constant reading, so they may be built in any order.
 */
#include "report_money.h"

#include "core/money.h"

#include <boost/json/array.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Money below half a cent is nothing.
constexpr double kNothing = 0.005;

// Sums by key, keys in the order first met.
template <typename Figures>
struct Keyed
{
    // Holds the same keys as byKey, once each. Only at() may add a key: one put straight into
    // byKey would be summed but never come out of largestFirst.
    std::vector<std::string> order;
    std::map<std::string, Figures> byKey;
    // A new key starts from zeroed figures, so callers can add to the result at once. The
    // reference stays good while further keys are added, because map nodes do not move.
    Figures &at(const std::string &key)
    {
        auto [it, added] = byKey.try_emplace(key);
        if (added)
            order.push_back(key);
        return it->second;
    }
    // The keys, largest first by `size`, equal ones as first met.
    template <typename Size>
    std::vector<std::string> largestFirst(Size size) const
    {
        std::vector<std::string> keys = order;
        // Stability is what keeps equal sizes as first met: with A 5, B 9 and C 5 the result is B,
        // A, C.
        std::stable_sort(keys.begin(), keys.end(), [&](const std::string &a, const std::string &b) {
            return size(byKey.at(a)) > size(byKey.at(b));
        });
        return keys;
    }
};

// The id decides when there is one, so a party renamed between documents stays one row. Without an
// id, parties of the same name share a row, and those with no name share the row of `unnamed`. The
// "name:" prefix keeps a name from meeting an id with the same text.
std::string partyKey(const Named &who, const std::string &unnamed)
{
    if (!who.id.empty())
        return who.id;
    return "name:" + (who.name.empty() ? unnamed : who.name);
}

// Adds the methods' rounded amounts; gives the total of what was added.
double addByMethod(Keyed<double> &byMethod, const DocumentEvent &e, double &total)
{
    double added = 0;
    for (const Tender &t : e.tenders) {
        // Rounded before adding, so the method sums and the grand total are built from the same
        // cents: two tenders of 10.004 give 20.00 in both, not 20.01.
        const double amount = roundCents(inBusinessCurrency(e, t.amount));
        byMethod.at(methodCode(t.method)) += amount;
        added += amount;
    }
    total += added;
    return added;
}

// Rounds once more because adding cents in binary floating point can leave a tiny remainder.
bj::array methodRows(const Keyed<double> &byMethod)
{
    bj::array rows;
    for (const std::string &method : byMethod.largestFirst([](double a) { return a; }))
        rows.push_back(bj::object{{"method", method}, {"amount", roundCents(byMethod.byKey.at(method))}});
    return rows;
}

} // namespace

std::string methodCode(std::string_view method)
{
    std::string code;
    // The cast matters: tolower is undefined for a negative char, which a byte of non-ASCII text
    // can be.
    for (const char c : method)
        code += c == ' ' || c == '-' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
    // Compared after the folding above, so "Bank-Transfer" and "transfer" both end as "bank". A
    // method not listed here keeps its folded form: "Gift Card" gives "gift_card".
    if (code == "bank_transfer" || code == "transfer")
        return "bank";
    if (code == "momo" || code == "mobile")
        return "mobile_money";
    return code;
}

bj::object paymentsSection(const DocumentReading &reading, const ReportPeriodAsk &ask)
{
    double total = 0;
    Keyed<double> byMethod;
    bj::array detail;
    for (const DocumentEvent &e : reading.events()) {
        // Other kinds, refunds among them, neither add to nor reduce these figures.
        const bool paid = e.kind == EventKind::sale || e.kind == EventKind::customerPayment;
        if (!paid || !inReportPeriod(e, ask))
            continue;
        for (const Tender &t : e.tenders) {
            const double amount = roundCents(inBusinessCurrency(e, t.amount));
            // Tested after rounding, so a tender of 0.004 leaves no row and no method entry.
            if (std::abs(amount) < kNothing)
                continue;
            byMethod.at(methodCode(t.method)) += amount;
            total += amount;
            detail.push_back(bj::object{{"date", reportTimeOf(e)},
                                        {"method", methodCode(t.method)},
                                        {"orderNo", e.number},
                                        {"client", e.party.name},
                                        {"source", e.kind == EventKind::sale ? "Sale" : "Payment"},
                                        {"amount", amount}});
        }
    }
    return {{"total", roundCents(total)}, {"byMethod", methodRows(byMethod)}, {"detail", std::move(detail)}};
}

bj::object purchasesSection(const DocumentReading &reading, const ReportPeriodAsk &ask)
{
    struct Bought
    {
        std::string name;
        double qty = 0;
        double cost = 0;
    };
    struct Statement
    {
        std::string name;
        double purchased = 0;
        double paid = 0;
        double balance = 0;
    };
    double totalCost = 0, totalUnits = 0, paymentsTotal = 0;
    Keyed<Bought> products;
    Keyed<Statement> suppliers;
    Keyed<double> byMethod;
    // Ordered by the day's text, which for ISO days is also date order. A day without purchases
    // has no entry.
    std::map<std::string, double> byDay;
    for (const DocumentEvent &e : reading.events()) {
        const bool bought = e.kind == EventKind::goodsReceipt || e.kind == EventKind::supplierReturn;
        if (!bought && e.kind != EventKind::supplierPayment)
            continue;
        // Supplier payments pass this test whatever branch they carry; receipts and returns must
        // belong to the branch asked for.
        if (!ask.branchId.empty() && e.branchId != ask.branchId && e.kind != EventKind::supplierPayment)
            continue;
        const std::string key = partyKey(e.party, "Unknown supplier");
        // Still owed now, whenever the bill was made.
        if (e.kind == EventKind::goodsReceipt && e.due > kNothing) {
            // Done before the period test, so a supplier whose only unpaid bill is older than the
            // period still gets a row, with 0 purchased and the balance due.
            Statement &s = suppliers.at(key);
            s.name = e.party.name.empty() ? "Unknown supplier" : e.party.name;
            s.balance += roundCents(inBusinessCurrency(e, e.due));
        }
        // From here on the figures belong to the period only.
        if (!inReportPeriod(e, ask))
            continue;
        Statement &s = suppliers.at(key);
        s.name = e.party.name.empty() ? "Unknown supplier" : e.party.name;
        if (bought) {
            // Returns count against receipts: 10 units received for 100.00 and 3 sent back for
            // 30.00 leave 7 units and 70.00.
            const double sign = e.kind == EventKind::supplierReturn ? -1 : 1;
            const double cost = sign * roundCents(inBusinessCurrency(e, e.total));
            totalCost += cost;
            s.purchased += cost;
            byDay[e.day] += cost;
            for (const EventLine &l : e.lines) {
                // Lines without a product id are grouped by their description, under a prefix that
                // keeps them apart from ids. The name shown is that of the last line read for the
                // key.
                Bought &b = products.at(l.productId.empty() ? "line:" + l.description : l.productId);
                b.name = l.description;
                b.qty += sign * l.quantity;
                // Left unrounded while the lines are added, and rounded once when the row is
                // written.
                b.cost += sign * inBusinessCurrency(e, l.net);
                totalUnits += sign * l.quantity;
            }
        }
        // Reached by receipts as well as supplier payments, so money handed over with the goods
        // counts as paid too.
        s.paid += addByMethod(byMethod, e, paymentsTotal);
    }
    bj::array top;
    for (const std::string &k : products.largestFirst([](const Bought &b) { return b.cost; })) {
        const Bought &b = products.byKey.at(k);
        top.push_back(bj::object{{"name", b.name}, {"qty", roundHalfAway(b.qty, 3)}, {"cost", roundCents(b.cost)}});
    }
    bj::array statements;
    for (const std::string &k : suppliers.largestFirst([](const Statement &s) { return s.purchased; })) {
        const Statement &s = suppliers.byKey.at(k);
        statements.push_back(bj::object{{"name", s.name},
                                        {"purchased", roundCents(s.purchased)},
                                        {"paid", roundCents(s.paid)},
                                        {"balance", roundCents(s.balance)}});
    }
    bj::array series;
    for (const auto &[day, cost] : byDay)
        series.push_back(bj::object{{"date", day}, {"cost", roundCents(cost)}});
    return {{"totalCost", roundCents(totalCost)},
            {"totalUnits", roundHalfAway(totalUnits, 3)},
            {"paymentsTotal", roundCents(paymentsTotal)},
            {"topProducts", std::move(top)},
            {"supplierStatements", std::move(statements)},
            {"paymentsByMethod", methodRows(byMethod)},
            {"series", std::move(series)}};
}

// Of `ask` only the branch is used: a debt counts however old its document is.
bj::object debtorsSection(const DocumentReading &reading, const ReportPeriodAsk &ask)
{
    struct Owing
    {
        std::string name;
        double balance = 0;
    };
    Keyed<Owing> customers;
    for (const DocumentEvent &e : reading.events()) {
        // Invoices and lay-bys, as the receivables count them.
        if (e.kind != EventKind::sale || e.due < kNothing)
            continue;
        if (!ask.branchId.empty() && e.branchId != ask.branchId)
            continue;
        Owing &o = customers.at(partyKey(e.party, "Walk-in customer"));
        o.name = e.party.name.empty() ? "Walk-in customer" : e.party.name;
        // Rounded per document, as receivablesAnswer does, so that both add up the same cents.
        o.balance += roundCents(inBusinessCurrency(e, e.due));
    }
    double total = 0;
    bj::array rows;
    for (const std::string &k : customers.largestFirst([](const Owing &o) { return o.balance; })) {
        const Owing &o = customers.byKey.at(k);
        const double balance = roundCents(o.balance);
        // Adds the rounded balances, so the total matches the rows shown.
        total += balance;
        rows.push_back(bj::object{{"name", o.name}, {"balance", balance}});
    }
    return {{"total", roundCents(total)}, {"customers", std::move(rows)}};
}

} // namespace tandivo::standin

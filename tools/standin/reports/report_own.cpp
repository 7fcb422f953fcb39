/*
 * Answers the three reports that have their own request: customer payments with the sale they
 * settled, debts by age, and findings on stock and overpaid sales. They work on the events chosen
 * by ownReportsReading, which sets no period, since a payment may settle a much older sale and an
 * old sale may still be owed. Only salesPaymentsAnswer then narrows the events to the period asked
 * for. Events are gone through twice where one must be matched with another, so the result does
 * not hang on their order. The integrity answer also reads branches and stock from the store.
 */
#include "report_own.h"

#include "json_members.h"
#include "report_money.h"
#include "store_reader.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "core/money.h"

#include <boost/json/array.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Half a cent: smaller amounts are skipped as rounding remainders, and a sale must be paid beyond
// its total by more than this to be reported.
constexpr double kOwedNothing = 0.005;

// Groups customers by the same rule as partyKey in report_money.cpp. Change both together, or the
// aging rows and the debtors rows will split customers differently.
std::string owingKey(const Named &who, const std::string &unnamed)
{
    return who.id.empty() ? "name:" + (who.name.empty() ? unnamed : who.name) : who.id;
}

std::string owingName(const Named &who, const std::string &unnamed)
{
    return who.name.empty() ? unnamed : who.name;
}

} // namespace

// Leaves the period open. With a narrower reading, payments would lose the sale they settle and
// old debts would drop out.
ReadingAsk ownReportsReading()
{
    ReadingAsk ask;
    ask.kinds = {EventKind::sale, EventKind::customerPayment};
    return ask;
}

bj::object salesPaymentsAnswer(const DocumentReading &reading, const ReportPeriodAsk &ask)
{
    // Points into the reading's events, so the reading must stay unchanged during the call. Filled
    // before the main pass because a payment's sale may lie outside the period or come later in
    // the events.
    std::map<std::string, const DocumentEvent *> documents; // sales by id
    for (const DocumentEvent &e : reading.events())
        if (e.kind == EventKind::sale)
            documents[e.id] = &e;
    bj::array payments;
    std::vector<std::string> methodOrder;
    std::map<std::string, double> byMethod;
    double total = 0;
    for (const DocumentEvent &e : reading.events()) {
        const bool payment = e.kind == EventKind::sale || e.kind == EventKind::customerPayment;
        if (!payment || !inReportPeriod(e, ask))
            continue;
        // An empty id means no filter. The customer and staff member compared are those of the
        // event itself, not those of the sale a payment settles.
        if (!ask.customerId.empty() && e.party.id != ask.customerId)
            continue;
        if (!ask.cashierId.empty() && e.user.id != ask.cashierId)
            continue;
        // A sale settles itself; a later payment is traced to its sale through ofId, and stays
        // null when no such sale was read.
        const DocumentEvent *settled = e.kind == EventKind::sale ? &e : nullptr;
        if (!settled) {
            const auto found = documents.find(e.ofId);
            settled = found == documents.end() ? nullptr : found->second;
        }
        for (const Tender &t : e.tenders) {
            const double amount = roundCents(inBusinessCurrency(e, t.amount));
            if (std::abs(amount) < kOwedNothing)
                continue;
            const std::string method = methodCode(t.method);
            // Methods are listed as first met here, not by size as in the analytics payments.
            if (!byMethod.count(method))
                methodOrder.push_back(method);
            byMethod[method] += amount;
            total += amount;
            bj::array invoices;
            // With the sale found, its number and date are given. Without it, the payment's own
            // number stands in with a null date, and if that is empty too the list stays empty.
            if (settled || !e.number.empty())
                invoices.push_back(bj::object{{"orderNo", settled ? settled->number : e.number},
                                              {"date", settled ? bj::value(reportTimeOf(*settled)) : bj::value(nullptr)},
                                              {"amount", amount}});
            payments.push_back(bj::object{{"customer", owingName(e.party, "Walk-in customer")},
                                          {"staff", e.user.name},
                                          {"date", reportTimeOf(e)},
                                          {"method", method},
                                          {"amount", amount},
                                          {"source", e.kind == EventKind::sale ? "Sale" : "Payment"},
                                          {"invoices", std::move(invoices)}});
        }
    }
    bj::array methods;
    for (const std::string &m : methodOrder)
        methods.push_back(bj::object{{"method", m}, {"amount", roundCents(byMethod[m])}});
    // Taken before `payments` is moved into the answer, after which its size could no longer be
    // relied on.
    const size_t count = payments.size();
    return {{"payments", std::move(payments)},
            {"totals", bj::object{{"count", count}, {"amount", roundCents(total)}}},
            {"byMethod", std::move(methods)}};
}

// Takes neither period nor branch; the ages depend only on `today`, so the same reading gives
// other buckets on another day.
bj::object receivablesAnswer(const DocumentReading &reading, const QDate &today)
{
    struct Owing
    {
        std::string name;
        int documents = 0;
        double buckets[5] = {0, 0, 0, 0, 0}; // current, d30, d60, d90, older
        double total = 0;
        qint64 oldestDays = 0;
    };
    std::vector<std::string> order;
    std::map<std::string, Owing> owing;
    double totals[5] = {0, 0, 0, 0, 0};
    double total = 0;
    for (const DocumentEvent &e : reading.events()) {
        if (e.kind != EventKind::sale || e.due < kOwedNothing)
            continue;
        const std::string key = owingKey(e.party, "Walk-in customer");
        auto [it, added] = owing.try_emplace(key);
        if (added)
            order.push_back(key);
        Owing &o = it->second;
        o.name = owingName(e.party, "Walk-in customer");
        const double due = roundCents(inBusinessCurrency(e, e.due));
        // A document dated after today counts as 0 days old. So does one whose day cannot be read,
        // since daysTo gives 0 for an invalid date.
        const qint64 age = std::max<qint64>(0, QDate::fromString(QString::fromStdString(e.day), Qt::ISODate).daysTo(today));
        // A bucket's name is the age its documents have passed: 30 days is still "current", 31 to
        // 60 is "d30", 61 to 90 "d60", 91 to 180 "d90", and 181 or more "older".
        const int bucket = age <= 30 ? 0 : age <= 60 ? 1 : age <= 90 ? 2 : age <= 180 ? 3 : 4;
        ++o.documents;
        o.buckets[bucket] += due;
        // The same rounded amount goes to the bucket, the customer and both grand totals, so rows
        // and columns add up to the same sum.
        o.total += due;
        o.oldestDays = std::max(o.oldestDays, age);
        totals[bucket] += due;
        total += due;
    }
    // The lookups with [] insert nothing, because a key enters `order` only together with its
    // entry in `owing`. Equal debts stay in the order first met.
    std::stable_sort(order.begin(), order.end(),
                     [&](const std::string &a, const std::string &b) { return owing[a].total > owing[b].total; });
    // Shared by the customer rows and the totals, so both have the same members.
    const auto amounts = [](const double (&b)[5], double sum) {
        return bj::object{{"current", roundCents(b[0])}, {"d30", roundCents(b[1])}, {"d60", roundCents(b[2])},
                          {"d90", roundCents(b[3])},     {"older", roundCents(b[4])}, {"total", roundCents(sum)}};
    };
    bj::array rows;
    for (const std::string &k : order) {
        const Owing &o = owing[k];
        bj::object row = amounts(o.buckets, o.total);
        row["name"] = o.name;
        row["invoices"] = o.documents;
        row["oldestDays"] = o.oldestDays;
        rows.push_back(std::move(row));
    }
    return {{"rows", std::move(rows)}, {"totals", amounts(totals, total)}};
}

bj::object integrityAnswer(StoreReader &snapshot, const DocumentReading &reading)
{
    std::map<std::string, std::string> branches;
    snapshot.eachRecord("branch", [&](const bj::object &b) {
        branches[textMember(b, "id").value_or("")] = textMember(b, "name").value_or("");
    });
    // Falls back to the id when the branch has no record or no name, so a finding still says
    // where.
    const auto branchName = [&](const std::string &id) {
        const auto found = branches.find(id);
        return found == branches.end() || found->second.empty() ? id : found->second;
    };
    bj::array findings;
    Statement &rows = snapshot.stockItems(std::nullopt);
    while (rows.step()) {
        const double qty = rows.real(1);
        if (qty >= 0)
            continue;
        // Only rows below zero get this far, so the JSON of the other stock items is never parsed.
        const bj::object item = tandivo::json::asObject(tandivo::json::parse(rows.textView(0)), "stock item");
        const bj::value *product = item.if_contains("product");
        // Prefers the name in the product object held within the item; without such an object the
        // product id is shown.
        const std::string name = product && product->is_object()
                                     ? textMember(product->get_object(), "name").value_or("")
                                     : textMember(item, "productId").value_or("");
        findings.push_back(bj::object{{"severity", "high"},
                                      {"what", name},
                                      {"where", branchName(textMember(item, "branchId").value_or(""))},
                                      {"detail", std::to_string(int(qty)) + " on hand"}});
    }
    // What was paid on each sale: at the sale, and later against it.
    std::map<std::string, double> paid;
    // Must finish before the comparison below, as a payment may come before its sale in the
    // events. A sale adds its tenders, a later payment its total.
    for (const DocumentEvent &e : reading.events()) {
        if (e.kind == EventKind::sale)
            for (const Tender &t : e.tenders)
                paid[e.id] += t.amount;
        else if (e.kind == EventKind::customerPayment)
            paid[e.ofId] += e.total;
    }
    for (const DocumentEvent &e : reading.events()) {
        // The margin absorbs floating-point remainders: on a total of 100.00, a paid sum of
        // 100.004 passes and 100.01 is reported.
        if (e.kind != EventKind::sale || paid[e.id] <= e.total + kOwedNothing)
            continue;
        // The amounts go through the JSON writer because std::to_string would print six decimals,
        // as in 120.500000.
        findings.push_back(bj::object{
            {"severity", "medium"},
            {"what", e.number},
            {"where", branchName(e.branchId)},
            {"detail", "paid " + tandivo::json::writeJson(bj::value(roundCents(paid[e.id]))) + " of " +
                           tandivo::json::writeJson(bj::value(roundCents(e.total)))}});
    }
    return {{"findings", std::move(findings)}};
}

} // namespace tandivo::standin

/*
 * Turns one document event, or one cash book's opening balance, into a balanced journal entry
 * without storing it. automaticEntryOf fills in the key, date and reference, then hands the entry
 * and a LedgerLines collector to the function for the event's kind. Amounts are signed throughout,
 * debits positive and credits negative, so an entry balances when its lines add up to zero.
 * Rounding waits until the lines are taken, and the leftover cent goes to an account chosen by
 * kind. Posting to a cash book can add an account to the chart, so these functions may write to
 * the store.
 */
#include "ledger_postings.h"

#include "demo_sales_documents.h"
#include "json_members.h"
#include "ledger_chart.h"
#include "ledger_journal.h"
#include "local_days.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <algorithm>
#include <cmath>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;
namespace acct = ledger_accounts;

// LedgerLines by account, in the order first met, rounded to cents when taken.
class LedgerLines
{
public:
    // Amounts on the same account merge into one line: 60 of cash taken and -10 of change become a
    // single 50. Nothing is rounded yet, so small parts do not lose cents one by one.
    void add(std::string_view accountId, double amount)
    {
        for (AutoLine &l : m_lines) {
            if (l.accountId == accountId) {
                l.amount += amount;
                return;
            }
        }
        m_lines.push_back({std::string(accountId), amount});
    }
    // The lines to cents without those of nothing; what rounding left over
    // goes to `plug`, so that the entry balances.
    std::vector<AutoLine> take(std::string_view plug)
    {
        // Rounding line by line can break the balance: 1.004, 1.004 and -2.008 become 1.00, 1.00
        // and -2.01, which add up to -0.01, so the plug gets 0.01.
        double sum = 0;
        for (AutoLine &l : m_lines) {
            l.amount = roundCents(l.amount);
            sum += l.amount;
        }
        // The sum is rounded before the test, because adding doubles can leave a tiny rest that is
        // not a real cent.
        if (std::abs(roundCents(sum)) > 0) {
            add(plug, -roundCents(sum));
            for (AutoLine &l : m_lines)
                l.amount = roundCents(l.amount);
        }
        // Comes after the plug, which may itself have brought a line to zero.
        std::erase_if(m_lines, [](const AutoLine &l) { return l.amount == 0; });
        // Hands the lines over and leaves the collector spent, so it is called once per entry.
        return std::move(m_lines);
    }

private:
    std::vector<AutoLine> m_lines;
};

// Whatever isCashMethod does not accept goes to the bank account, so a new payment method lands
// there unless it is added.
std::string_view ledgerMoneyAccount(std::string_view method)
{
    return isCashMethod(method) ? acct::cash : acct::bank;
}

std::string entryDateOf(const DocumentEvent &e)
{
    // An event without a moment is dated at the start of its day.
    return e.at ? ledgerTimeText(*e.at) : e.day + "T00:00:00.000";
}

std::string memoWithParty(std::string text, const Named &party)
{
    if (!party.name.empty())
        text += " · " + party.name;
    return text;
}

// A line without a unit cost counts as 0. The exchange rate is not applied, so costs are taken to
// be in the business's currency already, unlike the document's totals.
double costOfGoods(const DocumentEvent &e)
{
    double cost = 0;
    for (const EventLine &l : e.lines)
        cost += l.quantity * l.unitCost.value_or(0);
    return cost;
}

std::string ledgerBookAccount(StandinStore &store, const Named &book)
{
    return cashBookAccount(store, book.id, book.name);
}

// A lay-by is sold when it is made, as the reports count it: its unpaid rest
// is owed by the customer, and its later payments reduce what is owed.
void postSale(const DocumentEvent &e, AutoEntry &entry, LedgerLines &lines)
{
    // The rate turns document amounts into the business's currency. With a rate of 1, a total of
    // 115 with tax of 15, paid with 120 in cash, gives cash 120 - 5 = 115, tax -15 and sales -100.
    // With 40 paid instead, cash is 40 and receivable 75.
    const double fx = e.fxRate;
    double paid = 0;
    for (const Tender &t : e.tenders) {
        lines.add(ledgerMoneyAccount(t.method), t.amount * fx);
        paid += t.amount * fx;
    }
    const bool layby = e.type == "LAYBY";
    entry.sourceType = layby ? "LAYBY" : "SALE";
    entry.memo = memoWithParty((layby ? "Lay-by " : "Sale ") + e.number, e.party);
    const double total = e.total * fx;
    if (paid > total) // change given back out of the drawer
        lines.add(acct::cash, total - paid);
    else if (paid < total)
        lines.add(acct::receivable, total - paid);
    lines.add(acct::salesTax, -e.tax * fx);
    // Sales are credited without the tax, which is owed onward and is not income.
    lines.add(acct::sales, -(total - e.tax * fx));
    const double cost = costOfGoods(e);
    // The cost pair balances by itself, apart from the selling price; when no cost is known, both
    // lines are zero and take drops them.
    lines.add(acct::costOfSales, cost);
    lines.add(acct::inventory, -cost);
}

// Mirrors a sale with the signs turned: money goes out, tax and sales are debited, and the goods
// return to inventory at cost.
void postRefund(const DocumentEvent &e, AutoEntry &entry, LedgerLines &lines)
{
    const double fx = e.fxRate;
    entry.sourceType = "REFUND";
    entry.memo = memoWithParty("Refund " + e.number, e.party);
    for (const Tender &t : e.tenders)
        lines.add(ledgerMoneyAccount(t.method), -t.amount * fx);
    lines.add(acct::salesTax, e.tax * fx);
    lines.add(acct::sales, (e.total - e.tax) * fx);
    const double cost = costOfGoods(e);
    lines.add(acct::inventory, cost);
    lines.add(acct::costOfSales, -cost);
}

// Moves what the customer owed into money; sales were credited when the sale was posted, so
// crediting them here would count the income twice.
void postCustomerPayment(const DocumentEvent &e, AutoEntry &entry, LedgerLines &lines)
{
    entry.sourceType = "CUSTOMER_PAYMENT";
    entry.memo =
        memoWithParty("Payment on " + (e.number.empty() ? std::string("a sale") : e.number), e.party);
    for (const Tender &t : e.tenders) {
        lines.add(ledgerMoneyAccount(t.method), t.amount * e.fxRate);
        lines.add(acct::receivable, -t.amount * e.fxRate);
    }
}

void postReceipt(const DocumentEvent &e, AutoEntry &entry, LedgerLines &lines)
{
    const double fx = e.fxRate;
    entry.sourceType = "GOODS_RECEIPT";
    entry.memo =
        memoWithParty((e.type == "REVERSAL" ? "Receipt reversed " : "Goods received ") + e.number, e.party);
    // Carriage becomes part of the value of the goods but is paid from cash, not owed to the
    // supplier. With a total of 1000, carriage of 50 and 400 paid by bank, inventory gets 1050,
    // bank -400, cash -50 and payable -600.
    lines.add(acct::inventory, (e.total + e.carriage) * fx);
    double paid = 0;
    for (const Tender &t : e.tenders) {
        lines.add(ledgerMoneyAccount(t.method), -t.amount * fx);
        paid += t.amount * fx;
    }
    lines.add(acct::cash, -e.carriage * fx);
    lines.add(acct::payable, -(e.total * fx - paid));
}

void postSupplierReturn(const DocumentEvent &e, AutoEntry &entry, LedgerLines &lines)
{
    entry.sourceType = "SUPPLIER_RETURN";
    entry.memo = memoWithParty("Returned to supplier " + e.number, e.party);
    lines.add(acct::payable, e.total * e.fxRate);
    lines.add(acct::inventory, -e.total * e.fxRate);
}

// A deposit debits payable just like a payment on a bill; the flag changes the memo alone. A
// deposit of 200 followed by an unpaid receipt of 1000 therefore leaves 800 owed.
void postSupplierPayment(const DocumentEvent &e, AutoEntry &entry, LedgerLines &lines)
{
    entry.sourceType = "SUPPLIER_PAYMENT";
    entry.memo = memoWithParty((e.deposit ? "Deposit on order " : "Paid on bill ") + e.number, e.party);
    for (const Tender &t : e.tenders) {
        lines.add(acct::payable, t.amount * e.fxRate);
        lines.add(ledgerMoneyAccount(t.method), -t.amount * e.fxRate);
    }
}

void postCash(StandinStore &store, const DocumentEvent &e, AutoEntry &entry, LedgerLines &lines)
{
    const std::string book = ledgerBookAccount(store, e.cash.book);
    // The note wins over the category's name; with neither, the memo ends at the book's name.
    const std::string &what = !e.cash.note.empty() ? e.cash.note : e.cash.category.name;
    const std::string note = what.empty() ? std::string() : " · " + what;
    // A transfer touches two book accounts and neither income nor expenses. The last branch is
    // money out, since automaticEntryOf passes just the three cash kinds.
    if (e.kind == EventKind::transfer) {
        entry.sourceType = "TRANSFER";
        entry.memo = "Moved from " + e.cash.book.name + " to " + e.cash.toBook.name + note;
        lines.add(ledgerBookAccount(store, e.cash.toBook), e.total);
        lines.add(book, -e.total);
    } else if (e.kind == EventKind::cashIn) {
        entry.sourceType = "CASH_IN";
        entry.memo = "Money into " + e.cash.book.name + note;
        lines.add(book, e.total);
        lines.add(acct::otherIncome, -e.total);
    } else {
        entry.sourceType = "CASH_OUT";
        entry.memo = "Money out of " + e.cash.book.name + note;
        lines.add(acct::generalExpenses, e.total);
        lines.add(book, -e.total);
    }
}

} // namespace

std::optional<AutoEntry> automaticEntryOf(StandinStore &store, const DocumentEvent &e)
{
    AutoEntry entry;
    // This key must match the ones sourcesOf builds in ledger_journal.cpp, since replacing an
    // entry depends on finding it by them.
    entry.sourceKey = std::string(kindName(e.kind)) + ":" + e.id;
    entry.date = entryDateOf(e);
    entry.reference = e.number.empty() ? e.reference : e.number;
    LedgerLines lines;
    // Sales and refunds keep this default; the other kinds that post choose an account their own
    // lines use, so a stray cent does not show up in sales.
    std::string_view plug = acct::sales;
    switch (e.kind) {
    case EventKind::quotation:
        // A quotation moves neither money nor goods.
        return std::nullopt;
    case EventKind::sale:
        entry.journal = "Sales";
        postSale(e, entry, lines);
        break;
    case EventKind::refund:
        entry.journal = "Sales";
        postRefund(e, entry, lines);
        break;
    case EventKind::customerPayment:
        entry.journal = "Sales";
        postCustomerPayment(e, entry, lines);
        plug = acct::receivable;
        break;
    case EventKind::goodsReceipt:
        entry.journal = "Purchases";
        postReceipt(e, entry, lines);
        plug = acct::payable;
        break;
    case EventKind::supplierReturn:
        entry.journal = "Purchases";
        postSupplierReturn(e, entry, lines);
        plug = acct::payable;
        break;
    case EventKind::supplierPayment:
        entry.journal = "Purchases";
        postSupplierPayment(e, entry, lines);
        plug = acct::payable;
        break;
    case EventKind::cashIn:
    case EventKind::cashOut:
    case EventKind::transfer:
        entry.journal = "Cash";
        entry.reference = e.reference;
        postCash(store, e, entry, lines);
        plug = e.kind == EventKind::cashOut ? acct::generalExpenses : acct::otherIncome;
        break;
    }
    entry.lines = lines.take(plug);
    // An event whose amounts all come to zero gives no entry, and so uses up no number.
    if (entry.lines.empty())
        return std::nullopt;
    return entry;
}

std::optional<AutoEntry> openingEntryOf(StandinStore &store, const bj::object &book)
{
    const double opening = roundCents(tandivo::json::numberOr(book, "openingBalance", 0));
    // Tested after rounding, so an opening below half a cent counts as none.
    if (opening == 0)
        return std::nullopt;
    const Named named{textMember(book, "id").value_or(""), textMember(book, "name").value_or("")};
    AutoEntry entry;
    entry.sourceKey = "opening:" + named.id;
    entry.sourceType = "OPENING";
    entry.journal = "Cash";
    entry.memo = "Opening cash of " + named.name;
    const std::string created = textMember(book, "createdAt").value_or("");
    const std::optional<int64_t> at = instantOf(created);
    // A book without a readable creation time gets a fixed early date, so rebuilding gives the
    // same entry again, which the current time would not.
    entry.date = at ? ledgerTimeText(*at) : "2000-01-01T00:00:00.000";
    // Already in cents and exact opposites, so no plug is needed. A negative opening comes out as
    // a credit on the book and a debit on equity.
    entry.lines = {{ledgerBookAccount(store, named), opening}, {std::string(acct::equity), -opening}};
    return entry;
}

} // namespace tandivo::standin

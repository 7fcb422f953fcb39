// The stand-in's ledger over a day of its own documents, in process over its
// own store, in a zone without and one with summer time: the trial balance's
// two sides agree, the balance sheet balances, net profit is gross profit
// less expenses and the cost of sales is what the goods sold cost; a move
// between cash books changes no income, expense or trial-balance total; a
// changed document moves the ledger; a rebuild gives the same ledger twice;
// the posting API of other families, once per source and balanced or refused.
#include "document_kinds.h"
#include "ledger_journal.h"
#include "ledger_reports.h"
#include "payroll_ledger.h"
#include "payroll_records.h"
#include "routes.h"
#include "standin_store.h"

#include "core/json.h"
#include "core/json_writer.h"

#include "zone_runs.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace tandivo::standin;
namespace bj = boost::json;

namespace {

// take() hands this caller to receiveDocument for each document. Its branch, br-1, is the one
// initTestCase stores and the sales and the receipt name, so the three have to change together.
const Caller kOwner{
    "user-1",
    bj::object{
        {"id", "user-1"}, {"name", "Akosua"}, {"role", "ADMIN"}, {"isOwner", true}, {"branchId", "br-1"}}};

// The day the documents fall on. cashEntry, postingApi and the neighbouring days in
// theBusinesssDays write their dates out, so another day has to be set there as well.
const std::string kDay = "2026-03-05";

double number(const bj::object &o, const char *key)
{
    // to_number takes a whole number or a fraction alike, so a total written as 210 compares equal
    // to 210.0. A missing key throws and fails the test instead of reading as 0.
    return o.at(key).to_number<double>();
}

// The local moment on the day as UTC text, as a client's sale carries it.
std::string localAt(const std::string &day, int hour, int minute)
{
    // A QDateTime made without a zone is in local time, so the UTC text depends on the zone of the
    // run. At five hours behind UTC, 23:30 on 5 March becomes 04:30 on 6 March, the case
    // theBusinesssDays is about.
    const QDateTime at(QDate::fromString(QString::fromStdString(day), Qt::ISODate), QTime(hour, minute));
    return at.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

// At 10 each and 15% tax a quantity of 2 comes to 20 + 3 = 23, the sum that the sale's splits and
// amountPaid have to match. The refund uses the same line with a quantity of 1.
bj::object saleLine(double quantity)
{
    return bj::object{{"productId", "prod-rice"},
                      {"variantId", nullptr},
                      {"description", "Rice 5kg"},
                      {"quantity", quantity},
                      {"unitPrice", 10},
                      {"discountPct", 0},
                      {"taxRate", 15}};
}

// The entry carries its own date, a day without a time, so callers pass take() no moment. The UUID
// differs from call to call, as each entry is meant to be a document of its own.
bj::object cashEntry(const char *book, const char *type, double amount, const char *uuid)
{
    return bj::object{{"bookId", book}, {"type", type},          {"amount", amount},  {"date", "2026-03-05"},
                      {"mode", "cash"}, {"categoryId", nullptr}, {"clientUuid", uuid}};
}

} // namespace

// The slots run in the order they are declared and share one store, so each builds on what the
// earlier ones left. aDayOfDocuments stores the documents and m_sale, which
// aChangedDocumentMovesTheLedger needs, and postingApi leaves a pay run that
// payEntriesAndTheTrialBalance has to pass over. Documents go in through take(), and reports come
// out through read(), which brings the ledger up to date first.
class TestStandinLedger : public QObject
{
    Q_OBJECT

public:
    explicit TestStandinLedger(QString zone) : m_zone(std::move(zone)) {}

private:
    QString m_zone;
    // Declared before m_store, and so destroyed after it: the directory must outlive the store
    // whose file lies in it.
    QTemporaryDir m_dir;
    std::unique_ptr<StandinStore> m_store;
    // The id of the day's sale, set by aDayOfDocuments; the refund refers to it, and a later slot
    // cancels and restores that sale.
    std::string m_sale;

    // Receives one document and, if a moment is given, dates it, all in one transaction. The
    // entity must be a name servedKind knows, as its answer is used at once. Returns the id of the
    // stored record, for documents that refer to this one.
    std::string take(const char *entity, const bj::object &body, const std::string &at)
    {
        m_store->begin();
        const Received r = receiveDocument(*m_store, *servedKind(entity), kOwner, body, "");
        std::string id(r.record.at("id").as_string());
        const std::string_view kind = servedKind(entity)->recordKind;
        // The moment is written over the stored record before the commit, so no report sees the
        // document under the time it was received. The record is looked up by recordKind, as the
        // store's kind need not be the entity's name.
        if (!at.empty()) {
            bj::object record = *m_store->record(kind, id);
            record["createdAt"] = at;
            m_store->putRecord(kind, record);
        }
        m_store->commit();
        return id;
    }
    // Catches the ledger up before f runs, so a report includes documents put or changed since the
    // last read. Without that step the reports would show the ledger as it last stood. Both happen
    // in one transaction.
    template <typename F> auto read(F f)
    {
        m_store->begin();
        catchUpLedger(*m_store);
        auto out = f(*m_store);
        m_store->commit();
        return out;
    }
    bj::object pl(const std::string &from = "", const std::string &to = "")
    {
        return read([&](StandinStore &s) { return profitAndLoss(s, {from, to}); });
    }
    bj::object tb()
    {
        return read([](StandinStore &s) { return trialBalance(s, {"", ""}); });
    }
    bj::object bs()
    {
        return read([](StandinStore &s) { return balanceSheet(s, ""); });
    }
    // The entries as one JSON text, so two states of the ledger can be compared as strings; slots
    // that need single entries parse it again.
    std::string journal()
    {
        return read([](StandinStore &s) {
            return tandivo::json::writeJson(bj::value(s.records(kJournalEntryKind)));
        });
    }
    // Called after each step that changes the ledger. A failed check returns from this helper
    // alone: the slot runs on, though QTest has already marked it as failed.
    void checkTheBooksHold()
    {
        const bj::object t = tb();
        QCOMPARE(number(t, "totalDebit"), number(t, "totalCredit"));
        const bj::object b = bs();
        QVERIFY2(b.at("balanced").as_bool(), tandivo::json::writeJson(bj::value(b)).c_str());
        const bj::object p = pl();
        QCOMPARE(number(p, "netProfit"), number(p, "grossProfit") - number(p, "expenseTotal"));
        QCOMPARE(number(p, "grossProfit"), number(p, "incomeTotal") - number(p, "cogs"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        const std::string file = m_dir.filePath(QStringLiteral("standin.sqlite")).toStdString();
        m_store = std::make_unique<StandinStore>(file);
        installLedgerWatch(file);
        m_store->putSettings(bj::object{{"currency", "GHS"}});
        m_store->putRecord("branch", bj::object{{"id", "br-1"}, {"name", "Main"}});
        // The cost price of 4 is what the expected cost of sales rests on. The day's receipt
        // brings the goods in at 5, and the cost of the one unit sold and kept is still expected
        // to be 4.
        m_store->putRecord("product", bj::object{{"id", "prod-rice"},
                                                 {"sku", "RICE-5"},
                                                 {"name", "Rice 5kg"},
                                                 {"basePrice", 10},
                                                 {"costPrice", 4}});
        m_store->putRecord("customer", bj::object{{"id", "cust-1"}, {"name", "Ama Owusu"}});
        m_store->putRecord("supplier", bj::object{{"id", "sup-1"}, {"name", "Kasapreko"}});
        // The opening balances of 100 and 1000 must not count as income: aDayOfDocuments expects
        // 210, made up of 10 from sales and 200 paid in.
        for (const auto &[id, opening] : {std::pair{"book-till", 100}, std::pair{"book-bank", 1000}})
            m_store->putRecord("cash_book", bj::object{{"id", id},
                                                       {"name", id},
                                                       {"currency", "GHS"},
                                                       {"openingBalance", opening},
                                                       {"archived", false}});
    }

    // A demo day: 2 sold at 10 + 15% tax (23.00: 15 cash, 8 card) costing 4 each,
    // 1 refunded in cash, 10 received at 5 (20 paid on delivery), 30 paid on
    // the bill by bank, 200 into the till's book and 50 out.
    void aDayOfDocuments()
    {
        // Taken first although it is the latest in the day, because the refund dated 12:00 needs
        // its id. The two splits, 15 and 8, add up to the 23 paid.
        m_sale = take("sales_order",
                      bj::object{{"type", "INVOICE"},
                                 {"branchId", "br-1"},
                                 {"customerId", "cust-1"},
                                 {"splits", bj::array{bj::object{{"method", "cash"}, {"amount", 15}},
                                                      bj::object{{"method", "card"}, {"amount", 8}}}},
                                 {"lines", bj::array{saleLine(2)}},
                                 {"amountPaid", 23},
                                 {"clientUuid", "u-sale"}},
                      localAt(kDay, 23, 30));
        take("sales_order",
             bj::object{{"type", "REFUND"},
                        {"refundOfId", m_sale},
                        {"branchId", "br-1"},
                        {"customerId", "cust-1"},
                        {"method", "cash"},
                        {"lines", bj::array{saleLine(1)}},
                        {"clientUuid", "u-refund"}},
             localAt(kDay, 12, 0));
        // Ten at 5 make a bill of 50. With 20 paid on delivery 30 stays owed, which is just what
        // the supplier payment below settles, so it needs this receipt's id.
        const std::string receipt = take(
            "purchase_receive",
            bj::object{{"branchId", "br-1"},
                       {"supplierId", "sup-1"},
                       {"amountPaid", 20},
                       {"lines",
                        bj::array{bj::object{{"productId", "prod-rice"}, {"quantity", 10}, {"unitCost", 5}}}},
                       {"clientUuid", "u-receipt"}},
            localAt(kDay, 9, 0));
        take("supplier_payment",
             bj::object{{"supplierId", "sup-1"},
                        {"purchaseId", receipt},
                        {"amount", 30},
                        {"method", "bank"},
                        {"clientUuid", "u-spay"}},
             localAt(kDay, 10, 0));
        take("cash_entry", cashEntry("book-till", "IN", 200, "u-in"), "");
        take("cash_entry", cashEntry("book-till", "OUT", 50, "u-out"), "");

        checkTheBooksHold();
        const bj::object p = pl();
        // Sold 2, 1 came back: the cost of one at 4.
        QCOMPARE(number(p, "cogs"), 4.0);
        // Sales less the refund, before tax: 20 - 10; other income 200.
        QCOMPARE(number(p, "incomeTotal"), 210.0);
        // Only the 50 paid out of the till. The goods received cost 50 as well, so booking them as
        // an expense would make this 100.
        QCOMPARE(number(p, "expenseTotal"), 50.0);
        // 210 of income less 4 for the goods and 50 of expenses.
        QCOMPARE(number(p, "netProfit"), 156.0);
    }

    // A sale at 23:30 is in the day the till showed, not the next.
    void theBusinesssDays()
    {
        // Looks up account 4000 in the income list, the account of sales less refunds and without
        // tax. If the account is not listed the answer is 0, so a day without sales needs no case
        // of its own.
        const auto soldOn = [this](const std::string &from, const std::string &to) {
            double sales = 0;
            const bj::object p = pl(from, to);
            for (const bj::value &l : p.at("income").as_array())
                if (l.at("code").as_string() == "4000")
                    sales = number(l.as_object(), "amount");
            return sales;
        };
        QCOMPARE(soldOn(kDay, kDay), 10.0); // 20 sold, 10 refunded the same day
        // Days cut by the UTC date would fail here in a zone behind UTC, where the 23:30 sale
        // falls on the 6th and would show as 20.
        QCOMPARE(soldOn("2026-03-06", "2026-03-06"), 0.0);
        QCOMPARE(soldOn("2026-03-04", "2026-03-04"), 0.0);
    }

    // A move between books: the same money in another book.
    void aMoveBetweenBooks()
    {
        const bj::object before = pl();
        const bj::object tbBefore = tb();
        // An ordinary cash entry from the till with a second book added, which receives the 100.
        bj::object move = cashEntry("book-till", "TRANSFER", 100, "u-move");
        move["transferBookId"] = "book-bank";
        take("cash_entry", move, "");
        const bj::object after = pl();
        QCOMPARE(number(after, "incomeTotal"), number(before, "incomeTotal"));
        QCOMPARE(number(after, "expenseTotal"), number(before, "expenseTotal"));
        const bj::object tbAfter = tb();
        // Totals of all postings would grow by 100 on both sides here, so this holds only while
        // the trial balance shows each account by its net balance.
        QCOMPARE(number(tbAfter, "totalDebit"), number(tbBefore, "totalDebit"));
        QCOMPARE(number(tbAfter, "totalCredit"), number(tbBefore, "totalCredit"));
        checkTheBooksHold();
        // Posted once, between the two books' accounts.
        int moves = 0;
        const bj::value entries = tandivo::json::parse(journal());
        for (const bj::value &e : entries.as_array())
            if (e.at("sourceType").as_string() == "TRANSFER") {
                ++moves;
                QCOMPARE(e.at("lines").as_array().size(), size_t(2));
            }
        // One entry, although the ledger has been caught up several times since the move was
        // taken: catching up again must not post it again.
        QCOMPARE(moves, 1);
    }

    // A cancelled sale leaves the ledger at the next read.
    void aChangedDocumentMovesTheLedger()
    {
        // At this point 4: 8 for the two sold less 4 for the one returned.
        const double cogs = number(pl(), "cogs");
        bj::object sale = *m_store->record("sales_order", m_sale);
        sale["status"] = "CANCELLED";
        // Put straight into the store, past receiveDocument. The ledger learns of it when pl()
        // catches up.
        m_store->putRecord("sales_order", sale);
        const bj::object p = pl();
        // The sale's 2 at 4 go out and the refund stays, so the cost falls from 4 to -4.
        QCOMPARE(number(p, "cogs"), cogs - 8);
        checkTheBooksHold();
        // Undone, so that the slots after this one find the sale in the ledger again.
        sale["status"] = "COMPLETED";
        m_store->putRecord("sales_order", sale);
        QCOMPARE(number(pl(), "cogs"), cogs);
    }

    void rebuildGivesTheSameLedgerTwice()
    {
        // journal() catches up first, so this is the complete ledger as kept from read to read.
        const std::string before = journal();
        m_store->begin();
        const size_t first = rebuildLedger(*m_store);
        const std::string once = tandivo::json::writeJson(bj::value(m_store->records(kJournalEntryKind)));
        const size_t second = rebuildLedger(*m_store);
        const std::string twice = tandivo::json::writeJson(bj::value(m_store->records(kJournalEntryKind)));
        m_store->commit();
        QCOMPARE(first, second);
        QVERIFY(first > 0);
        QCOMPARE(once, twice);
        // Against the ledger kept up by reads only the number of entries is compared; the two
        // rebuilds are compared text for text.
        QCOMPARE(tandivo::json::parse(once).as_array().size(),
                 tandivo::json::parse(before).as_array().size());
        checkTheBooksHold();
    }

    // Other families post through postJournal: once per source, balanced to
    // the cent, on accounts of the chart; a rebuild keeps them.
    void postingApi()
    {
        const double expenses = number(pl(), "expenseTotal");
        // The one debit of 5000 equals the credits of 750 and 4250. The source key also shows in
        // the entry's id, je-payrun:2026-03, by which payEntriesAndTheTrialBalance leaves this
        // entry out.
        const JournalPosting payRun{.sourceType = "PAYROLL",
                                    .journal = "Payroll",
                                    .sourceKey = "payrun:2026-03",
                                    .date = "2026-03-05T17:00:00.000",
                                    .memo = "Pay run March 2026",
                                    .lines = {{"6400", 5000, 0}, {"2400", 0, 750}, {"1200", 0, 4250}}};
        m_store->begin();
        const bj::object first = postJournal(*m_store, payRun);
        // The same source key again is no error: it answers with the entry already there, and
        // expenses rise by 5000 rather than 10000.
        const bj::object again = postJournal(*m_store, payRun);
        m_store->commit();
        QCOMPARE(first.at("id"), again.at("id"));
        QCOMPARE(first.at("date"), bj::value("2026-03-05T17:00:00.000"));
        QCOMPARE(number(pl(), "expenseTotal"), expenses + 5000);
        m_store->begin();
        // No document in the store stands behind this entry, so a rebuild that cleared the journal
        // and read the documents alone would lose the 5000.
        rebuildLedger(*m_store);
        m_store->commit();
        QCOMPARE(number(pl(), "expenseTotal"), expenses + 5000);
        checkTheBooksHold();

        // Posts in a transaction of its own and gives the outcome as text. A refusal is rolled
        // back, so it leaves nothing behind and the next call can begin afresh; a posting that
        // succeeds is committed and stays in the ledger.
        const auto refusal = [this](JournalPosting p) -> std::string {
            m_store->begin();
            try {
                postJournal(*m_store, p);
                m_store->commit();
                return "posted";
            } catch (const Refusal &r) {
                m_store->rollback();
                return std::to_string(r.status()) + " " + r.what();
            }
        };
        QCOMPARE(refusal({.sourceType = "MANUAL", .lines = {{"6100", 100, 0}, {"1100", 0, 99.99}}}),
                 std::string("422 Debits and credits must be equal."));
        // Each line is taken to the cent: these two sides are equal.
        QCOMPARE(refusal({.sourceType = "MANUAL", .lines = {{"6100", 100, 0}, {"1100", 0, 99.995}}}),
                 std::string("posted"));
        // The sides are equal, so only the unknown account can be the reason. The next two cases
        // balance too, at 0 and at -5, and test the amounts alone.
        QCOMPARE(refusal({.sourceType = "MANUAL", .lines = {{"9999", 1, 0}, {"1100", 0, 1}}}),
                 std::string("422 No account has the code 9999."));
        QCOMPARE(refusal({.sourceType = "MANUAL", .lines = {{"6100", 0, 0}, {"1100", 0, 0}}}),
                 std::string("422 An entry needs an amount."));
        QCOMPARE(refusal({.sourceType = "MANUAL", .lines = {{"6100", -5, 0}, {"1100", 0, -5}}}),
                 std::string("422 Amounts must be numbers of 0 or more."));
    }

    // Pay entries read by the month and the employee, not by the ids behind
    // them; the trial balance lists accounts by code though the cash books'
    // and the salaries payable account were made after the starter chart.
    void payEntriesAndTheTrialBalance()
    {
        m_store->begin();
        const bj::object employee{{"id", "emp-1"}, {"name", "Efua Mensah"}, {"basicSalary", 2000}, {"active", true}};
        m_store->putRecord(kEmployeeKind, employee);
        // The slip is worked out from the employee record; the run's id is added by hand, since no
        // pay run is made through the service here.
        bj::object slip = payslipFor(employee, "2026-03", nowSeconds());
        slip["runId"] = "run-ee6ed17455c2";
        m_store->putRecord(kPayslipKind, slip);
        postPayRunToLedger(*m_store, bj::object{{"id", "run-ee6ed17455c2"}, {"period", "2026-03"}, {"createdAt", localAt(kDay, 17, 0)}},
                           bj::array{slip});
        // The array given to the run above holds its own copy of the slip, so marking this one as
        // paid does not touch what the run posted.
        slip["status"] = "PAID";
        slip["paidAt"] = localAt(kDay, 18, 0);
        m_store->putRecord(kPayslipKind, slip);
        postPayslipPaymentToLedger(*m_store, slip);
        m_store->commit();
        std::vector<std::string> references;
        const bj::value entries = tandivo::json::parse(journal());
        // (postingApi posted a pay run of its own, without a reference.)
        for (const bj::value &e : entries.as_array())
            if (e.at("sourceType").as_string() == "PAYROLL" && e.at("id").as_string() != "je-payrun:2026-03")
                references.emplace_back(e.at("reference").as_string());
        // Sorted because the order of the entries is not what is tested. The run's reference is
        // the beginning of the payment's and so comes first.
        std::sort(references.begin(), references.end());
        QCOMPARE(references, (std::vector<std::string>{"PAY 2026-03", "PAY 2026-03 Efua Mensah"}));

        std::vector<std::string> codes;
        const bj::object balance = tb();
        for (const bj::value &row : balance.at("accounts").as_array())
            codes.emplace_back(row.at("code").as_string());
        // Both accounts are looked for before the order is checked: a sorted list without them
        // would say nothing about accounts added late.
        QVERIFY(std::find(codes.begin(), codes.end(), "2500") != codes.end());
        QVERIFY(std::find(codes.begin(), codes.end(), "1101") != codes.end());
        // The codes are compared as text, which for codes of four digits gives the same order as
        // by number.
        QVERIFY2(std::is_sorted(codes.begin(), codes.end()), tandivo::json::writeJson(balance).c_str());
        checkTheBooksHold();
    }

    // Lets go of the store while its directory still exists.
    void cleanupTestCase() { m_store.reset(); }
};

// Written out because the class takes its zone in the constructor, while QTEST_MAIN can only make
// a test object without arguments.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return tandivo::test::runInEachZone<TestStandinLedger>(argc, argv);
}

#include "tst_standin_ledger.moc"

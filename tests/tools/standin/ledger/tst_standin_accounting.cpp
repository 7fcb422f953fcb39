// The stand-in's ledger as the accounting screen reads it, through the real
// client (the screen's own service and records) on the standalone service:
// after a day of documents the statements hold together and the cost of
// sales is what was sold; a move between books changes no figure; who may
// read and change the books; manual entries and expenses once per client
// UUID, unbalanced ones refused; the rebuild, run twice, keeps the ledger.
#include "standin_process.h"

#include "services/accounting/accounting_service.h"

#include "data/remote/api_client.h"

#include "engine_home.h"
#include "task_wait.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tandivo;
using namespace tandivo::accounting;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Wide enough to hold both the entries below dated March 2026 and the documents sent without a
// date, so a figure that changes between two reads changed because of a posting and not because of
// the period.
const Period kAllTime{QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2100, 1, 1), QTime(0, 0))};

// No discount and no tax, so the line comes to quantity x 6: a quantity of 4 is 24. No cost is
// sent; costSold() reads it back from the stored document.
bj::object saleLine(double quantity)
{
    return bj::object{{"productId", "prod-001"},
                      {"variantId", nullptr},
                      {"description", "Coca-Cola 500ml"},
                      {"quantity", quantity},
                      {"unitPrice", 6},
                      {"discountPct", 0},
                      {"taxRate", 0}};
}

// Optional fields go as explicit nulls. A TRANSFER also needs transferBookId, which the caller
// adds to the returned object.
bj::object cashEntry(const std::string &book, const std::string &type, double amount, const std::string &uuid)
{
    return bj::object{{"bookId", book},           {"type", type},
                      {"amount", amount},         {"date", "2026-03-05T10:00:00.000Z"},
                      {"mode", "cash"},           {"categoryId", nullptr},
                      {"subCategoryId", nullptr}, {"party", nullptr},
                      {"note", nullptr},          {"reference", nullptr},
                      {"clientUuid", uuid}};
}

// Debits 3000 and credits 1200. The two amounts are separate parameters so that a caller can send
// an entry that does not balance.
bj::object manualEntry(double debit, double credit, const std::string &uuid)
{
    return bj::object{{"memo", "Owner's drawings"},
                      {"lines", bj::array{bj::object{{"code", "3000"}, {"debit", debit}, {"credit", 0}},
                                          bj::object{{"code", "1200"}, {"debit", 0}, {"credit", credit}}}},
                      {"clientUuid", uuid}};
}

// Sums quantity x unitCost over the lines as the service stored them. at() and to_number() throw
// when a field is missing or is not a number, so a line without a cost cannot pass as zero.
double costSold(const bj::value &document)
{
    double cost = 0;
    for (const bj::value &l : document.at("lines").as_array())
        cost += l.at("quantity").to_number<double>() * l.at("unitCost").to_number<double>();
    return cost;
}

} // namespace

// The slots run in the order they are declared, against one service and one ledger, and what one
// posts stays for the next. Tests therefore measure the change from a figure read just before
// instead of an absolute amount. Documents are sent raw through m_service, where the status can be
// checked; statements are read through m_client, as the screen reads them. A new slot must not
// reuse a client UUID or an account code from another one.
class TestStandinAccounting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed before the directory it was started on is removed.
    std::unique_ptr<StandinProcess> m_service;
    std::string m_admin;
    std::string m_cashier;
    std::string m_manager;
    // Carries the admin's token, so what books() reads is read as the admin.
    std::unique_ptr<ApiClient> m_client;
    // Built on *m_client, so it has to go before the client does.
    std::unique_ptr<EngineHome> m_local;

    // An empty token stands for the admin, so this helper cannot send a request without one.
    Answer post(const std::string &path, const bj::object &body, const std::string &token = {}) const
    {
        return m_service->send("POST", path, body, token.empty() ? m_admin : token);
    }
    // For documents that must succeed before a test can go on. It accepts 200 as well as 201, and
    // otherwise ends the whole run with qFatal: QCOMPARE works by returning from the current
    // function, and this one has to return an id.
    std::string posted(const std::string &path, const bj::object &body) const
    {
        const Answer a = post(path, body);
        if (a.status != 200 && a.status != 201)
            qFatal("%s refused: %d %s", path.c_str(), a.status, a.body.c_str());
        return std::string(a.json().at("id").as_string());
    }
    // Made anew for each call. In wait(books().x()) the temporary lives to the end of the full
    // expression, so wait() has returned before it is destroyed.
    AccountingService books() const { return AccountingService(*m_client, m_local->engine); }
    // Nothing is kept here: a test that compares before and after has to hold the earlier
    // statement itself.
    ProfitLoss pl() const { return wait(books().profitLoss(kAllTime)); }
    TrialBalance tb() const { return wait(books().trialBalance(kAllTime)); }
    BalanceSheet bs() const { return wait(books().balanceSheet(kAllTime)); }
    // The identities that must hold after any posting. A failed check returns from this helper
    // only: the failure is recorded, but the calling slot carries on.
    void checkTheBooksHold() const
    {
        const TrialBalance t = tb();
        QCOMPARE(t.totalDebit, t.totalCredit);
        // An empty trial balance would pass the line above as 0 = 0.
        QVERIFY(!t.rows.isEmpty());
        QVERIFY(bs().balanced);
        const ProfitLoss p = pl();
        // The differences are taken in binary floating point, so they are rounded to two decimals
        // before they are compared with the reported figures.
        QCOMPARE(p.netProfit, roundTo(p.grossProfit - p.expenseTotal));
        QCOMPARE(p.grossProfit, roundTo(p.incomeTotal - p.cogs));
    }
    // Rounds to two decimals, halves away from zero: 0.1 + 0.2 gives 0.30000000000000004 and comes
    // back as 0.3.
    static double roundTo(double x) { return std::round(x * 100) / 100; }

private Q_SLOTS:
    // The order matters: post() falls back on m_admin, so the admin signs in before the manager's
    // account is created, and the client needs the running service's address before the local
    // engine can be built on it.
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_admin = m_service->signIn(kDemoAdmin);
        m_cashier = m_service->signIn(kDemoCashier);
        const Answer made = post("/users", bj::object{{"name", "Efua"},
                                                      {"email", "efua@shop.gh"},
                                                      {"role", "MANAGER"},
                                                      {"position", nullptr},
                                                      {"branchId", nullptr},
                                                      {"canPrintOrders", true},
                                                      {"canRefund", false},
                                                      {"canAdjustStock", false},
                                                      {"maxDiscountPct", 10},
                                                      {"password", "secret-99"}});
        QCOMPARE(made.status, 201);
        m_manager = m_service->signIn("efua@shop.gh", "secret-99");
        m_client = std::make_unique<ApiClient>(m_service->baseUrl());
        m_client->setToken(QString::fromStdString(m_admin));
        m_local = std::make_unique<EngineHome>(*m_client);
    }

    // A cashier may neither read the books nor record an expense. A manager reads them and records
    // expenses, but may not add accounts, post manual entries or rebuild.
    void whoMayReadAndChange()
    {
        for (const char *path : {"/accounting/accounts", "/accounting/reports/profit-loss",
                                 "/accounting/reports/general-ledger?code=1100",
                                 "/accounting/journal-entries", "/accounting/expenses"}) {
            QCOMPARE(m_service->get(path, m_cashier).status, 403);
            QCOMPARE(m_service->get(path, m_manager).status, 200);
        }
        QCOMPARE(post("/accounting/accounts",
                      bj::object{{"code", "6500"}, {"name", "Repairs"}, {"type", "EXPENSE"}}, m_manager)
                     .status,
                 403);
        // The entry balances, 1 against 1, so the refusal is about the role and not about the
        // amounts.
        QCOMPARE(post("/accounting/journal-entries", manualEntry(1, 1, "u-manager"), m_manager).status, 403);
        QCOMPARE(post("/accounting/rebuild", bj::object{}, m_manager).status, 403);
        // This 12.50 stays in the ledger; expensesPostOnce() counts it among the expenses it
        // lists.
        const Answer expense = post("/accounting/expenses",
                                    bj::object{{"date", "2026-03-05T10:00:00.000"},
                                               {"accountCode", "6200"},
                                               {"amount", 12.5},
                                               {"method", "cash"},
                                               {"unpaid", false},
                                               {"description", "Water bill"},
                                               {"clientUuid", "u-manager-expense"}},
                                    m_manager);
        QCOMPARE(expense.status, 201);
        // Date and method are left out, and the answer is still 403: the role decides, not the
        // body.
        QCOMPARE(post("/accounting/expenses",
                      bj::object{{"accountCode", "6200"}, {"amount", 1}, {"clientUuid", "u-c"}}, m_cashier)
                     .status,
                 403);
    }

    // A day of documents, read through the client's own records.
    void aDemoDayThroughTheClient()
    {
        // The demo data has to balance first, or a failure further down could not be put down to
        // the documents posted here.
        checkTheBooksHold();
        const double cogsBefore = pl().cogs;
        // 4 x 6 = 24, paid in full in cash.
        const std::string sale = posted("/sales-orders", bj::object{{"type", "INVOICE"},
                                                                    {"branchId", "br-accra"},
                                                                    {"method", "cash"},
                                                                    {"lines", bj::array{saleLine(4)}},
                                                                    {"amountPaid", 24},
                                                                    {"clientUuid", "u-sale"}});
        // The request carried no cost, so the cost of the goods is taken from the document the
        // service stored.
        const double sold = costSold(m_service->get("/sales-orders/" + sale, m_admin).json());
        // One of the four units comes back, tied to its sale by refundOfId.
        const std::string refund = posted("/sales-orders", bj::object{{"type", "REFUND"},
                                                                      {"refundOfId", sale},
                                                                      {"branchId", "br-accra"},
                                                                      {"method", "cash"},
                                                                      {"lines", bj::array{saleLine(1)}},
                                                                      {"clientUuid", "u-refund"}});
        const double returned = costSold(m_service->get("/sales-orders/" + refund, m_admin).json());
        // With both costs at zero the check on the cost of sales below would pass without showing
        // anything.
        QVERIFY(sold > 0 && returned > 0);
        // 10 x 5 = 50 with 20 paid on receipt leaves 30 owed, which the bank payment after it
        // settles.
        const std::string receipt = posted(
            "/purchases/receive",
            bj::object{{"branchId", "br-accra"},
                       {"supplierId", "sup-kasapreko"},
                       {"amountPaid", 20},
                       {"lines",
                        bj::array{bj::object{{"productId", "prod-002"}, {"quantity", 10}, {"unitCost", 5}}}},
                       {"clientUuid", "u-receipt"}});
        posted("/purchases/pay", bj::object{{"supplierId", "sup-kasapreko"},
                                            {"purchaseId", receipt},
                                            {"amount", 30},
                                            {"method", "bank"},
                                            {"clientUuid", "u-spay"}});
        posted("/cash/entries", cashEntry("book-petty", "IN", 200, "u-in"));
        posted("/cash/entries", cashEntry("book-petty", "OUT", 50, "u-out"));

        checkTheBooksHold();
        // At a unit cost of c the sale adds 4c and the refund takes back c, so the cost of sales
        // rises by 3c. The receipt, the supplier payment and the petty cash entries in between
        // must add nothing to it.
        QCOMPARE(roundTo(pl().cogs - cogsBefore), roundTo(sold - returned));

        // A move between books: the same money in another book.
        const ProfitLoss before = pl();
        // Only the totals are compared: 100 may shift from one account's row to another's while
        // both sums stay as they were.
        const TrialBalance tbBefore = tb();
        bj::object move = cashEntry("book-petty", "TRANSFER", 100, "u-move");
        move["transferBookId"] = "book-bank";
        posted("/cash/entries", move);
        const ProfitLoss after = pl();
        QCOMPARE(after.incomeTotal, before.incomeTotal);
        QCOMPARE(after.expenseTotal, before.expenseTotal);
        const TrialBalance tbAfter = tb();
        QCOMPARE(tbAfter.totalDebit, tbBefore.totalDebit);
        QCOMPARE(tbAfter.totalCredit, tbBefore.totalCredit);
        checkTheBooksHold();
    }

    void manualEntriesOncePerClientUuid()
    {
        QCOMPARE(post("/accounting/journal-entries", manualEntry(100, 99.99, "u-unbalanced")).status, 422);
        // Half a hundredth short. A check that first rounded both sides to two decimals could let
        // it through; the expected answer is a refusal, whatever the UUID's text suggests.
        QCOMPARE(post("/accounting/journal-entries", manualEntry(100, 99.995, "u-fine")).status, 422);
        // Debit minus credit, so a debit raises the figure: a credit balance of 5000 reads -5000,
        // and after drawings of 100 it reads -4900. An account without a row counts as 0.
        const double equity = [this] {
            for (const TrialRow &r : tb().rows)
                if (r.code == u"3000")
                    return r.debit - r.credit;
            return 0.0;
        }();
        // A lost answer, then the retry: one entry.
        const Answer first = post("/accounting/journal-entries", manualEntry(100, 100, "u-drawings"));
        const Answer again = post("/accounting/journal-entries", manualEntry(100, 100, "u-drawings"));
        QCOMPARE(first.status, 201);
        // 201 for the entry that was made, 200 for the repeat, and both answers name the same
        // entry.
        QCOMPARE(again.status, 200);
        QCOMPARE(again.json().at("id"), first.json().at("id"));
        double equityAfter = 0;
        for (const TrialRow &r : tb().rows)
            if (r.code == u"3000")
                equityAfter = r.debit - r.credit;
        // A repeat that posted again would show 200 here.
        QCOMPARE(roundTo(equityAfter - equity), 100.0);
        checkTheBooksHold();

        // It is listed, and its lines read.
        const QList<JournalSummary> entries = wait(books().journalEntries(kAllTime));
        QVERIFY(!entries.isEmpty());
        // Read by the id from the raw answer, which ties the client's records to the entry just
        // posted.
        const JournalDetail detail = wait(
            books().journalEntry(QString::fromStdString(std::string(first.json().at("id").as_string()))));
        QCOMPARE(detail.items.size(), 2);
        // The lines come back in the order they were sent, the debit first, with the account shown
        // as its code and name.
        QCOMPARE(detail.items.at(0).account, QStringLiteral("3000 Owner's Equity"));
        QCOMPARE(detail.items.at(0).debit, 100.0);
        QCOMPARE(m_service->get("/accounting/journal-entries/je-none", m_admin).status, 404);
    }

    // Cash lowers the cash account; on credit raises what is owed; each once.
    void expensesPostOnce()
    {
        // The balance is counted in the account's own sense: paying cash lowers 1100, while owing
        // more raises 2100 although that is a credit.
        const auto held = [this](const char *code) {
            const GeneralLedger ledger = wait(books().generalLedger(kAllTime, QString::fromLatin1(code)));
            return ledger.header.balance;
        };
        const double cash = held("1100");
        const double payable = held("2100");
        const double expenses = pl().expenseTotal;
        // Also the valid body that the refused cases further down are made from.
        const bj::object paid{{"date", "2026-03-05T10:00:00.000"},
                              {"accountCode", "6100"},
                              {"amount", 250},
                              {"method", "cash"},
                              {"unpaid", false},
                              {"description", "Rent"},
                              {"clientUuid", "u-rent"}};
        QCOMPARE(post("/accounting/expenses", paid).status, 201);
        QCOMPARE(post("/accounting/expenses", paid).status, 200);
        // Unpaid, so no method is given, and the date comes without a time; both are accepted.
        const bj::object owed{{"date", "2026-03-05"}, {"accountCode", "6300"}, {"amount", 40},
                              {"unpaid", true},       {"description", ""},     {"clientUuid", "u-fuel"}};
        QCOMPARE(post("/accounting/expenses", owed).status, 201);
        // 250 paid and 40 owed make 290 of expense, of which only the 250 touches cash. A retry
        // posted twice would show -500 here and 540 in the expense total.
        QCOMPARE(roundTo(held("1100") - cash), -250.0);
        QCOMPARE(roundTo(held("2100") - payable), 40.0);
        QCOMPARE(roundTo(pl().expenseTotal - expenses), 290.0);
        int bad = 0;
        // Each case changes one field of the valid rent expense, so the refusal can only come from
        // that field.
        for (const auto &[what, change] :
             std::initializer_list<std::pair<const char *, std::pair<const char *, bj::value>>>{
                 {"not an expense account", {"accountCode", "1100"}},
                 {"no amount", {"amount", 0}},
                 {"a third decimal", {"amount", 1.005}},
                 {"no way of paying", {"method", "barter"}}}) {
            bj::object body = paid;
            body[change.first] = change.second;
            // A new UUID for each case: under "u-rent" the service would take the body for a retry
            // of the rent.
            body["clientUuid"] = "u-bad-" + std::to_string(++bad);
            const Answer refused = post("/accounting/expenses", body);
            QVERIFY2(
                refused.status == 422,
                (std::string(what) + ": " + std::to_string(refused.status) + " " + refused.body).c_str());
        }
        const QList<Expense> listed = wait(books().expenses(kAllTime));
        // The manager's water bill from whoMayReadAndChange(), the rent and the fuel make three;
        // demo expenses may add to them. Running this slot alone leaves the water bill out.
        QVERIFY(listed.size() >= 3);
        checkTheBooksHold();
    }

    // Runs after the other posting tests, so the rebuild has sales, purchases, cash, manual
    // entries and expenses to go through.
    void rebuildKeepsTheLedger()
    {
        const TrialBalance before = tb();
        const QString once = wait(books().rebuild());
        const QString twice = wait(books().rebuild());
        QCOMPARE(once, twice);
        // toInt() gives 0 for text that is not a number, so this also checks that the answer is a
        // count.
        QVERIFY(once.toInt() > 0);
        const TrialBalance after = tb();
        QCOMPARE(after.totalDebit, before.totalDebit);
        // Equal totals could hide an account that was lost or added, so the number of rows is
        // compared too.
        QCOMPARE(after.rows.size(), before.rows.size());
        checkTheBooksHold();
    }

    void chartOfAccounts()
    {
        // The spaces around the code are trimmed before it is stored, and with no group sent the
        // group follows the type.
        const Answer made = post("/accounting/accounts",
                                 bj::object{{"code", " 6500 "}, {"name", " Repairs "}, {"type", "EXPENSE"}});
        QCOMPARE(made.status, 201);
        QCOMPARE(made.json().at("group"), bj::value("EXPENSE"));
        QCOMPARE(made.json().at("code"), bj::value("6500"));
        // Clashes with the trimmed code stored above.
        QCOMPARE(
            post("/accounting/accounts", bj::object{{"code", "6500"}, {"name", "Again"}, {"type", "EXPENSE"}})
                .status,
            422);
        QCOMPARE(
            post("/accounting/accounts", bj::object{{"code", "6600"}, {"name", "Odd"}, {"type", "OTHER"}})
                .status,
            422);
        const std::string id(made.json().at("id").as_string());
        // The account is addressed by its id, so its code can change as well as its name.
        QCOMPARE(m_service
                     ->send("PUT", "/accounting/accounts/" + id,
                            bj::object{{"code", "6510"}, {"name", "Repairs and parts"}, {"type", "EXPENSE"}},
                            m_admin)
                     .status,
                 200);
        // Read back through the client's records, where the account must now be found under its
        // new code.
        const QList<Account> accounts = wait(books().accounts());
        const std::optional<Account> changed = accountOfCode(accounts, QStringLiteral("6510"));
        QVERIFY(changed);
        QCOMPARE(changed->name, QStringLiteral("Repairs and parts"));
    }

    void cleanupTestCase()
    {
        // Requests still under way have to finish before the client they belong to is destroyed.
        QTRY_COMPARE(m_client->unfinished(), 0);
        // The engine's home refers to the client, so it goes first.
        m_local.reset();
        m_client.reset();
        // The service must also shut down in order, with exit code 0.
        QCOMPARE(m_service->stop(), 0);
    }
};

// The application object is made before the test and outlives it, because the client needs an
// event loop. The exit code is the number of failed tests.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestStandinAccounting test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_standin_accounting.moc"

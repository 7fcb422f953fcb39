// The kept reading against a fresh reading of the same store, in process, in
// three zones: after a mixed day and a half of sales at two branches (one
// near midnight, the night Berlin moves its clocks), a refund, an unfinished
// lay-by and a payment on it, a quotation, goods received in dollars and
// paid later, cash in, out and moved, a pay run and a payslip paid; after a
// product and a customer are renamed and a sale is cancelled; and after the
// stand-in starts again on the same file. The reports, the daily summary
// and the shift's reading read the same from both; the ledger posted as the
// documents were written is the ledger a rebuild posts; and the books count
// the unfinished lay-by as the reports do: sold, its rest owed.
#include "daily_summary.h"
#include "document_kinds.h"
#include "kept_reading.h"
#include "ledger_journal.h"
#include "ledger_reports.h"
#include "payroll_ledger.h"
#include "payroll_records.h"
#include "report_analytics.h"
#include "report_own.h"
#include "routes.h"
#include "shared_store.h"
#include "store_reader.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <map>
#include <memory>

using namespace tandivo::standin;
namespace bj = boost::json;

namespace {

const Caller kOwner{
    "user-1",
    bj::object{
        {"id", "user-1"}, {"name", "Akosua"}, {"role", "ADMIN"}, {"isOwner", true}, {"branchId", "br-1"}}};

// Berlin moves its clocks forward in the night from the 29th to the 30th.
const std::string kFirstDay = "2031-03-29";
const std::string kSecondDay = "2031-03-30";

std::string text(const bj::value &v)
{
    return tandivo::json::writeJson(v);
}

double number(const bj::object &o, const char *key)
{
    return o.at(key).to_number<double>();
}

// A local time of a day as UTC text, as a client sends it.
std::string localAt(const std::string &day, int hour, int minute)
{
    const QDateTime at(QDate::fromString(QString::fromStdString(day), Qt::ISODate), QTime(hour, minute));
    return at.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

bj::object line(const char *product, double quantity, double price)
{
    return bj::object{{"productId", product}, {"variantId", nullptr}, {"quantity", quantity},
                      {"unitPrice", price},   {"discountPct", 0},     {"taxRate", 15}};
}

bj::object cashEntry(const char *book, const char *type, double amount, const std::string &date, const char *uuid)
{
    return bj::object{{"bookId", book}, {"type", type},          {"amount", amount},  {"date", date},
                      {"mode", "cash"}, {"categoryId", nullptr}, {"clientUuid", uuid}};
}

// A report's period as the reports screen asks for it: whole local days.
ReportPeriodAsk period(const std::string &from, const std::string &to, const std::string &branch = {})
{
    ReportPeriodAsk ask;
    readReportAsk(from.empty() ? std::string() : from + "T00:00:00.000",
                  to.empty() ? std::string() : to + "T23:59:59.999", ask);
    ask.branchId = branch;
    return ask;
}

// The stand-in as main() keeps it: the store, its kept reading watching it.
struct Service
{
    explicit Service(const std::string &file) : store(file)
    {
        installLedgerWatch(file);
        store.watch(&kept);
        store.transaction([this](StandinStore &s) { kept.build(s); });
    }
    ~Service() { store.watch(nullptr); }
    SharedStore store;
    KeptReading kept;
};

} // namespace

class TestStandinKeptReading : public QObject
{
    Q_OBJECT

public:
    explicit TestStandinKeptReading(QString zone) : m_zone(std::move(zone)) {}

private:
    QString m_zone;
    QTemporaryDir m_dir;
    std::unique_ptr<Service> m_service;
    std::map<std::string, std::string> m_ids;
    std::string m_answersBeforeRestart;

    std::string file() const { return m_dir.filePath(QStringLiteral("standin.sqlite")).toStdString(); }

    template <typename F> auto write(F f) { return m_service->store.transaction(f); }

    // A document as a client sends it, recorded at `at` (UTC text; "" now).
    std::string take(const char *entity, const bj::object &body, const std::string &at)
    {
        return write([&](StandinStore &s) {
            const DocumentKind &kind = *servedKind(entity);
            const Received r = receiveDocument(s, kind, kOwner, body, "");
            std::string id(r.record.at("id").as_string());
            if (!at.empty()) {
                bj::object record = *s.record(kind.recordKind, id);
                record["createdAt"] = at;
                s.putRecord(kind.recordKind, record);
            }
            return id;
        });
    }

    void change(std::string_view kind, const std::string &id, const char *key, bj::value value)
    {
        write([&](StandinStore &s) {
            bj::object record = *s.record(kind, id);
            record[key] = std::move(value);
            s.putRecord(kind, record);
        });
    }

    std::vector<ReportPeriodAsk> asks() const
    {
        return {period(kFirstDay, kFirstDay),         period(kSecondDay, kSecondDay),
                period(kFirstDay, kSecondDay),        period({}, {}),
                period(kSecondDay, kSecondDay, "br-1"), period(kFirstDay, kSecondDay, "br-2")};
    }

    // Every answer the kept reading gives, as text into `all`; each the fresh reading's too.
    void compareAnswers(std::string &all)
    {
        StoreReader snapshot(file());
        const ReadingOf kept = [this](const ReadingAsk &a) { return m_service->kept.reading(a); };
        const ReadingOf fresh = freshReadingOf(snapshot);
        all.clear();
        const auto same = [&all](const char *what, const bj::value &keptAnswer, const bj::value &freshAnswer) {
            const std::string k = text(keptAnswer);
            const std::string f = text(freshAnswer);
            if (k != f)
                qWarning("%s\nkept:  %s\nfresh: %s", what, k.c_str(), f.c_str());
            QCOMPARE(k, f);
            all += k;
        };
        for (const ReportPeriodAsk &ask : asks()) {
            same("analytics", analyticsAnswer(snapshot, kept, ask), analyticsAnswer(snapshot, fresh, ask));
            same("invoices", invoicesAnswer(kept(readingFor(ask)), ask), invoicesAnswer(fresh(readingFor(ask)), ask));
            same("sales payments", salesPaymentsAnswer(kept(ownReportsReading()), ask),
                 salesPaymentsAnswer(fresh(ownReportsReading()), ask));
        }
        const QDate second = QDate::fromString(QString::fromStdString(kSecondDay), Qt::ISODate);
        same("receivables", receivablesAnswer(kept(ownReportsReading()), second),
             receivablesAnswer(fresh(ownReportsReading()), second));
        same("daily summary", dailySummaryAnswer(snapshot, kept, second), dailySummaryAnswer(snapshot, fresh, second));
        // The shift's and the cash book's readings: every kind, day by day.
        for (const std::string &day : {kFirstDay, kSecondDay}) {
            const ReadingAsk ask{.days = {day, day}};
            std::string k, f;
            const DocumentReading keptDay = kept(ask);
            const DocumentReading freshDay = fresh(ask);
            for (const DocumentEvent &e : keptDay.events())
                k += e.id + ":" + std::string(kindName(e.kind)) + ":" + std::to_string(e.total) + ":" +
                     std::to_string(e.due) + ":" + std::to_string(e.tenders.size()) + ":" + e.party.name + ";";
            for (const DocumentEvent &e : freshDay.events())
                f += e.id + ":" + std::string(kindName(e.kind)) + ":" + std::to_string(e.total) + ":" +
                     std::to_string(e.due) + ":" + std::to_string(e.tenders.size()) + ":" + e.party.name + ";";
            QCOMPARE(k, f);
        }
    }

    // Every entry of the journal by id, whatever order the store keeps them in.
    static std::string journalText(StandinStore &s)
    {
        std::map<std::string, std::string> byId;
        for (const bj::value &e : s.records(kJournalEntryKind))
            byId[std::string(e.at("id").as_string())] = text(e);
        std::string out;
        for (const auto &[id, entry] : byId)
            out += entry + "\n";
        return out;
    }

    std::string ledgerText(StandinStore &s)
    {
        const LedgerDays days{kFirstDay, kSecondDay};
        return text(profitAndLoss(s, days)) + text(balanceSheet(s, kSecondDay)) + text(trialBalance(s, days)) +
               text(trialBalance(s, {}));
    }

    // The ledger posted as the documents came equals a rebuild's, entry for entry.
    void compareLedger()
    {
        std::string posted, statements;
        write([&](StandinStore &s) {
            posted = journalText(s);
            statements = ledgerText(s);
        });
        std::string rebuilt, rebuiltStatements;
        write([&](StandinStore &s) {
            rebuildLedger(s);
            rebuilt = journalText(s);
            rebuiltStatements = ledgerText(s);
        });
        QCOMPARE(posted, rebuilt);
        QCOMPARE(statements, rebuiltStatements);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<Service>(file());
        write([](StandinStore &s) {
            s.putSettings(bj::object{{"currency", "GHS"}});
            s.putRecord("branch", bj::object{{"id", "br-1"}, {"name", "Main"}});
            s.putRecord("branch", bj::object{{"id", "br-2"}, {"name", "Market"}});
            s.putRecord("product", bj::object{{"id", "prod-rice"},
                                              {"sku", "RICE-5"},
                                              {"name", "Rice 5kg"},
                                              {"basePrice", 10},
                                              {"costPrice", 4},
                                              {"category", bj::object{{"id", "cat-1"}, {"name", "Food"}}}});
            s.putRecord("product", bj::object{{"id", "prod-oil"},
                                              {"sku", "OIL-1"},
                                              {"name", "Palm oil"},
                                              {"basePrice", 30},
                                              {"costPrice", 0}});
            s.putRecord("customer", bj::object{{"id", "cust-1"}, {"name", "Ama Owusu"}});
            s.putRecord("customer", bj::object{{"id", "cust-2"}, {"name", "Kofi Mensah"}});
            s.putRecord("supplier", bj::object{{"id", "sup-1"}, {"name", "Kasapreko"}});
            for (const char *book : {"book-till", "book-bank"})
                s.putRecord("cash_book", bj::object{{"id", book},
                                                    {"name", book},
                                                    {"currency", "GHS"},
                                                    {"openingBalance", 100},
                                                    {"archived", false}});
        });
    }

    void aMixedDayReadsTheSame()
    {
        // 23.00 paid 15 in cash and 8 by card, half an hour before the first day ends.
        m_ids["sale"] = take("sales_order",
                             bj::object{{"type", "INVOICE"},
                                        {"branchId", "br-1"},
                                        {"customerId", "cust-1"},
                                        {"splits", bj::array{bj::object{{"method", "cash"}, {"amount", 15}},
                                                             bj::object{{"method", "card"}, {"amount", 8}}}},
                                        {"lines", bj::array{line("prod-rice", 2, 10)}},
                                        {"amountPaid", 23},
                                        {"shiftId", "shift-1"},
                                        {"clientUuid", "u-sale"}},
                             localAt(kFirstDay, 23, 30));
        take("sales_order",
             bj::object{{"type", "REFUND"},
                        {"refundOfId", m_ids["sale"]},
                        {"branchId", "br-1"},
                        {"customerId", "cust-1"},
                        {"method", "cash"},
                        {"lines", bj::array{line("prod-rice", 1, 10)}},
                        {"clientUuid", "u-refund"}},
             localAt(kSecondDay, 0, 30));
        // On credit at the other branch; a cost unknown when sold.
        m_ids["credit"] = take("sales_order",
                               bj::object{{"type", "INVOICE"},
                                          {"branchId", "br-2"},
                                          {"customerId", "cust-2"},
                                          {"lines", bj::array{line("prod-oil", 2, 30)}},
                                          {"amountPaid", 0},
                                          {"clientUuid", "u-credit"}},
                               localAt(kSecondDay, 9, 0));
        // An unfinished lay-by: 34.50, 10 down, 5 paid later.
        m_ids["layby"] = take("sales_order",
                              bj::object{{"type", "LAYBY"},
                                         {"branchId", "br-1"},
                                         {"customerId", "cust-1"},
                                         {"method", "cash"},
                                         {"lines", bj::array{line("prod-rice", 3, 10)}},
                                         {"amountPaid", 10},
                                         {"clientUuid", "u-layby"}},
                              localAt(kSecondDay, 10, 0));
        take("payment",
             bj::object{{"salesOrderId", m_ids["layby"]}, {"amount", 5}, {"method", "card"}, {"clientUuid", "u-pay"}},
             localAt(kSecondDay, 12, 0));
        take("sales_order",
             bj::object{{"type", "QUOTATION"},
                        {"branchId", "br-1"},
                        {"customerId", "cust-2"},
                        {"lines", bj::array{line("prod-oil", 1, 30)}},
                        {"amountPaid", 0},
                        {"clientUuid", "u-quote"}},
             localAt(kSecondDay, 11, 0));
        const std::string receipt = take(
            "purchase_receive",
            bj::object{{"branchId", "br-1"},
                       {"supplierId", "sup-1"},
                       {"amountPaid", 10},
                       {"currency", "USD"},
                       {"fxRate", 12},
                       {"lines", bj::array{bj::object{{"productId", "prod-rice"}, {"quantity", 5}, {"unitCost", 3}}}},
                       {"clientUuid", "u-receipt"}},
            localAt(kSecondDay, 8, 0));
        take("supplier_payment",
             bj::object{{"supplierId", "sup-1"},
                        {"purchaseId", receipt},
                        {"amount", 5},
                        {"method", "bank"},
                        {"clientUuid", "u-spay"}},
             localAt(kSecondDay, 21, 30));
        take("cash_entry", cashEntry("book-till", "IN", 50, kSecondDay, "u-in"), "");
        take("cash_entry", cashEntry("book-till", "OUT", 20, localAt(kSecondDay, 23, 59), "u-out"), "");
        bj::object move = cashEntry("book-till", "TRANSFER", 30, localAt(kFirstDay, 12, 0), "u-move");
        move["transferBookId"] = "book-bank";
        take("cash_entry", move, "");
        // A month's pay run, one payslip paid.
        write([](StandinStore &s) {
            const bj::object employee{{"id", "emp-1"},        {"name", "Efua Mensah"}, {"basicSalary", 2500},
                                      {"active", true},       {"bankAccount", ""},     {"hireDate", "2030-01-01"}};
            s.putRecord(kEmployeeKind, employee);
            bj::object slip = payslipFor(employee, "2031-03", nowSeconds());
            slip["runId"] = "run-1";
            s.putRecord(kPayslipKind, slip);
            postPayRunToLedger(s, bj::object{{"id", "run-1"}, {"period", "2031-03"}, {"createdAt", localAt(kSecondDay, 17, 0)}},
                               bj::array{slip});
            slip["status"] = "PAID";
            slip["paidAt"] = localAt(kSecondDay, 18, 0);
            s.putRecord(kPayslipKind, slip);
            postPayslipPaymentToLedger(s, slip);
        });
        std::string answers;
        compareAnswers(answers);
        compareLedger();
    }

    // What the events read from other records moves with them.
    void changesReadTheSame()
    {
        change("product", "prod-rice", "name", bj::value("Rice 5 kg bag"));
        change("customer", "cust-1", "name", bj::value("Ama Owusu-Ansah"));
        change("product", "prod-oil", "costPrice", bj::value(18));
        change("sales_order", m_ids["credit"], "status", bj::value("CANCELLED"));
        std::string answers;
        compareAnswers(answers);
        compareLedger();
    }

    // The books and the reports count the unfinished lay-by the same way: the
    // period's net sales, and what customers owe.
    void theBooksAgreeWithTheReports()
    {
        const ReportPeriodAsk days = period(kFirstDay, kSecondDay);
        StoreReader snapshot(file());
        const bj::object analytics =
            analyticsAnswer(snapshot, [this](const ReadingAsk &a) { return m_service->kept.reading(a); }, days);
        const auto account = [](const bj::object &statement, const char *section, const char *code) {
            for (const bj::value &row : statement.at(section).as_array())
                if (row.at("code").as_string() == code)
                    return number(row.as_object(), "amount");
            return 0.0;
        };
        write([&](StandinStore &s) {
            const bj::object pl = profitAndLoss(s, {kFirstDay, kSecondDay});
            const bj::object bs = balanceSheet(s, kSecondDay);
            QCOMPARE(account(pl, "income", "4000"), number(analytics.at("sales").as_object(), "untaxedRevenue"));
            QCOMPARE(account(pl, "expense", "5000"), number(analytics.at("sales").as_object(), "cogs"));
            QCOMPARE(account(bs, "assets", "1300"), number(analytics.at("debtors").as_object(), "total"));
        });
        // The lay-by's rest: 34.50 less 10 down and 5 paid.
        QCOMPARE(number(analytics.at("debtors").as_object(), "total"), 19.5);
    }

    // A start reads the same store the same way.
    void aRestartReadsTheSame()
    {
        compareAnswers(m_answersBeforeRestart);
        m_service.reset();
        m_service = std::make_unique<Service>(file());
        std::string after;
        compareAnswers(after);
        QCOMPARE(after, m_answersBeforeRestart);
        compareLedger();
    }

    void cleanupTestCase() { m_service.reset(); }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    for (const char *zone : {"Africa/Accra", "Europe/Berlin", "Asia/Tokyo"}) {
        qputenv("TZ", zone);
        tzset();
        qInfo("time zone %s", zone);
        TestStandinKeptReading test{QString::fromLatin1(zone)};
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}

#include "tst_standin_kept_reading.moc"

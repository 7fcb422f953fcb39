// The stand-in's report figures over a small month of documents recorded
// through its own document kinds (two cashiers, two branches, a customer, a
// lay-by part paid, a refund, a quotation, a sale in dollars, goods received
// part paid and a payment to their supplier): the sections of the analytics
// answer, checked by hand, and the invoices of "/reports/invoices"
// whose amounts add up to the section's revenue for every location, in a
// zone without summer time and in one with it. The period's first and
// last moments are the local times the client sends.
#include "document_kinds.h"
#include "report_analytics.h"
#include "report_money.h"
#include "report_own.h"
#include "report_sales.h"
#include "routes.h"
#include "standin_store.h"
#include "store_reader.h"

#include "core/json_convert.h"
#include "core/json_writer.h"

#include "zone_runs.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tandivo::standin;
namespace bj = boost::json;

namespace {

// Both cashiers have the role ADMIN and the home branch br-1. A document says for itself where it
// was made, which is how Kofi's lay-by lands in br-2.
Caller cashier(const char *id, const char *name)
{
    return {id, bj::object{{"id", id}, {"name", name}, {"role", "ADMIN"}, {"branchId", "br-1"}}};
}

// The price is before tax, and the 15% is added to it: 3 at 4 is 12.00 net and 13.80 with tax.
bj::object line(const char *productId, double quantity, double price)
{
    return bj::object{{"productId", productId}, {"variantId", nullptr}, {"quantity", quantity},
                      {"unitPrice", price},     {"discountPct", 0},     {"taxRate", 15}};
}

double number(const bj::object &o, std::string_view key)
{
    return tandivo::json::numberOr(o, key, 0);
}

// A value as compact text with numbers written shortest ("23", "13.8"), whatever their JSON kind.
QString flat(const bj::value &v)
{
    // The kind does not matter, so 23 and 23.0 both give "23". Twelve significant digits also hide
    // the tiny errors that sums of binary fractions leave.
    if (v.is_number())
        return QString::number(tandivo::json::numberOrAt(&v, 0), 'g', 12);
    if (v.is_array()) {
        QStringList items;
        for (const bj::value &e : v.get_array())
            items << flat(e);
        return u'[' + items.join(u',') + u']';
    }
    // Members are written in the order the object holds them, so an expected text fixes the order
    // of the keys as well as their values.
    if (v.is_object()) {
        QStringList members;
        for (const bj::key_value_pair &kv : v.get_object())
            members << u'"' + tandivo::json::toQString(kv.key()) + QStringLiteral("\":") + flat(kv.value());
        return u'{' + members.join(u',') + u'}';
    }
    // Text, booleans and null are left to the JSON writer, so text keeps its quotes: a name comes
    // out as "Ama Owusu" with the quotes included.
    return tandivo::json::toJsonText(v);
}

} // namespace

// initTestCase() records all the documents, and the tests then read them in two ways: reading()
// goes through m_store, analytics() through a StoreReader on the same file. One test,
// thingsThatCannotBeTrue(), adds a stock item, so the tests that look at stock must stay before
// it.
class TestStandinReports : public QObject
{
    Q_OBJECT

public:
    // Takes the argument without using it; runInEachZone() creates and runs the class.
    explicit TestStandinReports(QString) {}

private:
    // Must stay above m_store: members are destroyed in reverse order, so the store closes before
    // its directory goes.
    QTemporaryDir m_dir;
    std::unique_ptr<StandinStore> m_store;

    // Receives one document in its own transaction and returns the id of the resulting record. The
    // entity names what is sent, which may differ from the kind the record is kept under:
    // "purchase_receive" leaves a "purchase".
    std::string take(const Caller &who, const bj::object &body, const char *entity = "sales_order")
    {
        m_store->begin();
        const Received r = receiveDocument(*m_store, *servedKind(entity), who, body, "");
        m_store->commit();
        return std::string(r.record.at("id").as_string());
    }
    // As if it had been recorded at local time `at`.
    void recordedAt(const std::string &id, QDateTime at, std::string_view kind = "sales_order")
    {
        // The record must exist under the given kind, as the result is dereferenced unchecked. It
        // is read whole, gets a new createdAt in UTC, and is put back with the rest unchanged.
        bj::object record = *m_store->record(kind, id);
        record["createdAt"] = at.toUTC().toString(Qt::ISODateWithMs).toStdString();
        m_store->putRecord(kind, record);
    }
    bj::object analytics(const ReportPeriodAsk &a)
    {
        StoreReader snapshot(m_dir.filePath(QStringLiteral("standin.sqlite")).toStdString());
        return analyticsAnswer(snapshot, a);
    }
    // Builds the period from local times as a client would send them. An empty branch stands for
    // all locations.
    ReportPeriodAsk ask(const char *from, const char *to, const char *branch = "")
    {
        ReportPeriodAsk a;
        // A true result means the times could not be read. That can only be a slip in the test
        // itself, so the run is aborted.
        if (readReportAsk(from, to, a))
            qFatal("unreadable period");
        a.branchId = branch;
        return a;
    }
    // Reads the documents this ask calls for. The section functions take the ask again, so the
    // same one must be passed to both.
    DocumentReading reading(const ReportPeriodAsk &a) { return readDocuments(*m_store, readingFor(a)); }

private Q_SLOTS:
    void initTestCase()
    {
        m_store =
            std::make_unique<StandinStore>(m_dir.filePath(QStringLiteral("standin.sqlite")).toStdString());
        m_store->putSettings(bj::object{{"currency", "GHS"}});
        m_store->putRecord("branch", bj::object{{"id", "br-1"}, {"name", "Main"}});
        m_store->putRecord("branch", bj::object{{"id", "br-2"}, {"name", "Harbour"}});
        m_store->putRecord("pricing_category", bj::object{{"id", "tier-w"}, {"name", "Wholesale"}});
        m_store->putRecord("supplier", bj::object{{"id", "sup-1"}, {"name", "Kasapreko"}});
        // The wholesale price of 8 shows up in theStock() under "tiers". With 7 left at the end,
        // the minimum of 8 puts rice on the reorder list.
        m_store->putRecord(
            "product", bj::object{{"id", "p-rice"},
                                  {"sku", "RICE"},
                                  {"name", "Rice 5kg"},
                                  {"basePrice", 10},
                                  {"costPrice", 6},
                                  {"minLevel", 8},
                                  {"reorderQty", 20},
                                  {"priceListItems", bj::array{bj::object{{"pricingCategoryId", "tier-w"},
                                                                          {"price", 8},
                                                                          {"minQty", 1}}}},
                                  {"category", bj::object{{"id", "c1"}, {"name", "Food"}}}});
        // Has no category, which is what the "Uncategorised" row in the sales section comes from,
        // and no minimum level either.
        m_store->putRecord(
            "product",
            bj::object{
                {"id", "p-soap"}, {"sku", "SOAP"}, {"name", "Soap"}, {"basePrice", 4}, {"costPrice", 1}});
        m_store->putRecord("customer", bj::object{{"id", "cust-1"}, {"name", "Ama Owusu"}});
        const Caller ama = cashier("u-ama", "Ama");
        const Caller kofi = cashier("u-kofi", "Kofi");
        // 10 rice at 6 = 60.00 into the first branch, 20 paid on delivery; 15 paid by cheque later.
        const std::string receipt = take(
            ama,
            bj::object{{"branchId", "br-1"},
                       {"supplierId", "sup-1"},
                       {"amountPaid", 20},
                       {"lines", bj::array{bj::object{{"productId", "p-rice"}, {"quantity", 10}, {"unitCost", 6}}}},
                       {"clientUuid", "r1"}},
            "purchase_receive");
        // The receipt is kept as a "purchase", so that kind has to be named here; the default
        // would look among the sales orders.
        recordedAt(receipt, QDateTime(QDate(2024, 3, 4), QTime(8, 0)), "purchase");
        // Needs the receipt's id, so it comes after it. Together with the 20 on delivery it brings
        // what the supplier was paid to 35 of 60.
        const std::string paid = take(ama,
                                      bj::object{{"supplierId", "sup-1"},
                                                 {"purchaseId", receipt},
                                                 {"amount", 15},
                                                 {"method", "cheque"},
                                                 {"clientUuid", "r2"}},
                                      "supplier_payment");
        recordedAt(paid, QDateTime(QDate(2024, 3, 8), QTime(8, 0)), "supplier_payment");
        // 2 rice at 10 + 15% = 23.00, paid in cash.
        const std::string sale = take(ama, bj::object{{"type", "INVOICE"},
                                                      {"branchId", "br-1"},
                                                      {"customerId", "cust-1"},
                                                      {"lines", bj::array{line("p-rice", 2, 10)}},
                                                      {"amountPaid", 23},
                                                      {"method", "cash"},
                                                      {"clientUuid", "s1"}});
        // The first of the documents dated inside the month that theMonthsSales() asks for, which
        // runs from 1 March to 10:00 on 15 March.
        recordedAt(sale, QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        // A lay-by of 3 soap at 4 + 15% = 13.80, 5 paid.
        const std::string layby = take(kofi, bj::object{{"type", "LAYBY"},
                                                        {"branchId", "br-2"},
                                                        {"lines", bj::array{line("p-soap", 3, 4)}},
                                                        {"amountPaid", 5},
                                                        {"method", "mobile_money"},
                                                        {"clientUuid", "s2"}});
        // The one sale of the second branch. It names no customer, so the 8.80 still to pay counts
        // under the walk-in customer.
        recordedAt(layby, QDateTime(QDate(2024, 3, 10), QTime(15, 30)));
        // One rice back: 11.50.
        const std::string refund = take(ama, bj::object{{"type", "REFUND"},
                                                        {"refundOfId", sale},
                                                        {"branchId", "br-1"},
                                                        {"customerId", "cust-1"},
                                                        {"method", "cash"},
                                                        {"lines", bj::array{line("p-rice", 1, 10)}},
                                                        {"clientUuid", "s3"}});
        recordedAt(refund, QDateTime(QDate(2024, 3, 12), QTime(11, 0)));
        // An offer, not a sale: its 115.00 may appear under its own type but must not reach
        // revenue, orders or stock.
        const std::string quote = take(kofi, bj::object{{"type", "QUOTATION"},
                                                        {"branchId", "br-1"},
                                                        {"lines", bj::array{line("p-rice", 10, 10)}},
                                                        {"clientUuid", "s4"}});
        recordedAt(quote, QDateTime(QDate(2024, 3, 12), QTime(12, 0)));
        // In dollars at 12: 1 rice at 1 + 15% = 1.15 dollars, 13.80 in cedis; nothing paid yet.
        const std::string dollars = take(kofi, bj::object{{"type", "INVOICE"},
                                                          {"branchId", "br-1"},
                                                          {"currency", "USD"},
                                                          {"fxRate", 12},
                                                          {"lines", bj::array{line("p-rice", 1, 1)}},
                                                          {"amountPaid", 0},
                                                          {"clientUuid", "s5"}});
        // One second before the month's end at 10:00:00, so it still counts.
        recordedAt(dollars, QDateTime(QDate(2024, 3, 15), QTime(9, 59, 59)));
        // After the period's end.
        const std::string later = take(ama, bj::object{{"type", "INVOICE"},
                                                       {"branchId", "br-1"},
                                                       {"lines", bj::array{line("p-rice", 1, 10)}},
                                                       {"amountPaid", 11.5},
                                                       {"clientUuid", "s6"}});
        // One second after the end. It stays out of the month, yet it has left the shelf, so the
        // stock counted in theStock() is one lower for it.
        recordedAt(later, QDateTime(QDate(2024, 3, 15), QTime(10, 0, 1)));
    }

    void theMonthsSales()
    {
        const ReportPeriodAsk month = ask("2024-03-01T00:00:00.000", "2024-03-15T10:00:00.000");
        const bj::object s = salesSection(reading(month), month);
        // 23 + 13.80 + 13.80 - 11.50
        QCOMPARE(number(s, "totalRevenue"), 39.1);
        QCOMPARE(number(s, "untaxedRevenue"), 34.0); // 20 + 12 + 12 - 10
        QCOMPARE(number(s, "cogs"), 15.0);           // 12 + 3 + 6 - 6
        QCOMPARE(number(s, "grossProfit"), 19.0);
        // 19.00 of 34.00 net is 55.88%, rounded to one decimal.
        QCOMPARE(number(s, "margin"), 55.9);
        // The two invoices and the lay-by. The refund and the quotation are not orders.
        QCOMPARE(number(s, "orderCount"), 3.0);
        QCOMPARE(number(s, "outstanding"), 22.6);    // 8.80 + 13.80
        QCOMPARE(number(s, "totalCollected"), 16.5); // 23 + 5 - 11.50
        // One entry for each local day that had sales or refunds; days with neither are left out,
        // and a day with just a refund goes below zero.
        QCOMPARE(
            flat(s.at("series")),
            QStringLiteral(R"([{"date":"2024-03-05","revenue":23},{"date":"2024-03-10","revenue":13.8},)"
                           R"({"date":"2024-03-12","revenue":-11.5},{"date":"2024-03-15","revenue":13.8}])"));
        // Rice sells 2, gets 1 back and sells 1 in dollars: quantity 2, revenue 23 - 11.50 + 13.80
        // = 25.30, profit 8 - 4 + 6 = 10. Revenue includes tax and profit does not.
        QCOMPARE(flat(s.at("topProducts")),
                 QStringLiteral(R"([{"name":"Rice 5kg","qty":2,"revenue":25.3,"profit":10},)"
                                R"({"name":"Soap","qty":3,"revenue":13.8,"profit":9}])"));
        QCOMPARE(flat(s.at("byCategory")),
                 QStringLiteral(R"([{"name":"Food","qty":2,"revenue":25.3,"profit":10},)"
                                R"({"name":"Uncategorised","qty":3,"revenue":13.8,"profit":9}])"));
        // A refund comes off the figures of the cashier who recorded it: Ama has 23 - 11.50 =
        // 11.50 and a profit of 8 - 4 = 4, but still one order.
        QCOMPARE(flat(s.at("bySalesperson")),
                 QStringLiteral(R"([{"name":"Kofi","orders":2,"revenue":27.6,"profit":15},)"
                                R"({"name":"Ama","orders":1,"revenue":11.5,"profit":4}])"));
        // Here a refund's total is positive, since its type already says which way the money went.
        // These totals are therefore not meant to be added up to the revenue.
        QCOMPARE(
            flat(s.at("byType")),
            QStringLiteral(
                R"([{"type":"INVOICE","count":2,"total":36.8},{"type":"LAYBY","count":1,"total":13.8},)"
                R"({"type":"REFUND","count":1,"total":11.5},{"type":"QUOTATION","count":1,"total":115}])"));
    }

    // Moving the end to 10:00:01 takes in the last sale, recorded at exactly that moment, so the
    // end belongs to the period: 39.10 + 11.50 = 50.60. A branch nobody knows gives zero, not an
    // error.
    void revenueIsTheInvoicesTotal_data()
    {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("to");
        QTest::addColumn<double>("revenue");
        QTest::newRow("all locations") << ""
                                       << "2024-03-15T10:00:00.000" << 39.1;
        QTest::newRow("the first branch") << "br-1"
                                          << "2024-03-15T10:00:00.000" << 25.3;
        QTest::newRow("the second branch") << "br-2"
                                           << "2024-03-15T10:00:00.000" << 13.8;
        QTest::newRow("to the second after") << ""
                                             << "2024-03-15T10:00:01.000" << 50.6;
        QTest::newRow("a branch with nothing") << "br-9"
                                               << "2024-03-15T10:00:00.000" << 0.0;
    }
    void revenueIsTheInvoicesTotal()
    {
        QFETCH(QString, branch);
        QFETCH(QString, to);
        QFETCH(double, revenue);
        const ReportPeriodAsk a = ask("2024-03-01T00:00:00.000", qPrintable(to), qPrintable(branch));
        // One reading serves both answers, so a difference between them can only come from how
        // they add up.
        const DocumentReading r = reading(a);
        QCOMPARE(number(salesSection(r, a), "totalRevenue"), revenue);
        const bj::object invoices = invoicesAnswer(r, a);
        // Refunds carry a negative amount in the list, so a plain sum works. QCOMPARE allows for
        // rounding between doubles, which sums such as 23 + 13.80 - 11.50 need.
        double sum = 0;
        for (const bj::value &i : invoices.at("invoices").as_array())
            sum += number(i.as_object(), "amount");
        QCOMPARE(sum, revenue);
        QCOMPARE(number(invoices.at("totals").as_object(), "amount"), revenue);
    }

    void theInvoices()
    {
        // Not const, because the filters further down are set on this same ask one after another.
        ReportPeriodAsk a = ask("2024-03-01T00:00:00.000", "2024-03-15T10:00:00.000");
        bj::object answer = invoicesAnswer(reading(a), a);
        QStringList rows;
        for (const bj::value &v : answer.at("invoices").as_array()) {
            const bj::object &i = v.as_object();
            // The four texts go into one arg() call so that a % inside a value cannot be taken for
            // a later placeholder. The numbers then fill the places left.
            rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                        .arg(tandivo::json::textOr(i, "type", {}), tandivo::json::textOr(i, "date", {}),
                             tandivo::json::textOr(i, "cashier", {}), tandivo::json::textOr(i, "method", {}))
                        .arg(number(i, "amount"))
                        .arg(number(i, "paid"))
                        .arg(number(i, "due"));
        }
        // Ordered by time, with local times. The quotation is missing because it has to be asked
        // for by type. The dollar sale has no payment method, which leaves two spaces after
        // "Kofi".
        QCOMPARE(rows, (QStringList{"INVOICE 2024-03-05T09:00:00 Ama cash 23 23 0",
                                    "LAYBY 2024-03-10T15:30:00 Kofi mobile_money 13.8 5 8.8",
                                    "REFUND 2024-03-12T11:00:00 Ama cash -11.5 -11.5 0",
                                    "INVOICE 2024-03-15T09:59:59 Kofi  13.8 0 13.8"}));
        // A reference into answer, so it must not be used after answer is assigned again below.
        // The refund is third in the list.
        const bj::object &refundLine =
            answer.at("invoices").as_array()[2].at("lines").as_array()[0].as_object();
        QCOMPARE(flat(refundLine),
                 QStringLiteral(
                     R"({"sku":"RICE","details":"Rice 5kg","qty":-1,"amount":-11.5,"cost":-6,"margin":-4})"));
        // Paid is 23 + 5 - 11.50 = 16.50, tax is 39.10 - 34.00 = 5.10, and the margin is the gross
        // profit of the sales section.
        QCOMPARE(flat(answer.at("totals")),
                 QStringLiteral(
                     R"({"count":4,"amount":39.1,"paid":16.5,"due":22.6,"tax":5.1,"cost":15,"margin":19})"));

        // By customer, by cashier, by type.
        a.customerId = "cust-1";
        // Her sale and her refund.
        QCOMPARE(invoicesAnswer(reading(a), a).at("invoices").as_array().size(), size_t(2));
        // Cleared before the next filter is set, so that each check narrows the list by one thing
        // alone.
        a.customerId.clear();
        a.cashierId = "u-kofi";
        // The lay-by and the dollar sale at 13.80 apiece; his quotation is not counted.
        QCOMPARE(number(invoicesAnswer(reading(a), a).at("totals").as_object(), "amount"), 27.6);
        a.cashierId.clear();
        // Naming a type is what brings quotations into the list. Nothing can have been paid on
        // one, so its paid total is zero.
        a.types = {"QUOTATION"};
        answer = invoicesAnswer(reading(a), a);
        QCOMPARE(answer.at("invoices").as_array().size(), size_t(1));
        QCOMPARE(number(answer.at("totals").as_object(), "paid"), 0.0);
    }

    // Money in and out, and what is owed, as the sales above and the receipt left them.
    void theMonthsMoney()
    {
        const bj::object a = analytics(ask("2024-03-01T00:00:00.000", "2024-03-15T10:00:00.000"));
        // The sale's 23 in cash and the lay-by's 5; the refund is money back, not a payment.
        QCOMPARE(flat(a.at("payments").at("byMethod")),
                 QStringLiteral(R"([{"method":"cash","amount":23},{"method":"mobile_money","amount":5}])"));
        // More than the 16.50 collected in the sales section, by exactly the 11.50 refunded, which
        // is not set against the payments here.
        QCOMPARE(number(a.at("payments").as_object(), "total"), 28.0);
        // The order number is given out when the sale is recorded, so the expected text borrows it
        // from the answer; the rest of the entry is spelled out. The client is empty because the
        // lay-by names no customer.
        QCOMPARE(flat(a.at("payments").at("detail").as_array()[1]),
                 QStringLiteral(R"({"date":"2024-03-10T15:30:00","method":"mobile_money","orderNo":)") +
                     flat(a.at("payments").at("detail").as_array()[1].at("orderNo")) +
                     QStringLiteral(R"(,"client":"","source":"Sale","amount":5})"));

        const bj::object &p = a.at("purchases").as_object();
        QCOMPARE(number(p, "totalCost"), 60.0);
        QCOMPARE(number(p, "totalUnits"), 10.0);
        QCOMPARE(number(p, "paymentsTotal"), 35.0); // 20 on delivery, 15 by cheque
        // The balance is 60 - 35 = 25.
        QCOMPARE(flat(p.at("supplierStatements")),
                 QStringLiteral(R"([{"name":"Kasapreko","purchased":60,"paid":35,"balance":25}])"));
        // The receipt did not say how its 20 were paid, so they stand under an empty method.
        QCOMPARE(flat(p.at("paymentsByMethod")),
                 QStringLiteral(R"([{"method":"","amount":20},{"method":"cheque","amount":15}])"));
        QCOMPARE(flat(p.at("topProducts")), QStringLiteral(R"([{"name":"Rice 5kg","qty":10,"cost":60}])"));
        QCOMPARE(flat(p.at("series")), QStringLiteral(R"([{"date":"2024-03-04","cost":60}])"));

        // The dollar sale's 13.80 and the lay-by's 8.80 are owed by nobody named.
        QCOMPARE(flat(a.at("debtors")),
                 QStringLiteral(R"({"total":22.6,"customers":[{"name":"Walk-in customer","balance":22.6}]})"));

        // Before the goods came: no purchases, but the supplier is still owed for them.
        const bj::object before = analytics(ask("2024-03-01T00:00:00.000", "2024-03-03T00:00:00.000"));
        // Purchases and payments follow the period, which ends the day before the goods arrived.
        // The balance does not: it remains 60 - 35 = 25.
        QCOMPARE(number(before.at("purchases").as_object(), "totalCost"), 0.0);
        QCOMPARE(flat(before.at("purchases").at("supplierStatements")),
                 QStringLiteral(R"([{"name":"Kasapreko","purchased":0,"paid":0,"balance":25}])"));
    }

    // What the shelves hold now, valued at cost and at the tiers, and how it sold.
    void theStock()
    {
        const bj::object a = analytics(ask("2024-03-01T00:00:00.000", "2024-03-15T10:00:00.000"));
        const bj::object &s = a.at("stock").as_object();
        // 10 received, 2 sold, 1 back, 1 sold in dollars, 1 after the period; the lay-by's soap never left.
        QCOMPARE(flat(s.at("stockDetail")),
                 QStringLiteral(R"([{"sku":"RICE","name":"Rice 5kg","category":"Food","qty":7,"cost":6,"retail":10,)"
                                R"("tiers":{"Wholesale":8},"valueCost":42}])"));
        QCOMPARE(number(s, "totalCost"), 42.0);
        QCOMPARE(number(s, "totalUnits"), 7.0);
        QCOMPARE(flat(s.at("byCategory")), QStringLiteral(R"([{"name":"Food","units":7,"cost":42}])"));
        // Listed because 7 on hand is below the minimum of 8. The 28 equals that minimum plus the
        // reorder quantity of 20.
        QCOMPARE(flat(s.at("reorder")),
                 QStringLiteral(R"([{"name":"Rice 5kg","branch":"Main","qty":7,"reorder":28}])"));
        // The margin is the share of the retail price before tax: (10 - 6) / 10 = 40%.
        QCOMPARE(flat(s.at("sellingPrices")),
                 QStringLiteral(R"([{"name":"Rice 5kg","cost":6,"retail":10,"margin":40}])"));
        // In the period: 2 + 1 in dollars - 1 back; 25.30 with tax, 22 net at a cost of 12.
        QCOMPARE(flat(s.at("stockPerformance")),
                 QStringLiteral(R"([{"sku":"RICE","name":"Rice 5kg","lastSold":"2024-03-15","onHand":7,"unitCost":6,)"
                                R"("amountSold":25.3,"qtySold":2,"profit":10,"profitPct":45.5}])"));
        // The second branch holds nothing.
        const bj::object harbour =
            analytics(ask("2024-03-01T00:00:00.000", "2024-03-15T10:00:00.000", "br-2")).at("stock").as_object();
        // The lay-by was made here but took nothing off the shelf, so the branch has neither a
        // quantity below zero nor any row.
        QCOMPARE(number(harbour, "totalCost"), 0.0);
        QCOMPARE(harbour.at("stockDetail").as_array().size(), size_t(0));
        QCOMPARE(flat(s.at("tierNames")), QStringLiteral(R"(["Wholesale"])"));
    }

    // The payments customers made, by customer and staff; who owes for how long, as the debtors say.
    void paymentsAndWhoOwes()
    {
        ReportPeriodAsk month = ask("2024-03-01T00:00:00.000", "2024-03-15T10:00:00.000");
        // One wide reading used for several questions: the payments answer narrows it by the ask,
        // the ageing answer by its date.
        const DocumentReading all = readDocuments(*m_store, ownReportsReading());
        bj::object paid = salesPaymentsAnswer(all, month);
        QCOMPARE(flat(paid.at("totals")), QStringLiteral(R"({"count":2,"amount":28})"));
        QCOMPARE(flat(paid.at("byMethod")),
                 QStringLiteral(R"([{"method":"cash","amount":23},{"method":"mobile_money","amount":5}])"));
        // A reference into paid, so its last use must come before paid is assigned again further
        // down.
        const bj::object &first = paid.at("payments").as_array()[0].as_object();
        QCOMPARE(flat(first.at("customer")), QStringLiteral(R"("Ama Owusu")"));
        QCOMPARE(flat(first.at("staff")), QStringLiteral(R"("Ama")"));
        QCOMPARE(flat(first.at("source")), QStringLiteral(R"("Sale")"));
        QCOMPARE(flat(first.at("invoices").as_array()[0].at("amount")), QStringLiteral("23"));
        month.customerId = "cust-1";
        // Her one payment of 23; the refund in her name is not listed as a payment.
        QCOMPARE(salesPaymentsAnswer(all, month).at("payments").as_array().size(), size_t(1));
        month.customerId.clear();
        month.cashierId = "u-kofi";
        paid = salesPaymentsAnswer(all, month);
        // Just the 5 on the lay-by. Nothing was paid on his dollar sale, so it gives no payment.
        QCOMPARE(flat(paid.at("totals")), QStringLiteral(R"({"count":1,"amount":5})"));

        // On 20 April: the lay-by (10 March, 41 days) and the dollar sale (15 March, 36 days) are 31-60 days old.
        const bj::object aging = receivablesAnswer(all, QDate(2024, 4, 20));
        // Both debts fall in the "d30" column, 8.80 + 13.80 = 22.60, and are gathered in one row
        // whose age is that of the older one.
        QCOMPARE(flat(aging.at("rows")),
                 QStringLiteral(R"([{"current":0,"d30":22.6,"d60":0,"d90":0,"older":0,"total":22.6,)"
                                R"("name":"Walk-in customer","invoices":2,"oldestDays":41}])"));
        const bj::object debtors = analytics(ask("2024-03-01T00:00:00.000", "2024-03-15T10:00:00.000"))
                                       .at("debtors")
                                       .as_object();
        // The two totals agree although one is taken in April and the other ends in March, because
        // the sale made after the month was paid in full.
        QCOMPARE(number(aging.at("totals").as_object(), "total"), number(debtors, "total"));
    }

    // Payment methods may arrive as codes or as words. Case is ignored and a space becomes an
    // underscore, but a bank transfer shortens to "bank", and an empty method stays empty.
    void methodCodes_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("code");
        QTest::newRow("as the reports write it") << "mobile_money"
                                                 << "mobile_money";
        QTest::newRow("in words") << "Mobile Money"
                                  << "mobile_money";
        QTest::newRow("a bank transfer") << "Bank Transfer"
                                         << "bank";
        QTest::newRow("capitals") << "CASH"
                                  << "cash";
        QTest::newRow("not said") << ""
                                  << "";
    }
    void methodCodes()
    {
        QFETCH(QString, method);
        QFETCH(QString, code);
        QCOMPARE(QString::fromStdString(methodCode(method.toStdString())), code);
    }

    // Last: a quantity below zero that a stocktake must answer for.
    void thingsThatCannotBeTrue()
    {
        // First the scene as recorded must give no findings, so that the one found later can only
        // come from the item added below.
        StoreReader clean(m_dir.filePath(QStringLiteral("standin.sqlite")).toStdString());
        QCOMPARE(flat(integrityAnswer(clean, readDocuments(*m_store, ownReportsReading()))),
                 QStringLiteral(R"({"findings":[]})"));
        // Soap had no stock in this branch, so this adds a new item. From here on the stock
        // differs from what theStock() expects.
        m_store->putStockItem(bj::object{{"id", "stk-soap"},
                                         {"branchId", "br-2"},
                                         {"productId", "p-soap"},
                                         {"variantId", nullptr},
                                         {"quantity", -3},
                                         {"product", bj::object{{"id", "p-soap"}, {"name", "Soap"}}}});
        // A new reader, opened after the change, so that the added item is part of what it reads.
        StoreReader snapshot(m_dir.filePath(QStringLiteral("standin.sqlite")).toStdString());
        QCOMPARE(flat(integrityAnswer(snapshot, readDocuments(*m_store, ownReportsReading()))),
                 QStringLiteral(
                     R"({"findings":[{"severity":"high","what":"Soap","where":"Harbour","detail":"-3 on hand"}]})"));
    }

    void unreadableTimes()
    {
        // One ask is used for both calls, so the last check also shows that the unreadable time
        // left nothing behind in it.
        ReportPeriodAsk a;
        QVERIFY(readReportAsk("yesterday", "", a));
        // Empty times are not an error: they leave that side of the period open, with no moment
        // set.
        QVERIFY(!readReportAsk("", "", a));
        QVERIFY(!a.from && !a.to);
    }
};

// A hand-written main() because the tests are run again for each zone, under a single application
// object created beforehand.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return tandivo::test::runInEachZone<TestStandinReports>(argc, argv);
}

#include "tst_standin_reports.moc"

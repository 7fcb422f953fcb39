// The stand-in's close-of-business figures and its assistant over a small
// day recorded through its own document kinds: two sales and a refund on
// the day, a sale just before midnight the evening before and one just after
// the next midnight, a line sold without a cost price, a customer who owes,
// a product sold out and one at its minimum. The figures checked by hand and
// against the analytics answer of the same local day, in a zone without
// summer time and in one whose clocks go forward that very day.
#include "daily_summary.h"
#include "document_kinds.h"
#include "report_analytics.h"
#include "report_sales.h"
#include "routes.h"
#include "standin_store.h"
#include "store_reader.h"

#include "core/json_convert.h"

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

// Europe/Berlin goes from 02:00 to 03:00 on this day.
const QDate kDay(2026, 3, 29);

// The caller for all the documents here. The role is ADMIN and the home branch br-1, where the
// sales take place.
Caller cashier()
{
    return {"u-ama", bj::object{{"id", "u-ama"}, {"name", "Ama"}, {"role", "ADMIN"}, {"branchId", "br-1"}}};
}

bj::object line(const char *productId, double quantity, double price)
{
    return bj::object{{"productId", productId}, {"variantId", nullptr}, {"quantity", quantity},
                      {"unitPrice", price},     {"discountPct", 0},     {"taxRate", 15}};
}

double number(const bj::object &o, std::string_view key)
{
    return tandivo::json::numberOr(o, key, 0);
}

// Turns a list of objects into one comparable text, cells parted by a space and rows by " | ", as
// in "Soap 3 13.8 | Rice 5kg 1 11.5". The order of the rows is thus tested too. A missing key
// makes at() throw instead of passing as an empty cell.
QString rows(const bj::value &list, std::initializer_list<const char *> keys)
{
    QStringList out;
    for (const bj::value &v : list.as_array()) {
        QStringList cells;
        for (const char *k : keys) {
            const bj::value &cell = v.as_object().at(k);
            // Twelve significant digits print 3 and 3.0 alike and drop the noise of binary
            // fractions.
            cells << (cell.is_string() ? tandivo::json::toQString(cell.get_string())
                                       : QString::number(tandivo::json::numberOrAt(&cell, 0), 'g', 12));
        }
        out << cells.join(u' ');
    }
    return out.join(QStringLiteral(" | "));
}

} // namespace

// initTestCase() records the whole scene through m_store, and the tests after it only read, so
// they do not depend on one another's order. They read through a StoreReader opened on the same
// database file. Expected figures come from the scene as a whole, so a document added there
// changes several tests at once.
class TestStandinDailySummary : public QObject
{
    Q_OBJECT

public:
    // The argument is accepted and left unused; the class is run by runInEachZone() in main().
    explicit TestStandinDailySummary(QString) {}

private:
    // Comes before m_store so that it is destroyed after it: the store lets go of its file before
    // the directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<StandinStore> m_store;

    std::string file() const { return m_dir.filePath(QStringLiteral("standin.sqlite")).toStdString(); }
    // Records a document in a transaction of its own, then moves it to the wanted moment by
    // rewriting createdAt on the stored record. The time given is local and is stored as UTC:
    // 09:00 on kDay in Berlin, by then two hours ahead, becomes 07:00:00.000Z.
    void sell(const bj::object &body, QDateTime at)
    {
        m_store->begin();
        const Received r = receiveDocument(*m_store, *servedKind("sales_order"), cashier(), body, "");
        m_store->commit();
        bj::object record = *m_store->record("sales_order", r.record.at("id").as_string());
        record["createdAt"] = at.toUTC().toString(Qt::ISODateWithMs).toStdString();
        m_store->putRecord("sales_order", record);
    }
    // Looks a sale up by the clientUuid it was sent with, because its id is known only once it is
    // recorded. Gives an empty string when no sale has that uuid.
    std::string saleId(const char *uuid)
    {
        for (const bj::value &v : m_store->records("sales_order"))
            if (tandivo::json::textOr(v.as_object(), "clientUuid", QString()) == QLatin1String(uuid))
                return std::string(v.as_object().at("id").as_string());
        return {};
    }
    // Opens a new reader for each call, so the answer reflects what the store has committed by
    // then.
    bj::object summary()
    {
        StoreReader snapshot(file());
        return dailySummaryAnswer(snapshot, kDay);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_store = std::make_unique<StandinStore>(file());
        m_store->putSettings(bj::object{{"currency", "GHS"}});
        m_store->putRecord("branch", bj::object{{"id", "br-1"}, {"name", "Main"}});
        m_store->putRecord("product", bj::object{{"id", "p-rice"}, {"sku", "RICE"}, {"name", "Rice 5kg"},
                                                 {"basePrice", 10}, {"costPrice", 6}, {"minLevel", 8},
                                                 {"reorderQty", 20}});
        // No cost price: its line makes profit read high.
        m_store->putRecord("product", bj::object{{"id", "p-soap"}, {"sku", "SOAP"}, {"name", "Soap"},
                                                 {"basePrice", 4}, {"costPrice", 0}});
        // Sold on the two neighbouring days but not on kDay, so any trace of oil in the day's
        // figures means the day was cut at the wrong moment.
        m_store->putRecord("product", bj::object{{"id", "p-oil"}, {"sku", "OIL"}, {"name", "Oil 1L"},
                                                 {"basePrice", 20}, {"costPrice", 15}, {"minLevel", 2},
                                                 {"reorderQty", 6}});
        m_store->putRecord("customer", bj::object{{"id", "cust-1"}, {"name", "Esi Mensah"}});
        // The opening stock decides the restock list: soap goes from 3 to 0, rice from 10 to 8 and
        // back to 9, and oil ends at 48, far above its minimum of 2.
        for (const auto &[product, qty] : {std::pair{"p-rice", 10}, {"p-soap", 3}, {"p-oil", 50}})
            m_store->putStockItem(bj::object{{"id", std::string("st-") + product}, {"branchId", "br-1"},
                                             {"productId", product}, {"variantId", nullptr}, {"quantity", qty}});
        // 2 rice: 23.00 paid; 1 comes back at noon (11.50).
        sell(bj::object{{"type", "INVOICE"}, {"branchId", "br-1"}, {"lines", bj::array{line("p-rice", 2, 10)}},
                        {"amountPaid", 23}, {"method", "cash"}, {"clientUuid", "s1"}},
             QDateTime(kDay, QTime(9, 0)));
        // The refund names the sale it belongs to by id, so "s1" must have been recorded before
        // this.
        sell(bj::object{{"type", "REFUND"}, {"refundOfId", saleId("s1")}, {"branchId", "br-1"},
                        {"method", "cash"}, {"lines", bj::array{line("p-rice", 1, 10)}}, {"clientUuid", "s2"}},
             QDateTime(kDay, QTime(12, 0)));
        // All 3 soap: 13.80, 5.00 paid, 8.80 owed.
        sell(bj::object{{"type", "INVOICE"}, {"branchId", "br-1"}, {"customerId", "cust-1"},
                        {"lines", bj::array{line("p-soap", 3, 4)}}, {"amountPaid", 5}, {"method", "cash"},
                        {"clientUuid", "s3"}},
             QDateTime(kDay, QTime(21, 0)));
        // Other days: oil the evening before and just after midnight.
        sell(bj::object{{"type", "INVOICE"}, {"branchId", "br-1"}, {"lines", bj::array{line("p-oil", 1, 20)}},
                        {"amountPaid", 23}, {"method", "cash"}, {"clientUuid", "s4"}},
             QDateTime(kDay.addDays(-1), QTime(23, 30)));
        // In Berlin kDay lasts 23 hours, from 23:00Z the day before to 22:00Z. This sale falls at
        // 22:30Z: its UTC date is still kDay, and a day taken as 24 hours from its start would
        // include it. It stays out only if both ends are worked out as local midnights.
        sell(bj::object{{"type", "INVOICE"}, {"branchId", "br-1"}, {"lines", bj::array{line("p-oil", 1, 20)}},
                        {"amountPaid", 23}, {"method", "cash"}, {"clientUuid", "s5"}},
             QDateTime(kDay.addDays(1), QTime(0, 30)));
    }

    void theDaysFigures()
    {
        const bj::object s = summary();
        QCOMPARE(number(s, "revenue"), 25.3); // 23.00 + 13.80 - 11.50
        // The two sales count as orders; the refund does not, though it lowers the revenue.
        QCOMPARE(number(s, "orders"), 2.0);
        QCOMPARE(number(s, "itemsSold"), 4.0); // 1 rice kept, 3 soap
        QCOMPARE(number(s, "refunds"), 11.5);
        QCOMPARE(number(s, "grossProfit"), 16.0); // 22.00 net less 6.00 cost
        // 16.00 of 22.00 net is 72.727%, kept to one decimal. The net is 20.00 + 12.00 - 10.00.
        QCOMPARE(number(s, "margin"), 72.7);
        QCOMPARE(number(s, "linesWithoutCost"), 1.0);
        QCOMPARE(rows(s.at("top"), {"name", "qty", "revenue"}), QStringLiteral("Soap 3 13.8 | Rice 5kg 1 11.5"));
        // Soap sold out (order up to its reorder quantity); rice kept at 9, above 8.
        QCOMPARE(rows(s.at("restock"), {"name", "onHand", "minLevel", "soldToday", "reorderQty"}),
                 QStringLiteral("Soap 0 0 3 0"));
        QCOMPARE(number(s, "restockTotal"), 1.0);
    }

    void agreesWithTheDaysAnalytics()
    {
        const std::string day = kDay.toString(Qt::ISODate).toStdString();
        ReportPeriodAsk ask;
        // readReportAsk() answers with something that tests true when a time cannot be read, hence
        // the negation.
        QVERIFY(!readReportAsk(day + "T00:00:00.000", day + "T23:59:59.999", ask));
        StoreReader snapshot(file());
        const bj::object sales = analyticsAnswer(snapshot, ask).at("sales").as_object();
        const bj::object s = summary();
        QCOMPARE(number(s, "revenue"), number(sales, "totalRevenue"));
        QCOMPARE(number(s, "orders"), number(sales, "orderCount"));
        QCOMPARE(number(s, "grossProfit"), number(sales, "grossProfit"));
    }

    // The expected answers are written in full, so their wording is part of the test. The 8.80
    // owed is the soap sale's 13.80 less the 5.00 paid, and "TOP" shows that capitals make no
    // difference.
    void theAssistantByQuestion_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::newRow("sellers") << "What were my TOP sellers?"
                                 << "Today's best sellers: Soap (3 sold, GHS 13.80); Rice 5kg (1 sold, GHS 11.50).";
        QTest::newRow("owing") << "Who owes me the most?"
                               << "Esi Mensah owes the most: GHS 8.80. Customers owe GHS 8.80 in all.";
        QTest::newRow("restock") << "What should I restock?"
                                 << "1 product(s) need restocking: Soap (out of stock).";
        // A question touching two subjects gets both answers, one to a line and each worded as
        // when asked alone.
        QTest::newRow("two at once") << "who owes, and what to reorder"
                                     << "Esi Mensah owes the most: GHS 8.80. Customers owe GHS 8.80 in all.\n"
                                        "1 product(s) need restocking: Soap (out of stock).";
        // "lowest" holds "owe" but asks nothing about debts.
        QTest::newRow("not known") << "Which price is the lowest?"
                                   << "I can answer questions about today's best sellers (\"What were my top "
                                      "sellers?\"), who owes you money (\"Who owes me the most?\") and what to "
                                      "restock (\"What should I restock?\").";
    }
    void theAssistantByQuestion()
    {
        QFETCH(QString, question);
        QFETCH(QString, answer);
        StoreReader snapshot(file());
        const std::string first = assistantAnswer(snapshot, kDay, question.toStdString());
        QCOMPARE(QString::fromStdString(first), answer);
        QCOMPARE(assistantAnswer(snapshot, kDay, question.toStdString()), first);
    }

    // The insights join their sentences with spaces into one text. Takings have the refund taken
    // off, while the number of sales leaves it out. For the day without sales only the first 19
    // characters are compared, the length of the opening sentence, because what follows does not
    // depend on this check.
    void theInsights()
    {
        StoreReader snapshot(file());
        QCOMPARE(QString::fromStdString(assistantInsights(snapshot, kDay)),
                 QStringLiteral("Today's best seller is Soap: 3 sold for GHS 13.80. Takings so far: GHS 25.30 from 2 "
                                "sale(s). Esi Mensah owes the most: GHS 8.80. Customers owe GHS 8.80 in all. 1 "
                                "product(s) are at or below their minimum stock."));
        // A day without sales.
        QCOMPARE(QString::fromStdString(assistantInsights(snapshot, kDay.addDays(-3))).left(19),
                 QStringLiteral("No sales yet today."));
    }
};

// Written out instead of using a QTEST macro because the class is run once for each zone, with the
// outcome of those runs as the exit code. The application object has to exist before them.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return tandivo::test::runInEachZone<TestStandinDailySummary>(argc, argv);
}

#include "tst_standin_daily_summary.moc"

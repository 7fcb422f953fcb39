// The reports' reads. The list reader over the same answer cut into chunks
// at every place gives the same elements and the same rest; answers of the
// wrong shape fail with the reader's text. Through the client and the
// in-process stand-in: the analytics answer sent slowly becomes its records,
// the queries carry their keys in order, a branch of the wrong kind fails
// the read, users are read for their id and name.
#include "services/reports/list_stream_reader.h"
#include "services/reports/reports_service.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "data/remote/api_client.h"

#include "standin_server.h"
#include "task_wait.h"

#include <QCoreApplication>
#include <QTest>
#include <QUrlQuery>

using namespace tandivo;
using namespace tandivo::reports;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Good and odd values stand side by side: numbers sent as text, a number for a name, a null date
// and an unknown section. The tests below check exact texts and positions from it, so edit them
// together.
const char *kAnalytics = R"({"sales":{"totalRevenue":1234.5,"margin":"33.4","orderCount":12,
  "series":[{"date":"2024-03-01","revenue":100},{"date":"2024-03-02","revenue":"50.5"}],
  "topProducts":[{"name":"Rice","qty":3,"revenue":30,"profit":12},{"name":7,"qty":1}],
  "bySalesperson":[{"name":"Ama","orders":3,"revenue":300}],
  "byType":[{"type":"INVOICE","count":2,"total":200}]},
 "payments":{"total":80,"byMethod":[{"method":"cash","amount":80}],
  "detail":[{"date":null,"method":"cash","orderNo":"INV-1","amount":80}]},
 "stock":{"totalUnits":5,"tierNames":["Wholesale",3],
  "stockDetail":[{"sku":"R1","name":"Rice","qty":5,"tiers":{"Wholesale":9,"Trade":null},"valueCost":20}]},
 "purchases":{"totalCost":40,"series":[{"date":"2024-03-01","cost":40}]},
 "debtors":{"total":15,"customers":[{"name":"Kofi","balance":15}]},
 "extra":{"ignored":[1,2,3]}})";

// The elements a reader handed on, and what it kept, as text.
struct Read
{
    // Each entry is the list's number, a space and the element's JSON, such as 2
    // {"name":"Kofi","balance":15}. One list of texts thus checks the order, the source list and
    // the content at once.
    QStringList elements;
    QString rest;
};

// The chunk must be at least 1, as a step of 0 would never reach the end of the text. An empty
// text makes no write and goes straight to finish.
Read readInChunks(const std::string &text, size_t chunk)
{
    // The place of a path in this list is the number handed to the callback: 0 for the series, 1
    // for the top products, 2 for the debtors' customers. The words "a line" turn up in the
    // failure text for an element that is not an object.
    ListStreamReader reader({{"sales", "series"}, {"sales", "topProducts"}, {"debtors", "customers"}},
                            "a line");
    Read out;
    const ListStreamReader::ElementFn add = [&out](int list, const bj::object &o) {
        out.elements << QString::number(list) + u' ' + json::toJsonText(o);
    };
    // The last piece may be shorter, since substr stops at the end: 7 characters in chunks of 3 go
    // as 3, 3 and 1.
    for (size_t at = 0; at < text.size(); at += chunk)
        reader.write(std::string_view(text).substr(at, chunk), add);
    // The rest is taken after finish, when the reader has been told that no more text comes. A
    // failure can leave this helper from a write or from here.
    reader.finish();
    out.rest = json::toJsonText(reader.takeRest());
    return out;
}

// Feeds the text in chunks of 3, so a wrong shape is met across cuts as well. Other kinds of
// exception pass through and fail the test.
QString failureOf(const std::string &text)
{
    try {
        readInChunks(text, 3);
    } catch (const json::FormatError &e) {
        return e.message();
    }
    // Matches none of the expected texts, so an answer read without complaint fails its row
    // visibly.
    return QStringLiteral("no failure");
}

// The order of the members matters: the client is built from the server's address, so the server
// must come first. They are destroyed in reverse, the client before the server.
struct Client
{
    StandinServer server;
    ApiClient api{server.baseUrl()};
    // Runs while both members still exist, giving open requests up to 10 seconds to end before
    // either is taken down.
    ~Client() { QTRY_COMPARE_WITH_TIMEOUT(api.unfinished(), 0, 10000); }
};

// Decodes the escapes so that the expected text can be written plainly, with a space in "br 1".
// The pairs keep the order in which they were sent, so comparing the text also checks the order of
// the keys.
QString decodedQuery(const RecordedRequest &r)
{
    return QUrlQuery(QString::fromStdString(r.rawQuery)).toString(QUrl::FullyDecoded);
}

} // namespace

class TestReportsService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsReadWhateverTheChunks()
    {
        const std::string text = kAnalytics;
        // The text in a single piece is the reference. Its result is checked by hand first, as
        // comparing the cuts with it proves nothing if it is wrong itself.
        const Read whole = readInChunks(text, text.size());
        // Values stay as they were sent at this level: "50.5" is still text and the name 7 still a
        // number. Turning them into the fields of a record comes later, in analyticsRecords.
        QCOMPARE(whole.elements,
                 (QStringList{QStringLiteral(R"(0 {"date":"2024-03-01","revenue":100})"),
                              QStringLiteral(R"(0 {"date":"2024-03-02","revenue":"50.5"})"),
                              QStringLiteral(R"(1 {"name":"Rice","qty":3,"revenue":30,"profit":12})"),
                              QStringLiteral(R"(1 {"name":7,"qty":1})"),
                              QStringLiteral(R"(2 {"name":"Kofi","balance":15})")}));
        // Each list stands empty in what is kept; everything else is kept as sent.
        QVERIFY(whole.rest.startsWith(QStringLiteral(
            R"({"sales":{"totalRevenue":1234.5,"margin":"33.4","orderCount":12,"series":[],"topProducts":[],"bySalesperson":[)")));
        // Only the list is emptied; the total beside it stays. The salespeople are not among the
        // reader's paths, so their list is kept with its content.
        QVERIFY(whole.rest.contains(QStringLiteral(R"("debtors":{"total":15,"customers":[]})")));
        QVERIFY(whole.rest.contains(QStringLiteral(R"("extra":{"ignored":[1,2,3]})")));
        // Chunks of 1 cut inside every name, number and text; the other sizes put the cuts in
        // different places.
        for (size_t chunk : {size_t(1), size_t(2), size_t(7), size_t(64)}) {
            const Read cut = readInChunks(text, chunk);
            QCOMPARE(cut.elements, whole.elements);
            QCOMPARE(cut.rest, whole.rest);
        }
    }

    void answersOfTheWrongShape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("failure");
        // The two texts separate valid JSON of the wrong kind from text that is not JSON. An
        // answer of blanks alone counts as the first kind.
        const QString notObject = QStringLiteral("Unexpected data: the answer is not an object.");
        const QString notJson = QStringLiteral("The server sent data that is not valid JSON.");
        QTest::newRow("a list") << QStringLiteral("[1]") << notObject;
        QTest::newRow("a number") << QStringLiteral("5") << notObject;
        QTest::newRow("nothing") << QStringLiteral("  ") << notObject;
        // The first element is good and the second is not, so one bad element is enough to fail
        // the whole read.
        QTest::newRow("an element not an object")
            << QStringLiteral(R"({"sales":{"series":[{"date":"x"},5]}})")
            << QStringLiteral("Unexpected data: a line is not an object.");
        QTest::newRow("a list in the list") << QStringLiteral(R"({"sales":{"series":[[1]]}})")
                                            << QStringLiteral("Unexpected data: a line is not an object.");
        // The text ends inside an element, so the fault is the missing end and not the shape.
        QTest::newRow("cut short") << QStringLiteral(R"({"sales":{"series":[{"date":)") << notJson;
        // The first object is complete; what follows it still makes the answer invalid.
        QTest::newRow("text after it") << QStringLiteral(R"({"sales":{}} {})") << notJson;
    }
    void answersOfTheWrongShape()
    {
        QFETCH(QString, text);
        QFETCH(QString, failure);
        QCOMPARE(failureOf(text.toStdString()), failure);
    }

    void analyticsRecords()
    {
        Client c;
        c.server.reply("GET", "/reports/analytics", Reply::slowly(kAnalytics, 16, 0));
        ReportsService service(c.api);
        // The branch has a space in it, so the query check also covers a value that needs
        // escaping.
        const AnalyticsAsk ask{
            {QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 15), QTime(10, 0))},
            QStringLiteral("br 1")};
        const std::shared_ptr<const AnalyticsAnswer> a = wait(service.analytics(ask));
        QCOMPARE(a->sales.totalRevenue, 1234.5);
        QCOMPARE(a->sales.margin, 33.4);
        // A count is kept as its text and may be absent, which is why it is reached through a
        // pointer-like access here and tested for presence further down.
        QCOMPARE(a->sales.orderCount->text, QStringLiteral("12"));
        QCOMPARE(a->sales.series.size(), 2);
        QCOMPARE(a->sales.series.at(1).revenue, 50.5);
        // A number sent for a name becomes the text "7", and the revenue this product lacks reads
        // as 0.
        QCOMPARE(a->sales.topProducts.at(1).name, QStringLiteral("7"));
        QCOMPARE(a->sales.topProducts.at(1).revenue, 0.0);
        QCOMPARE(a->sales.bySalesperson.at(0).orders.text, QStringLiteral("3"));
        QVERIFY(!a->payments.detail.at(0).date);
        QCOMPARE(a->stock.tierNames, (QStringList{QStringLiteral("Wholesale"), QStringLiteral("3")}));
        // The "Trade" tier was sent as null, so it is left out of the map and not kept with a
        // value of 0.
        QCOMPARE(a->stock.stockDetail.at(0).tiers.keys(), QStringList{QStringLiteral("Wholesale")});
        QCOMPARE(a->purchases.series.at(0).cost, 40.0);
        QCOMPARE(a->debtors.customers.at(0).name, QStringLiteral("Kofi"));
        // The times go out as local time with milliseconds and no zone mark, so the expected text
        // is the same whatever zone the test runs in.
        QCOMPARE(decodedQuery(c.server.requestsTo("GET", "/reports/analytics").at(0)),
                 QStringLiteral("from=2024-03-01T00:00:00.000&to=2024-03-15T10:00:00.000&branchId=br 1"));

        // Missing sections read as empty ones; a section of the wrong kind fails.
        c.server.reply("GET", "/reports/analytics", Reply::json(R"({"sales":{"totalRevenue":5}})"));
        const std::shared_ptr<const AnalyticsAnswer> partial = wait(service.analytics(ask));
        QCOMPARE(partial->sales.totalRevenue, 5.0);
        // An absent count is none, so it can be told apart from a count of 0.
        QVERIFY(!partial->sales.orderCount);
        QVERIFY(partial->debtors.customers.isEmpty());
        // A list where the section should be an object is an error, unlike a missing section:
        // reading it as empty would hide an answer of the wrong shape.
        c.server.reply("GET", "/reports/analytics", Reply::json(R"({"sales":[1,2]})"));
        QVERIFY_THROWS_EXCEPTION(json::FormatError, wait(service.analytics(ask)));
    }

    void invoicesAndTheirQueries()
    {
        Client c;
        c.server.reply("GET", "/reports/invoices",
                       Reply::json(R"({"totals":{"amount":"99.5","count":2},"invoices":[
            {"number":"INV-1","date":"2024-03-05","client":"Ama","amount":60,"margin":10,
             "lines":[{"sku":"R1","details":"Rice","qty":2,"amount":60,"cost":40,"margin":20}]},
            {"number":2,"amount":39.5}]})"));
        ReportsService service(c.api);
        // The period ends at 23:59:59, so the last day is covered; the query still writes the
        // milliseconds as .000.
        const ReportPeriod period{QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                                  QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59))};
        // The value left as nullopt gives no key at all: the query below goes from "to" straight
        // to "customerId". The types are joined by commas into one value.
        const InvoicesAsk ask{period, std::nullopt, QStringLiteral("c1"), QStringLiteral("u2"),
                              salesDetailTypes()};
        const std::shared_ptr<const InvoicesAnswer> a = wait(service.invoices(ask));
        QCOMPARE(a->invoices.size(), 2);
        QCOMPARE(a->invoices.at(0).lines.at(0).cost, 40.0);
        // The second invoice has a number for its number and no date; it is read with the text "2"
        // and no date, and is not dropped.
        QCOMPARE(a->invoices.at(1).number, QStringLiteral("2"));
        QVERIFY(!a->invoices.at(1).date);
        QCOMPARE(a->totals.amount, 99.5);
        QCOMPARE(a->totals.count, std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(decodedQuery(c.server.requestsTo("GET", "/reports/invoices").at(0)),
                 QStringLiteral(
                     "from=2024-03-01T00:00:00.000&to=2024-03-09T23:59:59.000&customerId=c1&cashierId=u2"
                     "&types=INVOICE,LAYBY,REFUND"));
        // The query builders are plain functions, so their pairs can be compared without a
        // request. The comparison covers order too: days before branchId.
        QCOMPARE(expiringQuery({180, QStringLiteral("b2")}),
                 (ApiQuery{{QStringLiteral("days"), QStringLiteral("180")},
                           {QStringLiteral("branchId"), QStringLiteral("b2")}}));
        const SalesPaymentsAsk payments{period, QStringLiteral("b1"), std::nullopt, QStringLiteral("u2")};
        // The staff key comes last even though the value before it in the ask is absent.
        QCOMPARE(salesPaymentsQuery(payments).last(),
                 std::make_pair(QStringLiteral("staffId"), QStringLiteral("u2")));
    }

    void filterLists()
    {
        Client c;
        ReportsService service(c.api);
        c.server.reply("GET", "/users", Reply::json(R"([{"id":7,"name":"Kofi"},{"id":"u2"}])"));
        // The id 7 becomes text, and a user with no name stays in the list with an empty one.
        QCOMPARE(wait(service.users()), (QList<ReportUser>{{QStringLiteral("7"), QStringLiteral("Kofi")},
                                                           {QStringLiteral("u2"), QString()}}));
        c.server.reply("GET", "/branches", Reply::json(R"([{"id":"b1","name":"Accra","code":"ACC"}])"));
        QCOMPARE(wait(service.branches()).at(0).name, QStringLiteral("Accra"));
        // A branch without a text code fails the whole read, with the reader's text.
        c.server.reply("GET", "/branches", Reply::json(R"([{"id":"b1","name":"Accra","code":5}])"));
        QVERIFY_THROWS_EXCEPTION(json::FormatError, wait(service.branches()));
        // A single object in place of the list fails as well; it is not taken as a list of one.
        c.server.reply("GET", "/branches", Reply::json(R"({"id":"b1"})"));
        QVERIFY_THROWS_EXCEPTION(json::FormatError, wait(service.branches()));
    }
};

// Makes a main with a QCoreApplication, which gives the waits their event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestReportsService)
#include "tst_reports_service.moc"

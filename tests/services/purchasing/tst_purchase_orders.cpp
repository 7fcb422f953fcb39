// Purchase orders as the purchasing screens read and send them: open orders
// read leniently, with their own currency and rate (an unreadable one stops
// money moving), sums kept per currency, days waiting in local calendar days
// (summer time included), the last-supplier map and the suggestions, and the
// requests' paths and bodies (the client UUID on placing, deposits and
// deliveries; a foreign order's deposit in its currency at its rate).
#include "services/purchasing/order_edit.h"
#include "services/purchasing/purchase_order.h"
#include "services/purchasing/purchase_order_service.h"

#include "data/remote/api_client.h"

#include "core/json.h"

#include "engine_home.h"
#include "standin_server.h"
#include "task_wait.h"
#include "zone_runs.h"

#include <QCoreApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::purchasing;
using namespace tandivo::test;

namespace {

PurchaseOrder order(const char *text)
{
    return PurchaseOrder::fromJson(json::parse(QByteArray(text)));
}

// The body as sent, its "clientUuid" (a made UUID) taken out.
boost::json::value withoutUuid(const RecordedRequest &r, QString *uuid = nullptr)
{
    // A copy, so the recorded request keeps its UUID.
    boost::json::object o = r.json().as_object();
    const boost::json::value *sent = o.if_contains("clientUuid");
    // A missing UUID, or one that is not text of 36 characters, gives back a string. It can never
    // equal the object a test expects, so the comparison fails and shows the reason. Only the
    // length is checked, not the form.
    if (!sent || !sent->is_string() || sent->get_string().size() != 36)
        return "no clientUuid";
    if (uuid)
        *uuid = QString::fromUtf8(sent->get_string().data(), qsizetype(sent->get_string().size()));
    o.erase("clientUuid");
    return o;
}

// The time is a wall-clock time in whatever zone the process runs in. The year is fixed at 2027,
// when Berlin changes its clocks on 28 March and 31 October; the day-count rows are built around
// these dates.
QDateTime local(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2027, month, day), QTime(hour, minute));
}

} // namespace

// The tests depend on the local zone, so main hands the class to runInEachZone. An expectation
// that differs between zones is chosen from m_zone.
class TestPurchaseOrders : public QObject
{
    Q_OBJECT

public:
    explicit TestPurchaseOrders(QString zone) : m_zone(std::move(zone)) {}

private:
    // Must name the zone the process is running in, since aWrittenInstantIsTakenToLocalTime picks
    // its expected day count by it.
    QString m_zone;

private Q_SLOTS:
    void ordersReadLeniently()
    {
        // One order with most kinds of odd input: a number as id, amounts as text, an amount that
        // cannot be read, a line without a name, costs that are missing, unreadable or null, and
        // an entry that is not a line at all.
        const PurchaseOrder o = order(R"({"id":12,"purchaseNo":"PO-0001","supplier":{"id":"s1","name":"Kofi"},
            "createdAt":"2027-03-05T10:00:00.000Z","reference":null,"shippingCost":"30","paid":"x","balance":"150.5",
            "outstandingValue":1250,"partlyDelivered":true,"deliveries":[{},{}],
            "lines":[{"productId":"p1","name":"Rice","sku":"R1","outstanding":"6","unitCost":"12.5"},
                     {"productId":"p2","outstanding":2.5},
                     {"productId":"p3","name":"Oil","outstanding":1,"unitCost":"abc"},
                     {"productId":"p4","name":"Salt","outstanding":1,"unitCost":null},
                     7]})");
        QCOMPARE(o.id, QStringLiteral("12"));
        QCOMPARE(o.supplierId, std::optional<QString>(QStringLiteral("s1")));
        QCOMPARE(o.supplierName, QStringLiteral("Kofi"));
        QVERIFY(!o.reference);
        QCOMPARE(o.shippingCost, 30.0);
        // An amount that cannot be read becomes 0 and does not fail the whole order.
        QCOMPARE(o.paid, 0.0);
        QCOMPARE(o.balance, 150.5);
        QCOMPARE(o.outstandingValue, 1250.0);
        QVERIFY(o.partlyDelivered);
        // Only the number of deliveries is kept here; their content may be empty.
        QCOMPARE(o.deliveries, 2);
        // Of five entries the bare 7 is dropped and the four objects stay, even those with missing
        // fields.
        QCOMPARE(o.lines.size(), 4);
        QCOMPARE(o.lines[0].outstanding, 6.0);
        QCOMPARE(o.lines[0].unitCost, std::optional<double>(12.5));
        // A line without a name still needs something to show.
        QCOMPARE(o.lines[1].displayName(), QStringLiteral("Product"));
        QVERIFY(!o.lines[1].unitCostGiven);
        // Given but unreadable is not the same as missing: no cost, not the product's.
        QVERIFY(o.lines[2].unitCostGiven);
        QVERIFY(!o.lines[2].unitCost);
        // ... and the edit shows it as unreadable, so a save stops on it instead of writing 0.
        const QList<EditItem> edit = editItemsOf(o);
        QCOMPARE(edit[2].costText, QStringLiteral("?"));
        QVERIFY(unreadableEditField(QString(), edit).has_value());
        // A null cost counts as not given, like a missing key and unlike "abc" above.
        QVERIFY(!o.lines[3].unitCostGiven);

        // The other end: nearly everything missing, null or not a date. The order must still be
        // read, with an empty list of lines and no creation time.
        const PurchaseOrder bare = order(R"({"id":"o","supplier":null,"createdAt":"yesterday"})");
        QVERIFY(!bare.supplierId);
        QCOMPARE(bare.supplierName, QString());
        QVERIFY(!bare.created());
        QCOMPARE(bare.lines.size(), 0);
        QVERIFY(!bare.partlyDelivered);
    }

    // Each row's terms are a piece of JSON that the test puts behind "purchaseNo" inside one
    // object. "foreign" asks whether the order's currency differs from GHS, "blocked" whether
    // termsProblem finds something.
    void anOrdersCurrencyAndRate_data()
    {
        QTest::addColumn<QByteArray>("terms");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("foreign, rate as text") << QByteArray(R"("currency":"USD","fxRate":"12.5")") << "USD" << true << false;
        // A foreign order needs a rate above 0. The rates 0, -2, missing and "abc" all block it,
        // yet the order keeps its own currency code, so its amounts are not shown as GHS.
        QTest::newRow("foreign, rate 0") << QByteArray(R"("currency":"USD","fxRate":0)") << "USD" << true << true;
        QTest::newRow("foreign, rate below 0") << QByteArray(R"("currency":"USD","fxRate":-2)") << "USD" << true << true;
        QTest::newRow("foreign, no rate") << QByteArray(R"("currency":"USD")") << "USD" << true << true;
        QTest::newRow("foreign, rate unreadable") << QByteArray(R"("currency":"USD","fxRate":"abc")") << "USD" << true
                                                  << true;
        // In the business's own currency the rate plays no part, so 0 does not block.
        QTest::newRow("business currency named, rate 0") << QByteArray(R"("currency":"GHS","fxRate":0)") << "GHS"
                                                         << false << false;
        // The id is only filler: the piece follows a comma, so it cannot be empty.
        QTest::newRow("none") << QByteArray(R"("id":"o")") << "GHS" << false << false;
        // An empty code reads like no code at all.
        QTest::newRow("empty code, null rate") << QByteArray(R"("currency":"","fxRate":null)") << "GHS" << false
                                               << false;
        // The code cannot be read, so GHS is shown and the order does not count as foreign. It is
        // blocked all the same, because its real currency is unknown.
        QTest::newRow("code that is not text") << QByteArray(R"("currency":7,"fxRate":1)") << "GHS" << false << true;
    }
    void anOrdersCurrencyAndRate()
    {
        QFETCH(QByteArray, terms);
        QFETCH(QString, code);
        QFETCH(bool, foreign);
        QFETCH(bool, blocked);
        const PurchaseOrder o = order(QByteArray(R"({"purchaseNo":"PO-0003",)" + terms + "}").constData());
        const QString business = QStringLiteral("GHS");
        QCOMPARE(o.currencyCode(business), code);
        QCOMPARE(o.isForeign(business), foreign);
        QCOMPARE(o.termsProblem(business).has_value(), blocked);
        // The text must name the order, so the user knows which one is stopped.
        if (blocked)
            QVERIFY(o.termsProblem(business)->contains(QStringLiteral("PO-0003")));
    }

    void sumsAreKeptPerCurrency()
    {
        // The first order is in USD, the second names no currency and so counts as GHS, the third
        // names GHS, and the EUR one has only zeros.
        const QList<PurchaseOrder> orders =
            purchaseOrders(json::parse(QByteArray(R"([
                {"outstandingValue":"500","paid":0,"currency":"USD","fxRate":12},
                {"outstandingValue":100,"paid":10},
                {"outstandingValue":20,"paid":0,"currency":"GHS"},
                {"outstandingValue":0,"paid":0,"currency":"EUR","fxRate":14}])")).get_array());
        // Turns each sum into text such as "GHS 120", so a whole list can be compared at once,
        // order included.
        const auto pairs = [](const QList<CurrencyAmount> &sums) {
            QStringList out;
            for (const CurrencyAmount &c : sums)
                out.append(c.currency + u' ' + QString::number(c.amount));
            return out;
        };
        const QString business = QStringLiteral("GHS");
        // 100 + 20 = 120 in GHS, while the 500 USD stay apart and are not multiplied by their
        // rate. GHS comes first although the USD order leads the list, and EUR with 0 is left out.
        QCOMPARE(pairs(sumByCurrency(orders, &PurchaseOrder::outstandingValue, business)),
                 QStringList({QStringLiteral("GHS 120"), QStringLiteral("USD 500")}));
        QCOMPARE(pairs(sumByCurrency(orders, &PurchaseOrder::paid, business)), QStringList({QStringLiteral("GHS 10")}));
        // Without an amount in the business currency there is no "GHS 0" beside the USD sum.
        QCOMPARE(pairs(sumByCurrency(orders.mid(0, 1), &PurchaseOrder::outstandingValue, business)),
                 QStringList({QStringLiteral("USD 500")}));
        // When every sum is 0 the result is not empty: the business currency stands there with 0,
        // so there is something to show.
        QCOMPARE(pairs(sumByCurrency(orders.mid(0, 1), &PurchaseOrder::paid, business)),
                 QStringList({QStringLiteral("GHS 0")}));
    }

    void daysWaitingCountsLocalDates_data()
    {
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("days");
        QTest::newRow("same morning") << local(3, 10, 8, 0) << local(3, 10, 18, 0) << 0;
        // Ten minutes, but one midnight between them, so one day.
        QTest::newRow("23:50 then 00:00") << local(3, 27, 23, 50) << local(3, 28, 0, 0) << 1;
        // 23 hours on the clock, and only 22 in Berlin, where an hour is skipped that night.
        // Dividing elapsed time by 24 hours would give 0.
        QTest::newRow("across the spring-forward night") << local(3, 27, 12, 0) << local(3, 28, 11, 0) << 1;
        QTest::newRow("the spring-forward day itself") << local(3, 28, 0, 30) << local(3, 29, 0, 10) << 1;
        // The opposite case: 25 and a half hours on the clock, an hour more in Berlin, and still
        // two calendar days.
        QTest::newRow("across the autumn night") << local(10, 30, 23, 0) << local(11, 1, 0, 30) << 2;
        // One hour short of 20 full days, yet 20 dates on. Together with the next row this holds
        // the overdue limit from both sides.
        QTest::newRow("20 days") << local(3, 10, 9, 0) << local(3, 30, 8, 0) << 20;
        QTest::newRow("21 days") << local(3, 10, 9, 0) << local(3, 31, 23, 59) << 21;
    }
    void daysWaitingCountsLocalDates()
    {
        QFETCH(QDateTime, created);
        QFETCH(QDateTime, now);
        QFETCH(int, days);
        QCOMPARE(daysWaiting(created, now), days);
        // 20 days must not be overdue and 21 must be, which ties kOverdueAfterDays to the same
        // counting as daysWaiting.
        QCOMPARE(daysWaiting(created, now) > kOverdueAfterDays, days >= 21);
    }

    void aWrittenInstantIsTakenToLocalTime()
    {
        // 23:30 UTC is already the next day in Berlin, still the evening before in Accra.
        const PurchaseOrder o = order(R"({"createdAt":"2027-03-27T23:30:00.000Z"})");
        QVERIFY(o.created());
        // In Berlin the order was made at 00:30 on 28 March, 15 minutes before the "now" below, so
        // 0 days. In the other zones it is taken to be still 27 March there, so 1.
        const int expected = m_zone == u"Europe/Berlin" ? 0 : 1;
        QCOMPARE(daysWaiting(*o.created(), local(3, 28, 0, 45)), expected);
    }

    void lastSuppliersAndSuggestions()
    {
        // Only a supplier id given as text counts. The null and the number 7 are dropped, not kept
        // as empty entries that would look like a known supplier.
        const QHash<QString, QString> last =
            lastSuppliersOf(json::parse(QByteArray(R"({"p1":"s1","p2":null,"p3":7})")));
        QCOMPARE(last.size(), 1);
        QCOMPARE(last.value(QStringLiteral("p1")), QStringLiteral("s1"));
        // An answer of the wrong shape, a list in place of an object, gives an empty map and no
        // error.
        QCOMPARE(lastSuppliersOf(json::parse(QByteArray("[]"))).size(), 0);

        // The quantity arrives as a number or as text and is kept as text, ready for the sheet's
        // quantity field: 12 becomes "12" with no decimals, while "2.50" keeps its last zero.
        const QList<OrderSuggestion> s = orderSuggestions(json::parse(QByteArray(R"([
            {"productId":"p1","suggestedQty":12,"unitCost":"6.5","supplierId":"s1","countFirst":false},
            {"productId":"p2","suggestedQty":"2.50","unitCost":null,"supplierId":null,"countFirst":true},
            {"productId":"p3","suggestedQty":2.5}])")).get_array());
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0].quantityText, QStringLiteral("12"));
        QCOMPARE(s[0].unitCost, 6.5);
        QCOMPARE(s[0].supplierId, std::optional<QString>(QStringLiteral("s1")));
        QCOMPARE(s[1].quantityText, QStringLiteral("2.50")); // text as it came
        QVERIFY(!s[1].supplierId);
        QVERIFY(s[1].countFirst);
        QCOMPARE(s[2].quantityText, QStringLiteral("2.5"));
        // A missing flag means no count is asked for.
        QVERIFY(!s[2].countFirst);
    }

    void requests()
    {
        StandinServer server;
        // Answers every request that has no reply of its own below. The same body serves them all,
        // since apart from the placed order only the requests themselves are checked.
        server.setFallback([](const RecordedRequest &) { return Reply::json(R"({"purchaseNo":"PO-7","shippingCost":"33.33"})"); });
        {
            // Streamed: an element that is not an order fails the read, shown as such, not a short list.
            StandinServer broken;
            broken.reply("GET", "/purchases/orders", Reply::json(R"([{"id":"o1"},5,{"id":"o2"}])"));
            ApiClient brokenApi(broken.baseUrl());
            EngineHome brokenHome(brokenApi);
            PurchaseOrderService brokenOrders(brokenApi, brokenHome.engine);
            QVERIFY_THROWS_EXCEPTION(json::FormatError, wait(brokenOrders.openOrders()));
            // Polls, with the event loop running, until no request is open, so none is under way
            // when the client and server of this block are destroyed.
            QTRY_COMPARE(brokenApi.unfinished(), 0);
        }
        server.reply("GET", "/purchases/orders", Reply::json(R"([{"id":"o1"},{"id":"o2"}])"));
        // Client, engine and service each build on the one before, so they must be declared in
        // this order; they are destroyed in reverse.
        ApiClient api(server.baseUrl());
        EngineHome engineHome(api);
        PurchaseOrderService orders(api, engineHome.engine);

        QCOMPARE(wait(orders.openOrders()).size(), 2);
        Supplier s1;
        s1.id = QStringLiteral("s1");
        // Apart from the business currency and the supplier everything is left empty, so the body
        // expected below shows which keys are sent even then.
        const OrderPlacement placement{.terms = {.businessCurrency = QStringLiteral("GHS")},
                                       .group = {.supplier = s1, .lines = {}},
                                       .transportShare = 0};
        // The answer comes from the fallback, so this also shows that a placed order is read from
        // the reply, with its transport given as text.
        const PurchaseOrder placed = wait(orders.place(placement, ActionKey()));
        QCOMPARE(placed.purchaseNo, QStringLiteral("PO-7"));
        QCOMPARE(placed.shippingCost, 33.33);
        // The slash in the id is there on purpose: it must be encoded in a path but stay as it is
        // in a body.
        PurchaseOrder o = order(R"({"id":"a/b","supplier":{"id":"s1"}})");
        const QString business = QStringLiteral("GHS");
        wait(orders.payDeposit({.order = o, .amount = 50, .method = QStringLiteral("Mobile Money"), .businessCurrency = business},
                               ActionKey()));
        GoodsReceipt delivered;
        delivered.lines = {ReceiptLine{.product = Product{.id = QStringLiteral("p")}, .qty = 2}};
        wait(orders.receive({.orderId = o.id, .receipt = delivered}, ActionKey()));
        // Unlike placing, paying and receiving, edit and cancel take no ActionKey.
        wait(orders.edit(o.id, OrderEdit{.supplierId = QStringLiteral("s1")}));
        wait(orders.cancel(o.id));
        // The space in the branch id checks that the query is encoded on the way out.
        wait(orders.suggestions(QStringLiteral("br 1")));
        // The rate is text here but must be sent as the number 12.5.
        const PurchaseOrder usd = order(R"({"id":"o3","supplier":{"id":"s1"},"currency":"USD","fxRate":"12.5"})");
        wait(orders.payDeposit({.order = usd, .amount = 40, .method = QStringLiteral("Cash"), .businessCurrency = business},
                               ActionKey()));

        // Each call was waited for before the next, so the requests stand in the order of the
        // calls and can be checked by index. Index 0 is the list of open orders; the broken server
        // recorded its own request separately.
        const std::vector<RecordedRequest> sent = server.requests();
        // Exactly one request for each call. The check also guards the indexes used below.
        QCOMPARE(sent.size(), size_t(8));
        QCOMPARE(sent[1].method + " " + sent[1].rawPath, std::string("POST /purchases/order"));
        // Boost.JSON reads a list of pairs that each begin with a string as an object. The whole
        // body is compared, so an extra key such as an empty branchId or a shippingCost of 0 would
        // fail.
        QCOMPARE(withoutUuid(sent[1]),
                 (boost::json::value{{"supplierId", "s1"}, {"amountPaid", 0}, {"lines", boost::json::array()}}));
        QCOMPARE(sent[2].method + " " + sent[2].rawPath, std::string("POST /purchases/pay"));
        // The order is in the business currency, so neither currency nor fxRate is sent. The
        // amounts are written as 50.0 because Boost.JSON does not hold the integer 50 and the
        // double 50.0 equal.
        QCOMPARE(withoutUuid(sent[2]), (boost::json::value{{"supplierId", "s1"},
                                                           {"purchaseId", "a/b"},
                                                           {"amount", 50.0},
                                                           {"method", "Mobile Money"}}));
        // With the slash sent as %2F the id stays one part of the path; a bare slash would split
        // it in two.
        QCOMPARE(sent[3].method + " " + sent[3].rawPath, std::string("POST /purchases/a%2Fb/receive-order"));
        QCOMPARE(withoutUuid(sent[3]),
                 (boost::json::value{{"lines", boost::json::array{boost::json::object{{"productId", "p"}, {"quantity", 2.0}}}}}));
        QCOMPARE(sent[4].method + " " + sent[4].rawPath, std::string("PUT /purchases/a%2Fb/order"));
        QCOMPARE(sent[5].method + " " + sent[5].rawPath, std::string("POST /purchases/a%2Fb/cancel-order"));
        // Cancelling sends an empty JSON object, not an empty body.
        QCOMPARE(sent[5].body, std::string("{}"));
        QCOMPARE(sent[6].method + " " + sent[6].rawPath, std::string("GET /purchases/suggestions"));
        // The parameter is compared in its decoded form, and rawPath above does not contain the
        // query.
        QCOMPARE(sent[6].param("branchId"), std::string("br 1"));
        // A foreign order's deposit is in its currency, at the rate it was placed at.
        QCOMPARE(withoutUuid(sent[7]), (boost::json::value{{"supplierId", "s1"},
                                                           {"purchaseId", "o3"},
                                                           {"amount", 40.0},
                                                           {"method", "Cash"},
                                                           {"currency", "USD"},
                                                           {"fxRate", 12.5}}));
        // As in the block above, the open requests must be done before the locals are destroyed.
        QTRY_COMPARE(api.unfinished(), 0);
    }
};

// Qt's ready-made test main builds the class without arguments, but this one needs a zone. The
// application object must exist before the tests, which wait on network replies through its event
// loop. The exit code is whatever runInEachZone returns for the runs.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runInEachZone<TestPurchaseOrders>(argc, argv);
}
#include "tst_purchase_orders.moc"

// Every request that moves money or stock, its answer lost on the way back,
// then tried again with the same action key (a path that queues is tried
// again by the outbox): the stand-in process takes both, and what it holds
// moves once. A retry that carried a new client UUID would move it twice.
// The same with the answer turned into a gateway's failure on the way back:
// nothing is queued then, and the user's second press is the retry, also on
// the paths that queue.
// Retries of a correction or a return come with a retyped reason, and a
// refund's retry with another way of paying back and a fresh key (a
// restart): neither is another action.

#include "data/local/app_database.h"
#include "data/remote/api_client.h"
#include "data/remote/api_exception.h"
#include "platform/preferences.h"
#include "services/cash/cash_service.h"
#include "services/imports/import_service.h"
#include "services/purchasing/purchase_order_service.h"
#include "services/purchasing/purchasing_service.h"
#include "services/purchasing/shipment_service.h"
#include "services/sales/customer_payment.h"
#include "services/sales/refund_service.h"
#include "services/sales/sales_document_service.h"
#include "services/stock/stock_service.h"
#include "services/sync/action_key.h"
#include "services/sync/sync_engine.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "core/uuid.h"

#include "standin_process.h"
#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <regex>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Ids the service has to know already, since no test here creates them. Stock is measured at
// kBranch; kOther serves only as the far end of the stock movement.
const QString kBranch = QStringLiteral("br-accra");
const QString kOther = QStringLiteral("br-kumasi");
const QString kProduct = QStringLiteral("prod-001");
const QString kSupplier = QStringLiteral("sup-nestle");

// One till against the stand-in process, through an in-process server that
// passes every request on and, while `losing`, drops the answer of the
// request under test once the service took it.
struct Till
{
    // The members below are built before this body runs, in the order they are declared. The
    // handler set here captures `this`, so a Till must stay where it was made: a copy or a move
    // would leave the server calling into the old object.
    explicit Till(StandinProcess &service) : service(service)
    {
        token = service.signIn(kDemoAdmin);
        // The request goes on to the service first and its answer is judged afterwards, so by the
        // time an answer is lost the action has been taken. The raw path and query are passed on
        // to keep their escapes. A request with no body is forwarded with an empty object, as
        // there is no JSON text to parse.
        server.setFallback([this](const RecordedRequest &r) {
            const std::string target = r.rawPath + (r.rawQuery.empty() ? "" : "?" + r.rawQuery);
            const Answer a =
                r.method == "GET"
                    ? this->service.get(target, token)
                    : this->service.send(r.method, target,
                                         r.body.empty() ? bj::value(bj::object()) : r.json(), token);
            if (a.status >= 300) // shown when a row fails
                qDebug("%s %s -> %d %s", r.method.c_str(), r.path.c_str(), a.status,
                       a.body.substr(0, 300).c_str());
            // regex_match wants the whole path, so "/purchases/pay" does not catch
            // "/purchases/payments", and the method must agree too, which keeps PUT and DELETE on
            // one cash entry apart. `losing` is read first, so the other fields must be set before
            // it is turned on.
            if (losing && r.method == lostMethod && std::regex_match(r.path, lostPath))
                return badGateway ? Reply::json(R"({"message":"Bad gateway"})", 502) : Reply::drop();
            return Reply::json(a.body, a.status);
        });
    }

    // This and post() talk to the service directly, past the in-process server. Their answers are
    // therefore never lost, and their client UUIDs do not show up in server.requests(), where the
    // test gathers those of the tries.
    bj::value get(const std::string &path) const { return service.get(path, token).json(); }
    // Set-up has to succeed, or the effect measured later would mean nothing, so any status but
    // 200 or 201 is printed and stops the run.
    bj::object post(const std::string &path, const bj::object &body) const
    {
        const Answer a = service.send("POST", path, body, token);
        if (a.status != 200 && a.status != 201)
            qDebug("setup %s -> %d %s", path.c_str(), a.status, a.body.c_str());
        QTEST_ASSERT(a.status == 200 || a.status == 201);
        return a.json().as_object();
    }
    // Each call puts a fresh client UUID in its own copy of the body, so a set-up document is not
    // taken for a repeat of an earlier one, even when the rest of the body is the same.
    std::string made(const std::string &path, bj::object body)
    {
        body["clientUuid"] = uuidV4().toStdString();
        return std::string(post(path, body).at("id").as_string());
    }

    // Held by reference: one process serves all rows and outlives each Till, so what earlier rows
    // did is still in its books.
    StandinProcess &service;
    std::string token;
    // Atomic because the test switches it while the server may be handling requests; turning it on
    // also publishes the plain fields below to a handler on another thread.
    std::atomic<bool> losing{false};
    bool badGateway = false; // the answer becomes a 502, else the line drops
    std::string lostMethod;
    std::regex lostPath;
    TestHome home;
    // Declared before the client, which needs its base URL, and so destroyed after it. The engine
    // comes last for the same reason: it is built on the client, the database and the preferences.
    StandinServer server;
    db::AppDatabase database{db::openConnection()};
    platform::SettingsPreferences prefs{home.preferencesFile()};
    ApiClient client{server.baseUrl()};
    SyncEngine engine{client, database, prefs};
};

double number(const bj::value &v, std::string_view key)
{
    return json::numberOr(v.as_object(), key, 0);
}

// A field that is missing or not a string reads as empty, so a comparison with an id simply fails
// to match instead of throwing.
std::string text(const bj::value &v, std::string_view key)
{
    const bj::value *m = v.as_object().if_contains(key);
    return m && m->is_string() ? std::string(m->get_string()) : std::string();
}

// Adds up every row of kProduct at the branch, as the list may hold more than one; no row gives 0.
// Movements of other products do not show here.
double stockAt(const Till &t, const QString &branch)
{
    double sum = 0;
    // Kept in a named value because as_array() refers into it; looping straight over the call's
    // result would leave the loop reading a destroyed temporary.
    const bj::value list = t.get("/stock/items");
    for (const bj::value &item : list.as_array())
        if (text(item, "productId") == kProduct.toStdString() &&
            text(item, "branchId") == branch.toStdString())
            sum += number(item, "quantity");
    return sum;
}

double count(const bj::value &list)
{
    return double(list.as_array().size());
}

double balanceOf(const Till &t, std::string_view book)
{
    const bj::value list = t.get("/cash/books");
    for (const bj::value &b : list.as_array())
        if (text(b, "id") == book)
            return number(b, "balance");
    // If the book is missing, both readings are -1 and their difference is 0, which no cash case
    // expects, so the row fails.
    return -1;
}

// Sums over all unpaid purchases of the supplier, because a settlement names no bill and its
// amount may land on any of them. A bill paid in full adds nothing to the sum.
double owedTo(const Till &t, const std::string &supplier)
{
    double sum = 0;
    const bj::value list = t.get("/purchases?supplierId=" + supplier + "&unpaid=1");
    for (const bj::value &p : list.as_array())
        sum += number(p, "balance");
    return sum;
}

// The documents of that kind the service took, one per client UUID.
double documentsOf(const Till &t, const std::string &entity)
{
    // For actions that leave no balance or stock figure to read: the price list sent and the goods
    // still in transit.
    return double(t.get("/sync/documents?entity=" + entity).at("documents").as_array().size());
}

// The raw body for set-up posts, without a client UUID, which made() adds. Nothing is paid on it,
// so it makes no supplier payment that a later count would pick up.
bj::object receiptOf(double quantity)
{
    return bj::object{
        {"branchId", kBranch.toStdString()},
        {"supplierId", kSupplier.toStdString()},
        {"amountPaid", 0},
        {"lines", bj::array{bj::object{
                      {"productId", kProduct.toStdString()}, {"quantity", quantity}, {"unitCost", 4}}}}};
}

// The same delivery as receiptOf(), but as the type the app's own services take: same branch,
// supplier, product and unit cost, so that a correction differs from its set-up receipt only in
// quantity.
purchasing::GoodsReceipt goodsReceipt(double quantity)
{
    purchasing::GoodsReceipt r;
    r.businessCurrency = QStringLiteral("GHS");
    r.branchId = kBranch;
    r.supplierId = kSupplier;
    r.lines = {purchasing::ReceiptLine{.product = Product{.id = kProduct}, .qty = quantity, .unitCost = 4}};
    return r;
}

// Ordered for five, the same quantity that the case receiving against an order delivers.
std::string newOrder(Till &t)
{
    bj::object order = receiptOf(5);
    return t.made("/purchases/order", order);
}

std::string newShipment(Till &t)
{
    return t.made("/shipments", purchasing::newShipmentBody(QStringLiteral("lost answers"), kBranch,
                                                            QString(), QString(), QString()));
}

// A shipment with one supplier order of two of the product.
purchasing::Shipment shipmentWithOrder(Till &t)
{
    // The order is added with post() and not made(), because its id is not needed here; the UUID
    // is then set by hand. The shipment is read back at the end so that the result includes the
    // order just added.
    const std::string id = newShipment(t);
    bj::object order = purchasing::shipmentOrderBody(kSupplier, QString(), {{kProduct, 2, 3.0}});
    order["clientUuid"] = uuidV4().toStdString();
    t.post("/shipments/" + id + "/orders", order);
    return purchasing::Shipment::fromJson(t.get("/shipments/" + id));
}

// Money out, so an amount of 12 lowers the balance by 12. The hour is fixed, so that both tries
// build the same entry instead of two that differ by the moment they were made.
cash::EntryForm entry(double amount)
{
    return cash::EntryForm{.bookId = QStringLiteral("book-petty"),
                           .type = QStringLiteral("OUT"),
                           .amount = amount,
                           .date = QDateTime(QDate::currentDate(), QTime(9, 0)),
                           .party = QStringLiteral("Lost answers")};
}

// An invoice of two of the product, nothing paid.
SalesDocumentDraft invoice()
{
    // Two units at 5 leave room for the payment of 3 that the customer payment case makes, and
    // take two out of stock at kBranch.
    return SalesDocumentDraft{.type = QStringLiteral("INVOICE"),
                              .branchId = kBranch,
                              .lines = {SalesDocumentLine{.productId = kProduct,
                                                          .description = QStringLiteral("Lost answers"),
                                                          .quantity = 2,
                                                          .unitPrice = 5}}};
}

std::string newEntry(Till &t, double amount)
{
    return t.made("/cash/entries", cash::entryBody(entry(amount)));
}

// One action: what it sends and how its effect is read.
struct Case
{
    std::string method;
    // Must match the path in full, as the server tests it with regex_match.
    std::string path; // a regular expression over the decoded path
    // True where the service puts the action in the outbox when the line drops. It has no bearing
    // on the 502 rows, where the failure is reported on these paths too.
    bool queues = false;
    // The second try then leaves the test's own key alone, so that key is still pending at the end
    // and the last check on it has to allow this.
    bool restarts = false; // the retry comes from a new key
    // Run before the first try; what the tries need (an id).
    std::function<std::string(Till &)> prepare = [](Till &) { return std::string(); };
    // The try: `attempt` 0 then 1; `key` the same both times.
    std::function<QCoro::Task<>(Till &, const std::string &, ActionKey, int attempt)> send;
    // Read three times: before the first try, after it and after the retry. It gets the string
    // that `prepare` returned.
    std::function<double(Till &, const std::string &)> effect;
    // The signed change in `effect` that one action makes, counted from after `prepare`. It must
    // not be 0, or taking the action twice would look the same as taking it once.
    double expected = 0;
};

// Built anew on each call. The map sorts by name, so rows run in that order and not in the order
// written here; no case may count on another having run before it.
std::map<QString, Case> cases()
{
    using namespace purchasing;
    std::map<QString, Case> c;
    c[QStringLiteral("goods receipt")] =
        Case{.method = "POST",
             .path = "/purchases/receive",
             .queues = true,
             .send = [](Till &t, const std::string &, ActionKey key, int) -> QCoro::Task<> {
                 // The service object is made anew for each try, so nothing carries over inside
                 // it: what links the tries is the key and what the Till holds. The lambda
                 // captures nothing and takes the key by value; its reference arguments stay alive
                 // because the test waits for the coroutine before going on.
                 PurchasingService service(t.client, t.engine);
                 co_await service.receive(goodsReceipt(3), key);
             },
             .effect = [](Till &t, const std::string &) { return stockAt(t, kBranch); },
             .expected = 3};
    c[QStringLiteral("receipt against an order")] =
        Case{.method = "POST",
             .path = "/purchases/[^/]+/receive-order",
             .prepare = newOrder,
             .send = [](Till &t, const std::string &order, ActionKey key, int) -> QCoro::Task<> {
                 PurchaseOrderService service(t.client, t.engine);
                 OrderDelivery delivery{QString::fromStdString(order), goodsReceipt(5)};
                 co_await service.receive(delivery, key);
             },
             .effect = [](Till &t, const std::string &) { return stockAt(t, kBranch); },
             .expected = 5};
    // The set-up receipt of 2 is already in the first reading, so correcting it to 6 raises stock
    // by 6 - 2 = 4. Only the reason differs between the tries; the figures stay the same.
    c[QStringLiteral("receipt corrected")] =
        Case{.method = "POST",
             .path = "/purchases/[^/]+/correct",
             .prepare = [](Till &t) { return t.made("/purchases/receive", receiptOf(2)); },
             .send = [](Till &t, const std::string &id, ActionKey key, int attempt) -> QCoro::Task<> {
                 ReceiptCorrection correction{QString::fromStdString(id), goodsReceipt(6),
                                              attempt == 0 ? QStringLiteral("six came")
                                                           : QStringLiteral("six came, not two")};
                 PurchasingService service(t.client, t.engine);
                 co_await service.correct(correction, key);
             },
             .effect = [](Till &t, const std::string &) { return stockAt(t, kBranch); },
             .expected = 4};
    c[QStringLiteral("bill payment")] =
        Case{.method = "POST",
             .path = "/purchases/pay",
             .queues = true,
             .send = [](Till &t, const std::string &, ActionKey key, int) -> QCoro::Task<> {
                 // Only the id and the supplier are filled in; the rest of the bill keeps its
                 // defaults. This case and the settlement draw on the same supplier, twice each in
                 // a run: 2 x 10 + 2 x 5 = 30 in all.
                 PurchaseRecord bill;
                 bill.id = QStringLiteral("pur-demo-1");
                 bill.supplierId = QStringLiteral("sup-kasapreko");
                 PurchasingService service(t.client, t.engine);
                 BillPayment payment{bill, 10, QStringLiteral("cash")};
                 co_await service.payBill(payment, key);
             },
             .effect = [](Till &t, const std::string &) { return owedTo(t, "sup-kasapreko"); },
             .expected = -10};
    // Not marked as queuing, unlike the bill payment, so a dropped line is reported here and the
    // retry is a second call.
    c[QStringLiteral("settlement")] =
        Case{.method = "POST",
             .path = "/purchases/settle",
             .send = [](Till &t, const std::string &, ActionKey key, int) -> QCoro::Task<> {
                 Settlement settlement{QStringLiteral("sup-kasapreko"), 5, QStringLiteral("cash")};
                 PurchasingService service(t.client, t.engine);
                 co_await service.settle(settlement, key);
             },
             .effect = [](Till &t, const std::string &) { return owedTo(t, "sup-kasapreko"); },
             .expected = -5};
    // Four come in during set-up, before the first reading, and one goes back, hence -1. The
    // retry's reason is worded differently.
    c[QStringLiteral("goods returned")] = Case{
        .method = "POST",
        .path = "/purchases/[^/]+/return",
        .prepare = [](Till &t) { return t.made("/purchases/receive", receiptOf(4)); },
        .send = [](Till &t, const std::string &id, ActionKey key, int attempt) -> QCoro::Task<> {
            GoodsReturn goods{QString::fromStdString(id),
                              {{kProduct, 1}},
                              attempt == 0 ? QStringLiteral("broken") : QStringLiteral("broken in transit")};
            PurchasingService service(t.client, t.engine);
            co_await service.returnGoods(goods, key);
        },
        .effect = [](Till &t, const std::string &) { return stockAt(t, kBranch); },
        .expected = -1};
    // Placing an order moves no goods, so the effect is one more order in the list. The line's
    // `key` is the sheet's own row number and has nothing to do with the action key.
    c[QStringLiteral("order placed")] =
        Case{.method = "POST",
             .path = "/purchases/order",
             .send = [](Till &t, const std::string &, ActionKey key, int) -> QCoro::Task<> {
                 Supplier supplier;
                 supplier.id = kSupplier;
                 SheetLine line{.key = 1,
                                .productId = kProduct,
                                .quantityText = QStringLiteral("2"),
                                .costText = QStringLiteral("3")};
                 OrderPlacement placement{
                     .terms = {.branchId = kBranch, .businessCurrency = QStringLiteral("GHS")},
                     .group = {.supplier = supplier, .lines = {line}}};
                 PurchaseOrderService service(t.client, t.engine);
                 co_await service.place(placement, key);
             },
             .effect = [](Till &t, const std::string &) { return count(t.get("/purchases/orders")); },
             .expected = 1};
    c[QStringLiteral("deposit on an order")] =
        Case{.method = "POST",
             .path = "/purchases/pay",
             .prepare = newOrder,
             .send = [](Till &t, const std::string &id, ActionKey key, int) -> QCoro::Task<> {
                 // The deposit takes the whole order, not just its id, so it is looked up in the
                 // list on each try. By the retry the service has taken the first deposit, so the
                 // order read then may already show it; the two tries must still count as one.
                 PurchaseOrder order;
                 const bj::value list = t.get("/purchases/orders");
                 for (const bj::value &o : list.as_array())
                     if (text(o, "id") == id)
                         order = PurchaseOrder::fromJson(o);
                 PurchaseOrderService service(t.client, t.engine);
                 Deposit deposit{order, 7, QStringLiteral("Cash"), QStringLiteral("GHS")};
                 co_await service.payDeposit(deposit, key);
             },
             .effect =
                 [](Till &t, const std::string &) {
                     // Counts the supplier's payments, not amounts: a deposit taken twice would
                     // add two. The order made in set-up adds none.
                     return count(t.get("/purchases/payments?supplierId=" + kSupplier.toStdString()));
                 },
             .expected = 1};
    c[QStringLiteral("shipment made")] =
        Case{.method = "POST",
             .path = "/shipments",
             .send = [](Till &t, const std::string &, ActionKey key, int) -> QCoro::Task<> {
                 NewShipment shipment{QStringLiteral("by sea"), kBranch, QStringLiteral("10"), QString(),
                                      QString()};
                 ShipmentService service(t.client, t.engine);
                 co_await service.create(shipment, key);
             },
             .effect = [](Till &t, const std::string &) { return count(t.get("/shipments")); },
             .expected = 1};
    // The shipment is new and empty, so its own number of orders goes from 0 to 1 whatever other
    // shipments exist.
    c[QStringLiteral("order added to a shipment")] = Case{
        .method = "POST",
        .path = "/shipments/[^/]+/orders",
        .prepare = newShipment,
        .send = [](Till &t, const std::string &id, ActionKey key, int) -> QCoro::Task<> {
            ShipmentOrderDraft order{QString::fromStdString(id), kSupplier, QString(), {{kProduct, 2, 3.0}}};
            ShipmentService service(t.client, t.engine);
            co_await service.addOrder(order, key);
        },
        .effect =
            [](Till &t, const std::string &id) {
                return double(Shipment::fromJson(t.get("/shipments/" + id)).orders.size());
            },
        .expected = 1};
    // Posts to the same path as the bill payment and the deposit, yet of the three only the bill
    // payment queues: that is decided by the service method called, not by the path.
    c[QStringLiteral("shipment order paid")] =
        Case{.method = "POST",
             .path = "/purchases/pay",
             .prepare = [](Till &t) { return shipmentWithOrder(t).id.toStdString(); },
             .send = [](Till &t, const std::string &id, ActionKey key, int) -> QCoro::Task<> {
                 // value(0) gives a default order if the shipment has none, where an index would
                 // be out of range.
                 const ShipmentOrder order = Shipment::fromJson(t.get("/shipments/" + id)).orders.value(0);
                 ShipmentService service(t.client, t.engine);
                 ShipmentPayment payment{order, 1, QStringLiteral("cash")};
                 co_await service.pay(payment, key);
             },
             .effect =
                 [](Till &t, const std::string &) {
                     return count(t.get("/purchases/payments?supplierId=" + kSupplier.toStdString()));
                 },
             .expected = 1};
    // Set-up puts one order of two units on the shipment, and stock rises by those two only when
    // the shipment is received.
    c[QStringLiteral("shipment received")] =
        Case{.method = "POST",
             .path = "/shipments/[^/]+/receive",
             .prepare = [](Till &t) { return shipmentWithOrder(t).id.toStdString(); },
             .send = [](Till &t, const std::string &id, ActionKey key, int) -> QCoro::Task<> {
                 ShipmentService service(t.client, t.engine);
                 co_await service.receive(QString::fromStdString(id), key);
             },
             .effect = [](Till &t, const std::string &) { return stockAt(t, kBranch); },
             .expected = 2};
    c[QStringLiteral("order tracked on a new shipment")] =
        Case{.method = "POST",
             .path = "/shipments/attach/[^/]+",
             .prepare = newOrder,
             .send = [](Till &t, const std::string &id, ActionKey key, int) -> QCoro::Task<> {
                 // With no shipment named, attaching the order makes a new one, which is why the
                 // effect is the number of shipments.
                 OrderTracking tracking{QString::fromStdString(id), std::nullopt, QStringLiteral("tracked")};
                 ShipmentService service(t.client, t.engine);
                 co_await service.attach(tracking, key);
             },
             .effect = [](Till &t, const std::string &) { return count(t.get("/shipments")); },
             .expected = 1};
    // The quantity is a signed change, so -2 is expected as it stands.
    c[QStringLiteral("stock adjustment")] =
        Case{.method = "POST",
             .path = "/stock/adjustments",
             .queues = true,
             .send = [](Till &t, const std::string &, ActionKey key, int) -> QCoro::Task<> {
                 stock::AdjustmentDraft draft{
                     kBranch, kProduct, std::nullopt, -2, QStringLiteral("WASTE"), QStringLiteral("dropped")};
                 stock::StockService service(t.client, t.engine);
                 co_await service.adjust(draft, key);
             },
             .effect = [](Till &t, const std::string &) { return stockAt(t, kBranch); },
             .expected = -2};
    c[QStringLiteral("stock movement")] = Case{
        .method = "POST",
        .path = "/stock/movements",
        .send = [](Till &t, const std::string &, ActionKey key, int) -> QCoro::Task<> {
            stock::MovementDraft draft{kBranch, kOther, kProduct, std::nullopt, 1, QStringLiteral("van")};
            stock::StockService service(t.client, t.engine);
            co_await service.createMovement(draft, key);
        },
        // Recorded in transit: the goods move when it is received.
        .effect = [](Till &t, const std::string &) { return documentsOf(t, "stock_movement"); },
        .expected = 1};
    c[QStringLiteral("cash entry")] =
        Case{.method = "POST",
             .path = "/cash/entries",
             .queues = true,
             .send = [](Till &t, const std::string &, ActionKey key, int) -> QCoro::Task<> {
                 cash::CashService service(t.client, t.engine);
                 co_await service.addEntry(entry(12), key);
             },
             .effect = [](Till &t, const std::string &) { return balanceOf(t, "book-petty"); },
             .expected = -12};
    // The entry of 20 is out of the book before the first reading. Changing it to 25 takes only
    // the difference: -(25 - 20) = -5.
    c[QStringLiteral("cash entry changed")] =
        Case{.method = "PUT",
             .path = "/cash/entries/[^/]+",
             .prepare = [](Till &t) { return newEntry(t, 20); },
             .send = [](Till &t, const std::string &id, ActionKey key, int) -> QCoro::Task<> {
                 cash::CashService service(t.client, t.engine);
                 co_await service.updateEntry(QString::fromStdString(id), entry(25), key);
             },
             .effect = [](Till &t, const std::string &) { return balanceOf(t, "book-petty"); },
             .expected = -5};
    // As with the change above, 30 becoming 35 shows as -5. The reason is retyped for the retry
    // while the amount stays, so the reworded reason must not make it another action.
    c[QStringLiteral("cash entry corrected")] =
        Case{.method = "POST",
             .path = "/cash/entries/[^/]+/correct",
             .prepare = [](Till &t) { return newEntry(t, 30); },
             .send = [](Till &t, const std::string &id, ActionKey key, int attempt) -> QCoro::Task<> {
                 cash::EntryForm form = entry(35);
                 form.reason =
                     attempt == 0 ? QStringLiteral("miscounted") : QStringLiteral("miscounted the coins");
                 cash::CashService service(t.client, t.engine);
                 co_await service.correctEntry(QString::fromStdString(id), form, key);
             },
             .effect = [](Till &t, const std::string &) { return balanceOf(t, "book-petty"); },
             .expected = -5};
    // Deleting an entry of money out gives the 40 back, hence the plus sign. By the retry the
    // entry is already gone, and the service still has to answer it as done: a failure there would
    // fail the row.
    c[QStringLiteral("cash entry deleted")] =
        Case{.method = "DELETE",
             .path = "/cash/entries/[^/]+",
             .prepare = [](Till &t) { return newEntry(t, 40); },
             .send = [](Till &t, const std::string &id, ActionKey key, int) -> QCoro::Task<> {
                 cash::CashService service(t.client, t.engine);
                 co_await service.deleteEntry(QString::fromStdString(id), key);
             },
             .effect = [](Till &t, const std::string &) { return balanceOf(t, "book-petty"); },
             .expected = 40};
    c[QStringLiteral("cash history import")] =
        Case{.method = "POST",
             .path = "/cash/import",
             .send = [](Till &t, const std::string &, ActionKey key, int) -> QCoro::Task<> {
                 // The row names no book, so it goes to the default one, whose name has to be that
                 // of the book the effect reads. The date is written year first, which leaves no
                 // day and month to mix up.
                 ImportDraft draft{ImportKind::cashEntries,
                                   {.dayFirst = false, .defaultBookName = QStringLiteral("Petty cash")},
                                   {{{QStringLiteral("date"), QDate::currentDate().toString(Qt::ISODate)},
                                     {QStringLiteral("type"), QStringLiteral("OUT")},
                                     {QStringLiteral("amount"), QStringLiteral("3")}}}};
                 ImportService service(t.client, t.engine);
                 co_await service.upload(draft, key);
             },
             .effect = [](Till &t, const std::string &) { return balanceOf(t, "book-petty"); },
             .expected = -3};
    // The code comes from `prepare`, so both tries send the same one. A second import under it
    // would change the product and leave the count as it is, so in this case a repeat shows in the
    // client UUIDs compared at the end of the test.
    c[QStringLiteral("product import")] =
        Case{.method = "POST",
             .path = "/products/import",
             // A code of its own per row: the same code again would change that product, not add one.
             .prepare = [](Till &) { return "LOST-" + uuidV4().left(8).toStdString(); },
             .send = [](Till &t, const std::string &sku, ActionKey key, int) -> QCoro::Task<> {
                 ImportDraft draft{ImportKind::products,
                                   {},
                                   {{{QStringLiteral("sku"), QString::fromStdString(sku)},
                                     {QStringLiteral("name"), QStringLiteral("Lost Answer Tea")},
                                     {QStringLiteral("sellingprice"), QStringLiteral("9")}}}};
                 ImportService service(t.client, t.engine);
                 co_await service.upload(draft, key);
             },
             .effect = [](Till &t, const std::string &) { return count(t.get("/products")); },
             .expected = 1};
    c[QStringLiteral("price list sent")] =
        Case{.method = "POST",
             .path = "/pricing-notify/send",
             .send = [](Till &t, const std::string &, ActionKey key, int) -> QCoro::Task<> {
                 stock::StockService service(t.client, t.engine);
                 co_await service.sendPriceList(QStringLiteral("pc-wholesale"), key);
             },
             .effect = [](Till &t, const std::string &) { return documentsOf(t, "price_list_send"); },
             .expected = 1};
    // Nothing else is read than the stock: an invoice of two takes two out at kBranch as soon as
    // it is made.
    c[QStringLiteral("sales invoice")] =
        Case{.method = "POST",
             .path = "/sales-orders",
             .queues = true,
             .send = [](Till &t, const std::string &, ActionKey key, int) -> QCoro::Task<> {
                 SalesDocumentService service(t.client, t.engine);
                 co_await service.create(invoice(), key);
             },
             .effect = [](Till &t, const std::string &) { return stockAt(t, kBranch); },
             .expected = -2};
    // Each row pays an invoice of its own on which nothing was paid, so amountPaid goes from 0 to
    // 3, and would reach 6 if the payment were taken twice.
    c[QStringLiteral("customer payment")] = Case{
        .method = "POST",
        .path = "/payments",
        .queues = true,
        .prepare = [](Till &t) { return t.made("/sales-orders", invoice().toJson()); },
        .send = [](Till &t, const std::string &id, ActionKey key, int) -> QCoro::Task<> {
            CustomerPayment payment{
                .salesOrderId = QString::fromStdString(id), .amount = 3, .method = QStringLiteral("cash")};
            co_await receiveCustomerPayment(t.engine, payment, key);
        },
        .effect = [](Till &t,
                     const std::string &id) { return number(t.get("/sales-orders/" + id), "amountPaid"); },
        .expected = 3};
    c[QStringLiteral("refund, retried after a restart")] =
        Case{.method = "POST",
             .path = "/sales-orders",
             .restarts = true,
             .send = [](Till &t, const std::string &, ActionKey key, int attempt) -> QCoro::Task<> {
                 // The refund line copies price, discount and tax from the first line of the sale,
                 // so that it gives back what was charged. Both rows refund one unit of this same
                 // sale.
                 const bj::value sold = t.get("/sales-orders/so-demo-1").at("lines").as_array()[0];
                 SalesDocumentLine line{.productId = QString::fromStdString(text(sold, "productId")),
                                        .description = QString::fromStdString(text(sold, "description")),
                                        .quantity = 1,
                                        .unitPrice = number(sold, "unitPrice"),
                                        .discountPct = number(sold, "discountPct"),
                                        .taxRate = number(sold, "taxRate")};
                 RefundDraft draft{.branchId = kBranch,
                                   .refundOfId = QStringLiteral("so-demo-1"),
                                   .method = attempt == 0 ? QStringLiteral("Card") : QStringLiteral("Cash"),
                                   .lines = {line}};
                 // The retry comes from a new key, as after a restart: the kept attempt gives its UUID.
                 const ActionKey used = attempt == 0 ? key : ActionKey();
                 // New on each try as well, so the kept attempt cannot live in this object: the
                 // second one has to find it elsewhere, with neither the old key nor the same way
                 // of paying back to go by.
                 RefundService service(t.client, t.engine);
                 co_await service.refund(draft, used);
             },
             .effect =
                 [](Till &t, const std::string &) {
                     return count(t.get("/sales-orders?type=REFUND&refundOfId=so-demo-1"));
                 },
             .expected = 1};
    return c;
}

} // namespace

class TestLostAnswers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after the directory, so it is destroyed first and the process does not lose its
    // files while it still runs.
    std::unique_ptr<StandinProcess> m_service;

private Q_SLOTS:
    // Started once for all rows. Stock and balances therefore build up over the run, and the test
    // compares changes, never fixed totals.
    void initTestCase() { m_service = std::make_unique<StandinProcess>(m_dir.path()); }
    // A process that ends with anything but 0 fails the run, even if every row passed.
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void aRetryMovesOnce_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("badGateway");
        for (const auto &[name, c] : cases()) {
            // Both rows of a case carry its plain name in the first column, since the test looks
            // the case up by it; only the row's title tells them apart.
            QTest::newRow(name.toUtf8().constData()) << name << false;
            // A gateway's failure is no answer: the refund stays kept, and the retry from a new key takes it
            // up.
            QTest::newRow((name + QStringLiteral(", answered by a failing gateway")).toUtf8().constData())
                << name << true;
        }
    }
    // Measures the effect, makes the first try with its answer lost, checks that the service took
    // it once, then retries with answers let through and measures again. The retry is either the
    // outbox's push or a second call, and both must leave the effect where the first try put it.
    void aRetryMovesOnce()
    {
        QFETCH(QString, action);
        QFETCH(bool, badGateway);
        const Case c = cases().at(action);
        // The outbox does the retry only when the path queues and the line dropped. After a 502
        // nothing is queued, so a second call is needed on every path.
        const bool outboxRetries = c.queues && !badGateway;
        // A new Till for each row brings a client, engine and server of its own, so the requests
        // recorded and the pending count below belong to this row alone.
        Till till(*m_service);
        till.badGateway = badGateway;
        till.lostMethod = c.method;
        till.lostPath = std::regex(c.path);
        const std::string prepared = c.prepare(till);
        // Taken after `prepare`, so that what set-up itself moved is part of the starting figure.
        const double before = c.effect(till, prepared);
        ActionKey key;

        till.losing = true;
        bool lost = false;
        // Either exception counts as the answer being lost. Anything else thrown gets past and
        // fails the row.
        try {
            wait(c.send(till, prepared, key, 0));
        } catch (const OfflineException &) {
            lost = true;
        } catch (const ApiException &) {
            lost = true;
        }
        // A path that queues takes a lost answer in its stride; the others report it.
        QCOMPARE(lost, !outboxRetries);
        // The key is passed by value, yet its state is read here from the test's own copy, so
        // copies must share it. It stays pending while the outcome is unknown to the caller; once
        // the outbox has the action, the key is done with.
        QVERIFY(key.isPending() == lost);
        QCOMPARE(c.effect(till, prepared), before + c.expected); // taken once already

        till.losing = false;
        if (outboxRetries) {
            // Exactly one action waits. The push runs with answers let through again and must
            // empty the outbox, even though the service has already taken that action.
            QCOMPARE(wait(till.engine.pendingCount()), qint64(1));
            wait(till.engine.pushPending());
            QCOMPARE(wait(till.engine.pendingCount()), qint64(0));
        } else {
            // Outside any try block: the service must answer the repeat as a success, and an error
            // here fails the row.
            wait(c.send(till, prepared, key, 1));
        }
        // After a restart case the second try used another key, so this one was never settled. In
        // all other cases the retry must have cleared it.
        QVERIFY(!key.isPending() || c.restarts);
        // The same figure as after the first try. A goods receipt of 3 taken twice would give
        // before + 6 here.
        QCOMPARE(c.effect(till, prepared), before + c.expected);

        // Both tries carried one client UUID.
        QStringList uuids;
        for (const RecordedRequest &r : till.server.requests()) {
            // Reads carry no client UUID, and an empty body has no JSON to parse.
            if (r.method == "GET" || r.body.empty())
                continue;
            const bj::value body = r.json();
            auto gather = [&](const bj::object &o) {
                if (const bj::value *u = o.if_contains("clientUuid"); u && u->is_string())
                    uuids << QString::fromUtf8(u->get_string().data(), qsizetype(u->get_string().size()));
            };
            if (body.is_object())
                gather(body.as_object());
            // The outbox wraps its actions in a list, with the original body under `payload`, so
            // the UUID of a queued retry is found one level deeper than that of a direct call.
            if (const bj::value *docs =
                    body.is_object() ? body.as_object().if_contains("documents") : nullptr)
                for (const bj::value &d : docs->as_array())
                    gather(d.at("payload").as_object());
        }
        uuids.removeDuplicates();
        // None at all fails as well as two: the action has to carry a UUID, also when it is a
        // deletion.
        QCOMPARE(uuids.size(), 1);
        // A dropped request may still be winding up in the client. Waiting for it here keeps the
        // Till from being destroyed with one in flight.
        QTRY_COMPARE(till.client.unfinished(), 0);
    }
};

// The application object must exist before the tests run, as Qt's event loop and networking depend
// on it. qExec's result becomes the exit code, so it is 0 only when no row failed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestLostAnswers test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_lost_answers.moc"

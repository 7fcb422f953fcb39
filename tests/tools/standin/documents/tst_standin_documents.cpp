// Documents that a client may send twice - posted straight, uploaded from its
// outbox, or both - count once, and change what a user then checks: stock,
// cost prices, a supplier's bill, a cash book's balance. What cannot be true
// is refused both ways and leaves nothing behind. A kind the stand-in does
// not serve waits in the client's outbox (the real sync engine's) until it
// is served, and is then taken once.
#include "client_reads.h"
#include "standin_process.h"
#include "task_wait.h"
#include "test_home.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "data/local/app_database.h"
#include "data/local/connection/database_connection.h"
#include "data/remote/api_client.h"
#include "platform/preferences.h"
#include "services/sync/document_kinds.h"
#include "services/sync/sync_engine.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;
namespace tj = tandivo::json;

namespace {

// Gives the value for "clientUuid", by which the service knows a repeat. Each new document needs
// its own, or it would be taken for one sent before.
std::string freshUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// A document of each kind that the demo business takes, without its client UUID.
bj::object validBody(const QString &entity)
{
    // No branch is named, yet the sale is expected to take its 2 units from br-accra, which is
    // where effectOf reads the stock.
    if (entity == u"sales_order")
        return bj::object{{"type", "INVOICE"},
                          {"branchId", nullptr},
                          {"customerId", "cust-001"},
                          {"lines", bj::array{bj::object{{"productId", "prod-002"},
                                                         {"description", "Fanta Orange 500ml"},
                                                         {"quantity", 2},
                                                         {"unitPrice", 6},
                                                         {"discountPct", 0},
                                                         {"taxRate", 0}}}},
                          {"amountPaid", 0}};
    // The amount is small because several rows pay it on the same document, which must still have
    // a balance left for each of them.
    if (entity == u"payment")
        return bj::object{
            {"salesOrderId", "so-i3"}, {"customerId", "cust-005"}, {"amount", 1}, {"method", "cash"}};
    if (entity == u"stock_adjustment")
        return bj::object{{"branchId", "br-accra"}, {"productId", "prod-003"},
                          {"variantId", nullptr},   {"quantity", 5},
                          {"type", "CORRECTION"},   {"reason", "found in the back"}};
    // 10 units at 3 make a total of 30. The refusal of 30.01 as the amount paid and the settling
    // payment of 30 both rest on this sum.
    if (entity == u"purchase_receive")
        return bj::object{
            {"branchId", "br-accra"},
            {"supplierId", "sup-nestle"},
            {"amountPaid", 0},
            {"lines", bj::array{bj::object{{"productId", "prod-004"}, {"quantity", 10}, {"unitCost", 3}}}}};
    // The bill belongs to this supplier. A refusal row swaps the supplier alone to make the two
    // disagree.
    if (entity == u"supplier_payment")
        return bj::object{{"supplierId", "sup-kasapreko"},
                          {"purchaseId", "pur-demo-1"},
                          {"amount", 10},
                          {"method", "cash"}};
    // What a user may leave blank is sent as null, not left out, and a null date is accepted.
    if (entity == u"cash_entry")
        return bj::object{{"bookId", "book-petty"},   {"type", "IN"},     {"amount", 25},
                          {"date", nullptr},          {"mode", "cash"},   {"categoryId", nullptr},
                          {"subCategoryId", nullptr}, {"party", nullptr}, {"note", nullptr},
                          {"reference", nullptr}};
    // A mistyped kind stops the test here instead of sending an empty document that would be
    // refused for the wrong reason.
    throw std::invalid_argument("no body for " + entity.toStdString());
}

// The path comes from the client's own table of kinds, so a test posts where the client would
// post.
std::string pathOf(const QString &entity)
{
    for (const DocumentKind &k : documents::all)
        if (k.entity == entity)
            return k.path.toString().toStdString();
    throw std::invalid_argument("no kind " + entity.toStdString());
}

// Works on a copy, so one body can be sent again under another UUID while the first stays as it
// was.
bj::object withUuid(bj::object body, const std::string &uuid)
{
    body["clientUuid"] = uuid;
    return body;
}

// The members of `changes` set on `body`.
bj::object changed(bj::object body, const QString &changes)
{
    // An empty text is not valid JSON, so it has to be caught before parsing. It stands for a row
    // that changes nothing.
    if (changes.isEmpty())
        return body;
    const bj::value c = tj::parse(changes);
    // Each member named is replaced whole, not merged: {"lines":[]} drops every line of the valid
    // body. Members that are not named stay valid.
    for (const auto &m : c.as_object())
        body[m.key()] = m.value();
    return body;
}

// The outbox form of a document: a list with one entry that wraps the same payload a direct post
// would send, with its kind and device beside it.
bj::array upload(const QString &entity, const bj::object &payload)
{
    return bj::array{
        bj::object{{"entity", entity.toStdString()}, {"deviceId", "till-7"}, {"payload", payload}}};
}

double numberIn(const bj::value &v, std::string_view key)
{
    // A missing member reads as -1, so that it cannot pass for the balance of 0 that a paid bill
    // must show.
    return tj::numberOr(tj::asObject(v), key, -1);
}

} // namespace

// All tests share one service and its demo data, so they mostly compare a figure before and after
// instead of expecting a fixed one. A body usually goes from validBody through withUuid and
// changed to sent, which delivers it either way and puts the answer into words, while effectOf
// reads the figure that it should have moved.
class TestStandinDocuments : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Empty until initTestCase has run. It is declared after m_dir, so it is destroyed before the
    // directory is removed.
    std::unique_ptr<StandinProcess> m_service;
    std::string m_admin;
    // The token of a user who may neither adjust stock nor keep the cash book, for the rows
    // refused with 403.
    std::string m_cashier;

    const StandinProcess &s() const { return *m_service; }

    // Throws when the purchase cannot be read, because the QCOMPARE macros return without a value
    // and so cannot be used in a function that has a result. book() throws for the same reason.
    bj::object bill(const std::string &id) const
    {
        const Answer a = s().get("/purchases/" + id, m_admin);
        if (a.status != 200)
            throw std::runtime_error("no purchase " + id);
        return a.json().as_object();
    }

    bj::object book(const std::string &id) const
    {
        // The book is looked up in the list of all books, so its balance is the one a user sees
        // there.
        const bj::value books = s().get("/cash/books", m_admin).json();
        for (const bj::value &b : books.as_array())
            if (b.at("id") == bj::value(id))
                return b.as_object();
        throw std::runtime_error("no cash book " + id);
    }

    // Asks for the unpaid bills of one supplier. A bill that is not among them is an ordinary
    // answer here, not an error: it is paid or belongs to someone else.
    bool owedBillsHave(const std::string &supplierId, const bj::value &billId) const
    {
        const bj::value bills = s().get("/purchases?supplierId=" + supplierId + "&unpaid=1", m_admin).json();
        for (const bj::value &b : bills.as_array())
            if (b.at("id") == billId)
                return true;
        return false;
    }

    // What a document of the kind changes, read where a user reads it.
    double effectOf(const QString &entity) const
    {
        // Always read with the admin's token, even when a cashier sent the document, so a missing
        // right cannot disturb the reading.
        if (entity == u"sales_order")
            return stockOf(s(), m_admin, "br-accra", QStringLiteral("prod-002"));
        if (entity == u"payment")
            return salesOrderOf(s(), m_admin, "so-i3").amountPaid;
        if (entity == u"stock_adjustment")
            return stockOf(s(), m_admin, "br-accra", QStringLiteral("prod-003"));
        if (entity == u"purchase_receive")
            return stockOf(s(), m_admin, "br-accra", QStringLiteral("prod-004"));
        if (entity == u"supplier_payment")
            return numberIn(bill("pur-demo-1"), "balance");
        // Any other kind ends up here. The tests call validBody first, which throws for an unknown
        // kind, so in practice this is the cash entry.
        return numberIn(book("book-petty"), "balance");
    }

    // Sends the document one way; what came back, in words.
    QString sent(const QString &way, const QString &entity, const bj::object &body,
                 std::string *recordId = nullptr, const std::string &token = {}) const
    {
        // No token given means the admin.
        const std::string t = token.empty() ? m_admin : token;
        if (way == u"post") {
            const Answer a = s().send("POST", pathOf(entity), body, t);
            // Parsed before the status is looked at, because a refusal has its reason in the body
            // too.
            const bj::value reply = a.json();
            if (a.status != 200 && a.status != 201)
                return QStringLiteral("refused %1: %2")
                    .arg(a.status)
                    .arg(tj::text(reply.as_object(), "error"));
            // A repeat is answered with the record that the document made.
            if (reply.at("clientUuid") != body.at("clientUuid"))
                return QStringLiteral("another record");
            // Only a direct post that was taken fills this in. After an upload or a refusal the
            // caller's string stays as it was.
            if (recordId)
                *recordId = std::string(reply.at("id").as_string());
            // 201 means that this request made the record, 200 that an earlier one did and its
            // record is shown again.
            return a.status == 201 ? QStringLiteral("created") : QStringLiteral("answered");
        }
        const Answer a = s().send("POST", "/sync/push", upload(entity, body), t);
        const QList<sync::PushResult> results = pushResults(a);
        // One document was uploaded, so exactly one result must come back.
        if (results.size() != 1)
            return QStringLiteral("%1 results").arg(results.size());
        if (!results[0].accepted)
            return QStringLiteral("rejected: ") + results[0].refusal;
        // The sync engine counts "applied" and "duplicate-skipped" alike as accepted, so the
        // status is read from the raw answer to tell the two apart.
        return tj::textForm(a.json().at("results").at(0).at("status"));
    }

    // Whether the service has kept a document under this UUID. It is used to show that a refusal
    // leaves no trace.
    bool keeps(const std::string &uuid) const
    {
        const bj::value held = s().get("/sync/documents", m_admin).json();
        for (const bj::value &d : held.at("documents").as_array())
            if (d.at("clientUuid") == bj::value(uuid))
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_admin = m_service->signIn(kDemoAdmin);
        m_cashier = m_service->signIn(kDemoCashier);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    // Six kinds, each sent first and second by either way, make 24 rows. All of them run on the
    // same records, so the effects of earlier rows add up and each row measures from its own
    // start.
    void eachKindCountsOnce_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<double>("change");
        // The change in the figure that effectOf reads, with its sign: 2 units sold give -2 in
        // stock, and 10 paid to a supplier give -10 on the bill's balance.
        const std::pair<const char *, double> kinds[] = {{"sales_order", -2},       {"payment", 1},
                                                         {"stock_adjustment", 5},   {"purchase_receive", 10},
                                                         {"supplier_payment", -10}, {"cash_entry", 25}};
        for (const auto &[entity, change] : kinds)
            for (const char *first : {"post", "upload"})
                for (const char *second : {"post", "upload"})
                    QTest::addRow("%s: %s, then %s", entity, first, second)
                        << QString::fromLatin1(entity) << QString::fromLatin1(first)
                        << QString::fromLatin1(second) << change;
    }
    // Sends one body twice and reads the figure after each time: the first must move it by
    // `change`, the second not at all.
    void eachKindCountsOnce()
    {
        QFETCH(QString, entity);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(double, change);
        // Both sendings use this one body and so the same UUID. A fresh UUID for the second would
        // make it a new document that rightly counts again.
        const bj::object body = withUuid(validBody(entity), freshUuid());
        const double before = effectOf(entity);

        std::string firstId, secondId;
        QCOMPARE(sent(first, entity, body, &firstId), first == u"post" ? "created" : "applied");
        QCOMPARE(effectOf(entity), before + change);
        // The answer was lost and the document sent again, or its queued copy uploaded.
        QCOMPARE(sent(second, entity, body, &secondId), second == u"post" ? "answered" : "duplicate-skipped");
        // Still measured from the figure before the first sending: a sale counted twice would show
        // -4 here instead of -2.
        QCOMPARE(effectOf(entity), before + change);
        // An upload gives back no record id, so the ids can be compared only when both were posts.
        if (first == u"post" && second == u"post")
            QCOMPARE(secondId, firstId);
    }

    // Each row starts from a valid document and spoils one thing, by a changed member or by the
    // user who sends it, so the error expected can have only that cause.
    void refusedBothWays_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("changes");
        QTest::addColumn<bool>("asCashier");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // The cashier flag comes last and is false unless given, so only the rows about rights
        // mention it.
        const auto row = [](const char *name, const char *entity, const char *changes, int status,
                            const char *error, bool asCashier = false) {
            QTest::newRow(name) << QString::fromLatin1(entity) << QString::fromLatin1(changes) << asCashier
                                << status << QString::fromUtf8(error);
        };
        // The changes are set after the UUID, which is why this row can blank it.
        row("no client UUID", "cash_entry", R"({"clientUuid":""})", 400, "\"clientUuid\" is missing.");
        row("adjustment of an unknown product", "stock_adjustment", R"({"productId":"nothing"})", 400,
            "Unknown product.");
        // The variant is one of another product than the prod-003 in the valid body.
        row("adjustment of another product's variant", "stock_adjustment", R"({"variantId":"prod-049-v01"})",
            400, "Unknown variant of this product.");
        row("adjustment at an unknown branch", "stock_adjustment", R"({"branchId":"br-nowhere"})", 400,
            "Unknown branch.");
        row("adjustment of 0", "stock_adjustment", R"({"quantity":0})", 400,
            "\"quantity\" must be a number other than 0.");
        row("adjustment of no number", "stock_adjustment", R"({"quantity":"lots"})", 400,
            "\"quantity\" must be a number other than 0.");
        row("adjustment of an unknown type", "stock_adjustment", R"({"type":"THEFT"})", 400,
            "\"type\" must be CORRECTION, WASTE or EXPIRY.");
        // Nothing is changed in the body, so the 403 comes from the user alone.
        row("adjustment by a user without the right", "stock_adjustment", "", 403,
            "You may not adjust stock.", true);
        row("receipt from an unknown supplier", "purchase_receive", R"({"supplierId":"sup-none"})", 400,
            "Unknown supplier.");
        row("receipt without lines", "purchase_receive", R"({"lines":[]})", 400,
            "A receipt needs at least one line.");
        row("receipt of an unknown product", "purchase_receive",
            R"({"lines":[{"productId":"nothing","quantity":1,"unitCost":3}]})", 400,
            "Every line needs a known product.");
        row("receipt of nothing", "purchase_receive",
            R"({"lines":[{"productId":"prod-004","quantity":0,"unitCost":3}]})", 400,
            "Every line needs a quantity above 0.");
        row("receipt below cost nothing", "purchase_receive",
            R"({"lines":[{"productId":"prod-004","quantity":1,"unitCost":-3}]})", 400,
            "A unit cost cannot be below 0.");
        // The valid receipt comes to 10 × 3 = 30, so this is one hundredth too much.
        row("receipt paid above its total", "purchase_receive", R"({"amountPaid":30.01})", 400,
            "\"amountPaid\" must be between 0 and the total.");
        row("receipt at a rate of 0", "purchase_receive", R"({"currency":"USD","fxRate":0})", 400,
            "\"fxRate\" must be above 0.");
        row("supplier payment above the balance", "supplier_payment", R"({"amount":1000000})", 400,
            "The amount is more than the balance.");
        row("supplier payment of nothing", "supplier_payment", R"({"amount":0})", 400,
            "The amount must be greater than 0.");
        row("supplier payment to another supplier's bill", "supplier_payment",
            R"({"supplierId":"sup-nestle"})", 400, "This bill is another supplier's.");
        // Unlike an unknown branch, product or supplier, which give 400, a bill that does not
        // exist is answered with 404.
        row("supplier payment to no bill", "supplier_payment", R"({"purchaseId":"pur-none"})", 404,
            "Purchase not found.");
        row("supplier payment by barter", "supplier_payment", R"({"method":"barter"})", 400,
            "Unknown payment method.");
        row("cash entry in an unknown book", "cash_entry", R"({"bookId":"book-none"})", 400,
            "Unknown cash book.");
        row("cash entry of nothing", "cash_entry", R"({"amount":0})", 400,
            "Enter an amount greater than zero.");
        row("cash entry of an unknown type", "cash_entry", R"({"type":"GIFT"})", 400,
            "\"type\" must be IN, OUT or TRANSFER.");
        row("cash entry on no date", "cash_entry", R"({"date":"yesterday"})", 400,
            "\"date\" must be a date and time.");
        row("cash entry in an unknown category", "cash_entry", R"({"categoryId":"ccat-none"})", 400,
            "Unknown category.");
        // The valid entry has no "transferBookId", so changing the type alone leaves the move
        // without a destination.
        row("money moved to no book", "cash_entry", R"({"type":"TRANSFER"})", 400,
            "Choose the book the money is going to.");
        // The destination is the same book that the valid entry already names as its "bookId".
        row("money moved to its own book", "cash_entry",
            R"({"type":"TRANSFER","transferBookId":"book-petty"})", 400, "Money moves to another book.");
        row("cash entry by someone not the owner", "cash_entry", "", 403,
            "Only the owner of the business keeps the cash book.", true);
        // Here the document is well formed and the state of the sales document is what stands
        // against it, hence 409 and not 400.
        row("payment to a cancelled document", "payment", R"({"salesOrderId":"so-i4"})", 409,
            "This document is closed: it takes no payment.");
        row("sales document without lines", "sales_order", R"({"lines":[]})", 400,
            "A document needs at least one line.");
    }
    // Posts the document and then uploads it under the same UUID. The second must be refused for
    // the same reason, not skipped as a repeat, since a refused document was never taken.
    void refusedBothWays()
    {
        QFETCH(QString, entity);
        QFETCH(QString, changes);
        QFETCH(bool, asCashier);
        QFETCH(int, status);
        QFETCH(QString, error);
        const std::string uuid = freshUuid();
        const bj::object body = changed(withUuid(validBody(entity), uuid), changes);
        const std::string token = asCashier ? m_cashier : m_admin;
        const double before = effectOf(entity);

        QCOMPARE(sent(QStringLiteral("post"), entity, body, nullptr, token),
                 QStringLiteral("refused %1: %2").arg(status).arg(error));
        // An upload's result has no HTTP status of its own for the document, so only the reason is
        // compared.
        QCOMPARE(sent(QStringLiteral("upload"), entity, body, nullptr, token),
                 QStringLiteral("rejected: ") + error);
        // Checked after both tries, so neither may have moved the figure.
        QCOMPARE(effectOf(entity), before);
        QVERIFY(!keeps(uuid));
    }

    // Only a repeat finds a paid bill or a settled document: it is answered,
    // never refused as a payment above the balance.
    void aRepeatOfASettlingPaymentIsAnswered()
    {
        // Nothing is paid on receipt, which leaves a bill of 30 for the payment below to settle in
        // full.
        bj::object receipt = withUuid(validBody(QStringLiteral("purchase_receive")), freshUuid());
        const Answer received = s().send("POST", "/purchases/receive", receipt, m_admin);
        QCOMPARE(received.status, 201);
        const bj::value billId = received.json().at("id");
        const bj::object pay = withUuid(
            bj::object{
                {"supplierId", "sup-nestle"}, {"purchaseId", billId}, {"amount", 30}, {"method", "bank"}},
            freshUuid());
        std::string paymentId, repeatId;
        QCOMPARE(sent(QStringLiteral("post"), QStringLiteral("supplier_payment"), pay, &paymentId),
                 "created");
        // The balance is 0 by now, so this passes only if the service looks for the UUID before it
        // checks the amount against the balance.
        QCOMPARE(sent(QStringLiteral("post"), QStringLiteral("supplier_payment"), pay, &repeatId),
                 "answered");
        // The repeat must lead to the first payment, not to a second one with the same content.
        QCOMPARE(repeatId, paymentId);
        QCOMPARE(sent(QStringLiteral("upload"), QStringLiteral("supplier_payment"), pay),
                 "duplicate-skipped");
        // A new payment to the paid bill is refused.
        QCOMPARE(sent(QStringLiteral("post"), QStringLiteral("supplier_payment"), withUuid(pay, freshUuid())),
                 "refused 409: This bill is paid.");

        // The amount still owed is worked out from the order as it stands, so the payment settles
        // it whatever has been paid before.
        const SalesOrder order = salesOrderOf(s(), m_admin, "so-i1");
        const bj::object settle = withUuid(bj::object{{"salesOrderId", "so-i1"},
                                                      {"customerId", "cust-003"},
                                                      {"amount", order.total - order.amountPaid},
                                                      {"method", "cash"}},
                                           freshUuid());
        QCOMPARE(sent(QStringLiteral("post"), QStringLiteral("payment"), settle), "created");
        // Confirms that the document really is settled, without which the repeats below would
        // prove nothing.
        QCOMPARE(salesOrderOf(s(), m_admin, "so-i1").status, QStringLiteral("PAID"));
        QCOMPARE(sent(QStringLiteral("post"), QStringLiteral("payment"), settle), "answered");
        QCOMPARE(sent(QStringLiteral("upload"), QStringLiteral("payment"), settle), "duplicate-skipped");
    }

    // A UUID is unique across all kinds, not within each: a payment under the UUID of a cash entry
    // is a conflict.
    void aClientUuidNamesOneDocument()
    {
        const std::string uuid = freshUuid();
        QCOMPARE(sent(QStringLiteral("post"), QStringLiteral("cash_entry"),
                      withUuid(validBody(QStringLiteral("cash_entry")), uuid)),
                 "created");
        const bj::object payment = withUuid(validBody(QStringLiteral("payment")), uuid);
        QCOMPARE(sent(QStringLiteral("post"), QStringLiteral("payment"), payment),
                 "refused 409: Another document carries this clientUuid.");
        // It must not be skipped as a duplicate either, or the client would drop a payment that
        // was never recorded.
        QCOMPARE(sent(QStringLiteral("upload"), QStringLiteral("payment"), payment),
                 "rejected: Another document carries this clientUuid.");
    }

    // A delivery lands its carriage in the cost prices (shared by value, in
    // the business currency), sets the prices sent with it, adds the goods at
    // the branch and leaves a bill of what is owed, which payments then clear.
    void aReceiptSetsCostsStockAndABill()
    {
        const double cokeBefore = stockOf(s(), m_admin, "br-kumasi", QStringLiteral("prod-005"));
        const double waterBefore = stockOf(s(), m_admin, "br-kumasi", QStringLiteral("prod-006"));
        // Both lines are worth 50, 10 × 5 and 5 × 10, so each bears 50 of the carriage of 100.
        // That is 50 / 10 = 5 more for each unit of prod-005 and 50 / 5 = 10 more for each unit of
        // prod-006. Sharing by quantity would give other costs, as the quantities differ.
        const bj::object receipt = withUuid(
            bj::object{
                {"branchId", "br-kumasi"},
                {"supplierId", "sup-kasapreko"},
                {"amountPaid", 30},
                {"shippingCost", 100},
                {"reference", "GRN-7"},
                {"lines", bj::array{bj::object{{"productId", "prod-005"}, {"quantity", 10}, {"unitCost", 5}},
                                    bj::object{{"productId", "prod-006"},
                                               {"quantity", 5},
                                               {"unitCost", 10},
                                               {"sellPrice", 26},
                                               {"priceLevels",
                                                bj::array{bj::object{{"pricingCategoryId", "pc-wholesale"},
                                                                     {"price", 24}}}}}}}},
            freshUuid());
        const Answer a = s().send("POST", "/purchases/receive", receipt, m_admin);
        QCOMPARE(a.status, 201);
        const bj::value billId = a.json().at("id");

        // 5 paid for the unit + 5 carriage.
        QCOMPARE(productOf(s(), m_admin, QStringLiteral("prod-005")).costPrice, 10.0);
        const Product water = productOf(s(), m_admin, QStringLiteral("prod-006"));
        // 10 paid for the unit + 10 carriage.
        QCOMPARE(water.costPrice, 20.0);
        // The line's "sellPrice" becomes the base price, and its price level the price for that
        // tier.
        QCOMPARE(water.basePrice, 26.0);
        QCOMPARE(water.unitPriceFor(QStringLiteral("pc-wholesale")), 24.0);
        QCOMPARE(stockOf(s(), m_admin, "br-kumasi", QStringLiteral("prod-005")), cokeBefore + 10);
        QCOMPARE(stockOf(s(), m_admin, "br-kumasi", QStringLiteral("prod-006")), waterBefore + 5);

        // The carriage is not owed to the supplier.
        const bj::object made = bill(std::string(billId.as_string()));
        QCOMPARE(numberIn(made, "total"), 100.0);
        // The goods come to 50 + 50 = 100, of which 30 was paid on receipt.
        QCOMPARE(numberIn(made, "balance"), 70.0);
        QCOMPARE(tj::text(made, "reference"), QStringLiteral("GRN-7"));
        QVERIFY(owedBillsHave("sup-kasapreko", billId));
        // The bill is listed under its own supplier and under no other.
        QVERIFY(!owedBillsHave("sup-nestle", billId));

        // Pays exactly what is left, so the bill has to reach 0 and drop out of the unpaid list.
        const bj::object pay = withUuid(bj::object{{"supplierId", "sup-kasapreko"},
                                                   {"purchaseId", billId},
                                                   {"amount", 70},
                                                   {"method", "cheque"}},
                                        freshUuid());
        QCOMPARE(sent(QStringLiteral("upload"), QStringLiteral("supplier_payment"), pay), "applied");
        QCOMPARE(numberIn(bill(std::string(billId.as_string())), "balance"), 0.0);
        QVERIFY(!owedBillsHave("sup-kasapreko", billId));

        // Bought abroad: the landed cost in the business currency.
        const bj::object foreign = withUuid(
            bj::object{{"branchId", "br-accra"},
                       {"supplierId", "sup-nestle"},
                       {"amountPaid", 0},
                       {"currency", "USD"},
                       {"fxRate", 12.5},
                       {"lines", bj::array{bj::object{
                                     {"productId", "prod-007"}, {"quantity", 4}, {"unitCost", 2.5}}}}},
            freshUuid());
        QCOMPARE(sent(QStringLiteral("upload"), QStringLiteral("purchase_receive"), foreign), "applied");
        // 2.5 USD × 12.5 = 31.25. No carriage was sent, so nothing is added to it.
        QCOMPARE(productOf(s(), m_admin, QStringLiteral("prod-007")).costPrice, 31.25);
    }

    // A correction keeps its sign. Waste and expiry always take goods away by the size of the
    // number: 3 and -3 both lower the stock by 3.
    void adjustmentTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("change");
        QTest::newRow("a correction up") << "CORRECTION" << 4.0 << 4.0;
        QTest::newRow("a correction down") << "CORRECTION" << -2.0 << -2.0;
        QTest::newRow("waste") << "WASTE" << 3.0 << -3.0;
        QTest::newRow("waste typed with a minus") << "WASTE" << -3.0 << -3.0;
        QTest::newRow("expired goods") << "EXPIRY" << 1.5 << -1.5;
    }
    void adjustmentTypes()
    {
        QFETCH(QString, type);
        QFETCH(double, quantity);
        QFETCH(double, change);
        // Every row works on the same stock item, so each reads its own start.
        const double before = stockOf(s(), m_admin, "br-kumasi", QStringLiteral("prod-008"));
        const bj::object body = withUuid(bj::object{{"branchId", "br-kumasi"},
                                                    {"productId", "prod-008"},
                                                    {"variantId", nullptr},
                                                    {"quantity", quantity},
                                                    {"type", type.toStdString()},
                                                    {"reason", ""}},
                                         freshUuid());
        QCOMPARE(sent(QStringLiteral("upload"), QStringLiteral("stock_adjustment"), body), "applied");
        QCOMPARE(stockOf(s(), m_admin, "br-kumasi", QStringLiteral("prod-008")), before + change);
    }

    // Goods the branch never held get a stock item; below zero only where the
    // business allows negative stock.
    void adjustmentsOfGoodsNotHeld()
    {
        // Made without any stock, so that no branch holds an item of it yet.
        const Answer made = s().send(
            "POST", "/products",
            bj::object{{"name", "Shea butter 250g"}, {"sku", "SHEA-250"}, {"basePrice", 30}}, m_admin);
        QCOMPARE(made.status, 201);
        const QString id = tj::text(made.json().as_object(), "id");
        // Asked this way because stockOf throws when there is no item.
        QVERIFY(!holdsStockOf(s(), m_admin, "br-kumasi", id));
        // Every call makes a new UUID, so two adjustments of the same size are two documents and
        // both count.
        const auto adjust = [&](double quantity, const char *type) {
            return sent(QStringLiteral("post"), QStringLiteral("stock_adjustment"),
                        withUuid(bj::object{{"branchId", "br-kumasi"},
                                            {"productId", id.toStdString()},
                                            {"variantId", nullptr},
                                            {"quantity", quantity},
                                            {"type", type},
                                            {"reason", "opening count"}},
                                 freshUuid()));
        };
        QCOMPARE(adjust(7, "CORRECTION"), "created");
        QCOMPARE(stockOf(s(), m_admin, "br-kumasi", id), 7.0);

        // From here on the stock may not go below zero.
        QCOMPARE(s().send("PUT", "/settings", bj::object{{"allowNegativeStock", false}}, m_admin).status,
                 200);
        QCOMPARE(adjust(8, "WASTE"), "refused 400: Only 7 in stock there.");
        // Taking exactly what is there is allowed, which leaves 0.
        QCOMPARE(adjust(7, "WASTE"), "created");
        // Turned on again for the next step, and left on for the tests that follow.
        QCOMPARE(s().send("PUT", "/settings", bj::object{{"allowNegativeStock", true}}, m_admin).status, 200);
        QCOMPARE(adjust(2, "EXPIRY"), "created");
        // 0 left after the waste, less 2 expired.
        QCOMPARE(stockOf(s(), m_admin, "br-kumasi", id), -2.0);
    }

    // Money moved between books leaves the one and reaches the other.
    void moneyMovesBetweenBooks()
    {
        // Both books are read before the move, because tests that ran earlier have changed their
        // balances.
        const bj::object bankBefore = book("book-bank");
        const bj::object pettyBefore = book("book-petty");
        // One document describes both sides: "bookId" is the book that the money leaves and
        // "transferBookId" the one it reaches.
        const bj::object move = withUuid(bj::object{{"bookId", "book-bank"},
                                                    {"type", "TRANSFER"},
                                                    {"amount", 150},
                                                    {"date", "2026-03-02T09:30:00.000Z"},
                                                    {"mode", "bank"},
                                                    {"categoryId", nullptr},
                                                    {"subCategoryId", nullptr},
                                                    {"party", nullptr},
                                                    {"note", "float top-up"},
                                                    {"reference", nullptr},
                                                    {"transferBookId", "book-petty"}},
                                         freshUuid());
        QCOMPARE(sent(QStringLiteral("upload"), QStringLiteral("cash_entry"), move), "applied");
        const bj::object bank = book("book-bank");
        const bj::object petty = book("book-petty");
        QCOMPARE(numberIn(bank, "balance"), numberIn(bankBefore, "balance") - 150);
        // The book that gives counts the amount as moved, while the one that receives counts it
        // under "totalIn".
        QCOMPARE(numberIn(bank, "totalMoved"), numberIn(bankBefore, "totalMoved") + 150);
        QCOMPARE(numberIn(petty, "balance"), numberIn(pettyBefore, "balance") + 150);
        QCOMPARE(numberIn(petty, "totalIn"), numberIn(pettyBefore, "totalIn") + 150);
        // Each book's ledger shows its side.
        const bj::value pettyLedger = s().get("/cash/entries?bookId=book-petty", m_admin).json();
        // The same move is an IN in the book that it reaches and stays a TRANSFER in the book that
        // it left.
        QCOMPARE(pettyLedger.at(0).at("type"), bj::value("IN"));
        QCOMPARE(pettyLedger.at(0).at("amount").to_number<double>(), 150.0);
        const bj::value bankLedger = s().get("/cash/entries?bookId=book-bank", m_admin).json();
        QCOMPARE(bankLedger.at(0).at("type"), bj::value("TRANSFER"));

        // The valid entry is an IN of 25, and these changes turn it into an OUT of 40.
        const bj::object out = withUuid(
            changed(validBody(QStringLiteral("cash_entry")), R"({"type":"OUT","amount":40})"), freshUuid());
        QCOMPARE(sent(QStringLiteral("post"), QStringLiteral("cash_entry"), out), "created");
        // Compared with the balance read after the transfer, so only this entry counts.
        QCOMPARE(numberIn(book("book-petty"), "balance"), numberIn(petty, "balance") - 40);
    }

    // The till's own sync engine: an upload of a kind the stand-in does not
    // serve is neither taken nor refused, and waits in the outbox however
    // often it is sent; once served, it is taken, once.
    void aKindNotServedWaitsInTheOutbox()
    {
        TestHome home;
        platform::SettingsPreferences preferences{home.preferencesFile()};
        db::AppDatabase database{db::openConnection()};
        ApiClient client{m_service->baseUrl()};
        client.setToken(QString::fromStdString(m_admin));
        // Declared after the client, database and preferences it works with, so it is destroyed
        // before them.
        SyncEngine engine{client, database, preferences};
        // Sends the whole list of kinds not served each time, so an empty list puts every kind
        // back into service.
        const auto serve = [&](bj::array unserved) {
            return s()
                .send("PUT", "/standin/documents", bj::object{{"unserved", std::move(unserved)}}, m_admin)
                .status;
        };
        QCOMPARE(serve(bj::array{"cash_entry"}), 200);
        // A direct post of the kind is answered with 404 for as long as it is not served.
        QCOMPARE(s().send("POST", "/cash/entries",
                          withUuid(validBody(QStringLiteral("cash_entry")), freshUuid()), m_admin)
                     .status,
                 404);

        const double before = numberIn(book("book-petty"), "balance");
        // Queued without a UUID. The service refuses a document that has none, so the later
        // success shows that the engine gives it one.
        wait(engine.enqueue(documents::cashEntry, validBody(QStringLiteral("cash_entry"))));
        // A kind that is served, queued behind the one that is not: it is the 1 sent in the first
        // run, so a waiting document does not hold up those after it.
        wait(engine.enqueue(documents::stockAdjustment, validBody(QStringLiteral("stock_adjustment"))));
        // More runs than the refusals that would park a row.
        for (int run = 0; run < 7; ++run)
            QCOMPARE(wait(engine.pushPending()), run == 0 ? 1 : 0);
        // After seven runs the cash entry is still counted as waiting.
        QCOMPARE(wait(engine.counts()), (db::OutboxCounts{1, 0}));
        // Waiting for a kind to be served is not reported as an error.
        QCOMPARE(engine.lastError(), std::nullopt);
        QCOMPARE(numberIn(book("book-petty"), "balance"), before);

        QCOMPARE(serve(bj::array()), 200);
        // The waiting entry goes out on the next run, without being queued again.
        QCOMPARE(wait(engine.pushPending()), 1);
        QCOMPARE(wait(engine.counts()), (db::OutboxCounts{0, 0}));
        QCOMPARE(wait(engine.pushPending()), 0);
        // One 25 only, although the entry was uploaded in many runs before it was taken.
        QCOMPARE(numberIn(book("book-petty"), "balance"), before + 25);
        QCOMPARE(client.unfinished(), 0);
    }

    // The setting accepts only a list of kinds that the service knows. An unknown name is refused,
    // and so is a known name given as plain text instead of in a list.
    void theUnservedListNamesServedKinds()
    {
        QCOMPARE(s().send("PUT", "/standin/documents", bj::object{{"unserved", bj::array{"loyalty_gift"}}},
                          m_admin)
                     .status,
                 400);
        QCOMPARE(
            s().send("PUT", "/standin/documents", bj::object{{"unserved", "cash_entry"}}, m_admin).status,
            400);
    }
};

// A core application is enough here, since the sync engine and its client need no window.
QTEST_GUILESS_MAIN(TestStandinDocuments)
#include "tst_standin_documents.moc"

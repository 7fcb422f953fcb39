/*
 * Builds the till that the tests drive, from stored data to an open screen, and takes it down
 * again. setUp puts an earlier database file in place if one is given, registers the till's
 * objects and routes, prepares the server's answers, then signs in and fills the local tables, so
 * that openTill finds all of it ready. The destructor keeps the event loop turning until the
 * client's requests and the database work behind them have ended, because both would otherwise
 * outlive the objects they use.
 */
#include "till_rig.h"

#include "features/pos/till_objects.h"

namespace tandivo::test {

// productText already writes a "name", so each of these texts holds that key twice, the one given
// here later. The cola costs 6, or 5.4 on the tier "pc-w", which is the tier of the second demo
// customer.
QStringList demoProducts()
{
    return {
        productText(
            "cola",
            R"("name":"Cola 500ml","basePrice":6,"categoryId":"c-bev","category":{"id":"c-bev","name":"Beverages"},)"
            R"("barcodes":[{"barcode":"6001"}],"priceListItems":[{"pricingCategoryId":"pc-w","price":5.4,"minQty":1}])"),
        productText("bread",
                    R"("name":"Bread Loaf","basePrice":20,"category":{"id":"c-bak","name":"Bakery"})"),
        productText("shirt",
                    R"("name":"Polo Shirt","basePrice":120,"category":{"id":"c-clo","name":"Clothing"},)"
                    R"("variants":[{"id":"shirt-m","productId":"shirt","size":"M","sku":"SH-M"},)"
                    R"({"id":"shirt-l","productId":"shirt","size":"L","sku":"SH-L","priceDelta":10}])"),
        productText(
            "phone",
            R"("name":"Phone X","basePrice":1000,"trackSerial":true,"category":{"id":"c-ele","name":"Electronics"})"),
        productText(
            "flour",
            R"("name":"Flour","basePrice":2,"isIngredient":true,"category":{"id":"c-ing","name":"Kitchen Only"})"),
    };
}

QStringList demoCustomers()
{
    return {
        R"({"id":"cust-1","name":"Kwame Mensah","phone":"0244 111 222"})",
        R"({"id":"cust-2","name":"Makola Traders","companyName":"Makola Traders Ltd","pricingCategoryId":"pc-w"})"};
}

TillRig::TillRig(const QString &role, bool canPrintOrders, const QStringList &products,
                 const QStringList &customers, const QString &databaseFrom)
{
    setUp(role, canPrintOrders, products, customers, databaseFrom);
}

// The base takes the device parts first; setUp then runs on a complete ScreenRig, as in the other
// constructor.
TillRig::TillRig(RigParts parts) : ScreenRig(parts)
{
    setUp(QStringLiteral("ADMIN"), true, demoProducts(), demoCustomers(), QString());
}

void TillRig::setUp(const QString &role, bool canPrintOrders, const QStringList &products,
                    const QStringList &customers, const QString &databaseFrom)
{
    // QFile::copy neither creates folders nor overwrites a file, so the folder is made first and
    // the copy has to come before anything creates the new database file.
    if (!databaseFrom.isEmpty()) {
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        QFile::copy(databaseFrom, home.databaseFile());
    }
    pos::provideTillObjects(scope);
    pos::registerPosRoutes(routes());
    server.reply("GET", "/pricing-categories", Reply::json("[]"));
    server.reply("GET", "/promotions/active", Reply::json("[]"));
    signIn(role, canPrintOrders);
    cache(products, customers);
}

TillRig::~TillRig()
{
    // Answers held back by the server are let go first; a request still waiting for one would keep
    // the count of unfinished work above zero through all the rounds below.
    server.releaseHung();
    // A request, or the saves of an upload after its answer, still under
    // way would outlive the client and the database it runs on: the
    // database's queue is drained behind them.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3000 && client.unfinished() > 0; ++i)
            spin(10);
        // The count itself is not used, only the wait for it. An exception is swallowed because
        // one leaving a destructor would end the program.
        try {
            wait(scope.syncEngine().pendingCount());
        } catch (...) {
        }
        spin(20);
    }
    // Stopping here names the cause, where going on would destroy the client under a running
    // request.
    if (client.unfinished() > 0)
        qFatal("a request or a save still under way at the end of the test");
}

// Writes what a signed-in user leaves in the store and the preferences, then has the session
// restore itself from them. restore must come last, since it can only pick up what is already
// written.
void TillRig::signIn(const QString &role, bool canPrintOrders)
{
    store.set(Session::tokenKey, QStringLiteral("tok"));
    prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1"));
    prefs.setValue(QStringLiteral("userName"), QStringLiteral("Ama"));
    prefs.setValue(QStringLiteral("role"), role);
    prefs.setValue(QStringLiteral("branchId"), QStringLiteral("br-1"));
    prefs.setValue(QStringLiteral("canPrintOrders"), canPrintOrders);
    wait(session.restore());
}

// Each record is stored as its JSON text beside the id read from it, so a text must parse as an
// object and carry an "id".
void TillRig::cache(const QStringList &products, const QStringList &customers)
{
    db::ReferenceData data;
    for (const QString &p : products)
        data.products.push_back(db::CachedProductsCompanion::insert(json::text(objectFrom(p), "id"), p));
    for (const QString &c : customers)
        data.customers.push_back(db::CachedCustomersCompanion::insert(json::text(objectFrom(c), "id"), c));
    wait(db::ReferenceStore(database).replaceAll(data));
}

catalog::CatalogProvider &TillRig::catalog()
{
    return scope.shared<catalog::CatalogProvider>();
}

pos::CartProvider &TillRig::cart()
{
    return scope.shared<pos::CartProvider>();
}

pos::PosScreen *TillRig::openTill()
{
    auto *till = open<pos::PosScreen>();
    QCoreApplication::processEvents();
    waitUntilSelling(till);
    return till;
}

// Needs a stacked widget "tillPages" with a page in it. The poll ends after 1000 turns whichever
// page is shown and reports nothing, so a till that is still not selling shows up in the test's
// own checks.
void TillRig::waitUntilSelling(pos::PosScreen *till)
{
    auto *pages = till->findChild<QStackedWidget *>(QStringLiteral("tillPages"));
    for (int i = 0; i < 1000 && pages->currentWidget()->objectName() != QLatin1String("sellingLayout"); ++i)
        spin(10);
}

} // namespace tandivo::test

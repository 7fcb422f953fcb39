// The standalone stand-in service, run as the demo and end-to-end tests run it.
#include "client_reads.h"
#include "standin_process.h"

#include "data/models/customer.h"

#include "core/json.h"
#include "core/json_convert.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo::test;
namespace bj = boost::json;
namespace tj = tandivo::json;

namespace {

bool isEan13(const QString &code)
{
    if (code.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        // A non-digit must stop here, because digitValue() gives -1 for it and the sum could still
        // land on a multiple of ten.
        if (!code[i].isDigit())
            return false;
        // Weights run 1, 3, 1, 3 from the left, with the check digit last at weight 1. For
        // 1234567890128 the even positions add up to 34 and the odd ones to 22, so the sum is 34 +
        // 66 = 100 and the code passes.
        sum += code[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    }
    return sum % 10 == 0;
}

// Builds one sales upload for the Accra branch. Only the uuid, product and quantity vary; the
// price stays 6 and the payment 12, so quantity 2 is paid exactly and quantity 1 is overpaid.
// Equal arguments give an equal document, which the restart test uses both to send a duplicate and
// to compare the stored payload.
bj::object sale(const std::string &uuid, const std::string &productId, double quantity)
{
    return bj::object{
        {"entity", "sales_order"},
        {"deviceId", "till-1"},
        {"payload", bj::object{{"type", "INVOICE"},
                               {"branchId", "br-accra"},
                               {"customerId", nullptr},
                               {"splits", bj::array{bj::object{{"method", "Cash"}, {"amount", 12}}}},
                               {"lines", bj::array{bj::object{{"productId", productId},
                                                              {"variantId", nullptr},
                                                              {"description", "Coca-Cola 500ml"},
                                                              {"quantity", quantity},
                                                              {"unitPrice", 6},
                                                              {"discountPct", 0},
                                                              {"taxRate", 15}}}},
                               {"amountPaid", 12},
                               {"clientUuid", uuid}}}};
}

// An upload of one document the stand-in takes: a payment on the demo's
// first invoice, a cash entry into its petty cash book; another entity gets
// an amount only.
bj::object document(const std::string &entity, const bj::value &clientUuid)
{
    bj::object payload{{"amount", 1}};
    if (entity == "payment") {
        payload["salesOrderId"] = "so-i1";
        payload["method"] = "cash";
    } else if (entity == "cash_entry") {
        payload["bookId"] = "book-petty";
        payload["type"] = "IN";
        payload["mode"] = "cash";
    }
    // A null uuid leaves the member out altogether instead of sending it as null; the push test
    // uses this for the upload it expects to be rejected.
    if (!clientUuid.is_null())
        payload["clientUuid"] = clientUuid;
    return bj::object{{"entity", entity}, {"deviceId", "till-1"}, {"payload", payload}};
}

// Keeps the order of the reply's results, so a test can compare the whole list at once and notice
// a missing or extra result as well as a wrong status.
QStringList statuses(const Answer &a)
{
    QStringList out;
    // Held in a local value so that the array the loop walks lives as long as the loop.
    const bj::value reply = a.json();
    for (const bj::value &r : reply.at("results").as_array())
        out << tj::textForm(r.at("status"));
    return out;
}

// Asks the running service what it holds, so a test can tell a push that stored nothing from one
// that was refused only after storing part of it.
size_t documentCount(const StandinProcess &s, const std::string &token)
{
    return s.get("/sync/documents", token).json().at("documents").as_array().size();
}

} // namespace

// Qt Test calls the private slots in the order they are declared, with initTestCase() first and
// cleanupTestCase() last. A slot ending in _data supplies the rows for the test of the same name,
// which then runs once per row.
class TestStandin : public QObject
{
    Q_OBJECT
    // One service for the tests that change nothing the others read.
    QTemporaryDir m_sharedDir;
    // Declared after the folder so that it is destroyed before it: the process object goes first,
    // then the directory it was given. Empty until initTestCase() fills it.
    std::unique_ptr<StandinProcess> m_shared;

private Q_SLOTS:
    void initTestCase() { m_shared = std::make_unique<StandinProcess>(m_sharedDir.path()); }
    // Stopping the service is a check in itself: it must end with exit code 0 after all the tests
    // that shared it.
    void cleanupTestCase() { QCOMPARE(m_shared->stop(), 0); }

    // A sign-in answers the user with every right the application's session
    // reads, as this service applies it: nothing is left for the application
    // to read as granted and the service then to refuse (a cashier's "Complete"
    // of a stock count).
    void signIn_data()
    {
        // Each row below must stream its values in this column order and with these types; the
        // test fetches them by column name.
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("stock");   // may adjust stock
        QTest::addColumn<double>("limit"); // the deepest discount; -1: none (null)
        QTest::newRow("owner") << "admin@demo.tandivo"
                               << "demo1234" << 200 << "ADMIN" << true << true << -1.0;
        QTest::newRow("cashier") << "cashier@demo.tandivo"
                                 << "demo1234" << 200 << "CASHIER" << false << false << 10.0;
        // Expects the same user as the first row, so the service has to ignore letter case and
        // surrounding spaces in the address.
        QTest::newRow("address in other case, with spaces") << " Admin@Demo.Tandivo "
                                                            << "demo1234" << 200 << "ADMIN" << true << true << -1.0;
        // The right password with one character added, so a comparison that looked only at the
        // beginning would let it through.
        QTest::newRow("wrong password") << "admin@demo.tandivo"
                                        << "demo12345" << 401 << "" << false << false << -1.0;
        // Uses a password that is valid for the demo users, so the address alone is the reason for
        // the refusal.
        QTest::newRow("unknown address") << "nobody@demo.tandivo"
                                         << "demo1234" << 401 << "" << false << false << -1.0;
        QTest::newRow("empty password") << "cashier@demo.tandivo"
                                        << "" << 401 << "" << false << false << -1.0;
    }
    void signIn()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, role);
        QFETCH(bool, owner);
        QFETCH(bool, stock);
        QFETCH(double, limit);
        const StandinProcess &s = *m_shared;

        const Answer a =
            s.send("POST", "/auth/login",
                   bj::object{{"email", email.toStdString()}, {"password", password.toStdString()}});
        QCOMPARE(a.status, status);
        const bj::value json = a.json();
        const bj::object &body = json.as_object();
        // All refused rows expect the very same body, so the reply does not tell an unknown
        // address from a wrong password. There is no user or token to look at after that.
        if (status != 200) {
            QCOMPARE(body, (bj::object{{"error", "Invalid email or password."}}));
            return;
        }
        QCOMPARE(tj::text(body, "token").size(), 64);
        const bj::object &user = body.at("user").as_object();
        // Boost.JSON objects iterate in insertion order, so this list pins both the set of members
        // and their order; a member added to the reply fails the test until it is listed here.
        QStringList keys;
        for (const auto &m : user)
            keys << tj::toQString(m.key());
        QCOMPARE(keys, QStringList({"id", "name", "email", "role", "position", "branchId", "canPrintOrders",
                                    "canAdjustStock", "isOwner", "maxDiscountPct"}));
        QCOMPARE(tj::text(user, "role"), role);
        QVERIFY(!tj::text(user, "id").isEmpty() && !tj::text(user, "name").isEmpty());
        QCOMPARE(tj::textOrNull(user, "branchId"), std::optional(QStringLiteral("br-accra")));
        // Compared as JSON values, so the member has to be a real boolean; a 1 or the text "true"
        // would not match.
        QCOMPARE(user.at("isOwner"), bj::value(owner));
        QCOMPARE(user.at("canPrintOrders"), bj::value(true));
        QCOMPARE(user.at("canAdjustStock"), bj::value(stock));
        // The row's -1 stands for a JSON null. For a real limit to_number() takes either number
        // form, so 10 and 10.0 both match the cashier's row.
        if (limit < 0)
            QVERIFY(user.at("maxDiscountPct").is_null());
        else
            QCOMPARE(user.at("maxDiscountPct").to_number<double>(), limit);
        // The token opens the other endpoints.
        QCOMPARE(s.get("/settings", tj::text(body, "token").toStdString()).status, 200);
    }

    void endpointsNeedAValidToken_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("token");
        // Each pair gives two rows, one with an empty token and one with an invented one, so the
        // six endpoints make twelve rows.
        const char *endpoints[][2] = {{"GET", "/settings"},       {"PUT", "/settings"},
                                      {"GET", "/sync/pull"},      {"POST", "/sync/push"},
                                      {"GET", "/sync/documents"}, {"POST", "/errors/report"}};
        for (const auto &[method, path] : endpoints) {
            QTest::addRow("%s %s without token", method, path) << method << path << "";
            // Has the same 64 characters in length as a genuine token, so length alone cannot give
            // it away.
            QTest::addRow("%s %s with a made-up token", method, path) << method << path << QString(64, u'a');
        }
    }
    void endpointsNeedAValidToken()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, token);
        const StandinProcess &s = *m_shared;
        const std::string p = path.toStdString();
        // Every request with a body sends an empty array. The error report endpoint answers that
        // with 400 once signed in, so a 401 here shows that the token is checked before the body.
        const Answer a = method == u"GET" ? s.get(p, token.toStdString())
                                          : s.send(method.toStdString(), p, bj::array(), token.toStdString());
        QCOMPARE(a.status, 401);
        QCOMPARE(a.json(), bj::value(bj::object{{"error", "Unauthorized"}}));

        // The health endpoint is asked without a token and must answer all the same, even right
        // after a refused request.
        const Answer health = s.get("/health");
        QCOMPARE(health.status, 200);
        QCOMPARE(health.json(),
                 bj::value(bj::object{{"service", "tandivo"}, {"ok", true}, {"role", "shop"}}));
    }

    void pullGivesWhatTheClientsRead()
    {
        const StandinProcess &s = *m_shared;
        const std::string token = s.signIn(kDemoCashier);
        const Answer a = s.get("/sync/pull", token);
        QCOMPARE(a.status, 200);
        const bj::value json = a.json();
        const bj::object &pull = json.as_object();

        // Every element read as the clients read it; a member of the wrong kind throws.
        QSet<QString> ids, codes;
        // Filled completely before the checks below, since a package may name a component that
        // comes later in the list.
        QList<tandivo::Product> products;
        for (const bj::value &v : pull.at("products").as_array()) {
            products << tandivo::Product::fromJson(v.as_object());
            ids << products.back().id;
        }
        QVERIFY(products.size() >= 45);
        // The set drops repeats, so equal sizes mean that no two products share an id.
        QCOMPARE(ids.size(), products.size());

        // One flag for each product feature the demo data has to show. They are gathered with "or"
        // over all products, so a single product with the feature is enough.
        bool variants = false, serial = false, expiry = false, package = false, bundles = false,
             tiers = false;
        for (const tandivo::Product &p : products) {
            for (const QString &code : p.barcodes) {
                QVERIFY2(isEan13(code), qPrintable(code));
                // The set spans all products, so a barcode may not appear twice anywhere in the
                // catalogue, nor twice on one product.
                QVERIFY2(!codes.contains(code), qPrintable(code));
                codes << code;
            }
            // Every part of a package must itself be in the same pull, or a client could not
            // resolve it.
            for (const tandivo::PackageComponent &c : p.packageItems)
                QVERIFY(ids.contains(c.componentProductId));
            QSet<QString> productTiers;
            for (const tandivo::PriceLevel &l : p.priceListItems)
                productTiers << l.pricingCategoryId;
            variants |= !p.variants.isEmpty();
            serial |= p.trackSerial;
            expiry |= p.trackExpiry;
            package |= p.isPackage && !p.packageItems.isEmpty();
            bundles |= !p.bundlePrices.isEmpty();
            // Set equality asks for one product that carries both tiers and no other; two products
            // with one tier each would not do.
            tiers |= productTiers == QSet<QString>{"pc-wholesale", "pc-trade"};
        }
        QVERIFY(variants && serial && expiry && package && bundles && tiers);
        // A variant belongs to the product that lists it.
        for (const bj::value &v : pull.at("products").as_array())
            for (const bj::value &variant : v.at("variants").as_array())
                QCOMPARE(variant.at("productId"), v.at("id"));

        int withTier = 0;
        // has_value() adds 0 or 1, so the sum counts the customers with a pricing tier.
        for (const bj::value &v : pull.at("customers").as_array())
            withTier += tandivo::Customer::fromJson(v.as_object()).pricingCategoryId.has_value();
        QCOMPARE(withTier, 1);

        // Counted from the pull without a branch, as the yardstick for the filtered pull that
        // follows.
        const size_t allStock = pull.at("stockItems").as_array().size();
        const bj::value kumasi = s.get("/sync/pull?branchId=br-kumasi", token).json();
        const bj::array &kumasiStock = kumasi.at("stockItems").as_array();
        // Not empty and strictly fewer than the whole: a filter that is ignored, or one that drops
        // everything, fails here.
        QVERIFY(!kumasiStock.empty() && kumasiStock.size() < allStock);
        for (const bj::value &v : kumasiStock)
            QCOMPARE(tandivo::StockItem::fromJson(v.as_object()).branchId, QStringLiteral("br-kumasi"));
    }

    void settingsKeepTheServiceMembers()
    {
        // Settings are changed below, so this test runs its own service instead of the shared one.
        QTemporaryDir dir;
        StandinProcess s(dir.path());
        const std::string admin = s.signIn(kDemoAdmin);
        const bj::object start = s.get("/settings", admin).json().as_object();
        QCOMPARE(tj::text(start, "shopName"), QStringLiteral("Demo Shop"));
        QCOMPARE(tj::text(start, "currency"), QStringLiteral("GHS"));
        // One of the types the settings offer.
        QCOMPARE(tj::text(start, "businessType"), QStringLiteral("Retail"));

        // Mixes members of different fates: the shop name is taken, the number sent as text is
        // stored as a number, and the slug and demo flag are passed over without an error. The
        // null logo is accepted and leaves the reply as it was.
        const Answer saved = s.send("PUT", "/settings",
                                    bj::object{{"shopName", "Makola Mart"},
                                               {"tenantSlug", "someone-else"},
                                               {"demo", false},
                                               {"loyaltyEarnPerCurrency", "2.5"},
                                               {"logoData", nullptr}},
                                    admin);
        QCOMPARE(saved.status, 200);
        // Starts from the full first reply and changes two members, so any other difference in the
        // answer shows up.
        bj::object expected = start;
        expected["shopName"] = "Makola Mart";
        expected["loyaltyEarnPerCurrency"] = 2.5;
        QCOMPARE(saved.json(), bj::value(expected));
        // Read again on its own, to show that the change was kept and not merely echoed in the
        // reply to the PUT.
        QCOMPARE(s.get("/settings", admin).json(), bj::value(expected));

        // A member of the wrong kind changes nothing.
        const Answer wrong =
            s.send("PUT", "/settings", bj::object{{"shopName", "Other"}, {"phone", 5}}, admin);
        // The valid shop name sent along with the bad phone must not get through either, so the
        // update is all or nothing.
        QCOMPARE(wrong.status, 400);
        QCOMPARE(s.get("/settings", admin).json(), bj::value(expected));

        const Answer cashier =
            s.send("PUT", "/settings", bj::object{{"shopName", "Mine"}}, s.signIn(kDemoCashier));
        // The body would be fine from the owner; it is the cashier's role that gets 403. The token
        // itself is valid, hence not 401.
        QCOMPARE(cashier.status, 403);
        QCOMPARE(s.get("/settings", admin).json(), bj::value(expected));

        // The kiosk links name the address the till reached the service at.
        QCOMPARE(s.get("/settings/network", admin).json(),
                 bj::value(bj::object{{"ips", bj::array{"127.0.0.1"}}}));
    }

    void pushIsIdempotentAcrossARestart()
    {
        QTemporaryDir dir;
        std::string token;
        // Declared outside the block, like the token, because both are needed again after the
        // first process has gone.
        double before = 0;
        {
            StandinProcess s(dir.path());
            token = s.signIn(kDemoCashier);
            before = stockOf(s, token, "br-accra", QStringLiteral("prod-001"));
            // Four uploads but three results: the sale and the first payment are applied, the
            // unknown kind gets no entry, and the payment without a uuid is rejected. The rejected
            // one is therefore at index 2, not 3.
            const Answer first =
                s.send("POST", "/sync/push",
                       bj::array{sale("uuid-a", "prod-001", 2), document("payment", "uuid-b"),
                                 document("loyalty_gift", "uuid-c"), document("payment", nullptr)},
                       token);
            QCOMPARE(first.status, 200);
            // A kind it does not serve is not named: the client sends it again later.
            QCOMPARE(statuses(first), QStringList({"applied", "applied", "rejected"}));
            const bj::value reply = first.json();
            const bj::array &results = reply.at("results").as_array();
            QCOMPARE(results[0].at("clientUuid"), bj::value("uuid-a"));
            QCOMPARE(results[1].at("clientUuid"), bj::value("uuid-b"));
            QVERIFY(!tj::text(results[2].as_object(), "error").isEmpty());
            QCOMPARE(stockOf(s, token, "br-accra", QStringLiteral("prod-001")), before - 2);
            // The first process has to end before the second one opens the same folder; the clean
            // exit is checked along the way.
            QCOMPARE(s.stop(), 0);
        }
        StandinProcess s(dir.path());
        // The earlier token still opens the service after a restart.
        const Answer again =
            s.send("POST", "/sync/push",
                   bj::array{sale("uuid-a", "prod-001", 2), document("payment", "uuid-d")}, token);
        QCOMPARE(again.status, 200);
        // The same sale sent again is recognised by its uuid from before the restart, while the
        // new payment beside it is still applied.
        QCOMPARE(statuses(again), QStringList({"duplicate-skipped", "applied"}));
        // Still two below the starting figure. Had the repeat been booked, it would be four.
        QCOMPARE(stockOf(s, token, "br-accra", QStringLiteral("prod-001")), before - 2);

        const bj::value held = s.get("/sync/documents", token).json();
        QStringList uuids;
        for (const bj::value &d : held.at("documents").as_array())
            uuids << tj::textForm(d.at("clientUuid"));
        // Documents come back in the order they arrived, across both runs. The repeated sale
        // appears once, and neither the unknown kind nor the rejected payment was kept.
        QCOMPARE(uuids, QStringList({"uuid-a", "uuid-b", "uuid-d"}));
        const bj::object &firstDoc = held.at("documents").as_array()[0].as_object();
        QCOMPARE(firstDoc.at("entity"), bj::value("sales_order"));
        QCOMPARE(firstDoc.at("deviceId"), bj::value("till-1"));
        QCOMPARE(firstDoc.at("payload"), sale("uuid-a", "prod-001", 2).at("payload"));
    }

    void saleTakesGoodsOffStockAtItsBranch()
    {
        QTemporaryDir dir;
        StandinProcess s(dir.path());
        const std::string token = s.signIn(kDemoCashier);
        // Asks the service anew on every call, so the same expression gives the figure before the
        // push and after it.
        const auto stock = [&](const char *branch, const char *product) {
            return stockOf(s, token, branch, QString::fromLatin1(product));
        };
        const double coke = stock("br-accra", "prod-001"), cokeKumasi = stock("br-kumasi", "prod-001");
        const double bread = stock("br-accra", "prod-025"), milo = stock("br-accra", "prod-007");
        // Taken before the push, because the list may already hold demo sales; the check further
        // down looks at the growth only.
        const qsizetype listed = recordsIn<tandivo::SalesOrder>(s.get("/sales-orders", token)).size();

        // prod-052 is the hamper package: two loaves and one tin of Milo among its parts.
        const Answer a =
            s.send("POST", "/sync/push",
                   bj::array{sale("uuid-coke", "prod-001", 3), sale("uuid-hamper", "prod-052", 1)}, token);
        QCOMPARE(statuses(a), QStringList({"applied", "applied"}));
        QCOMPARE(stock("br-accra", "prod-001"), coke - 3);
        // The same product at the other branch must stay untouched, as the sale names Accra.
        QCOMPARE(stock("br-kumasi", "prod-001"), cokeKumasi);
        // Selling one hamper lowers the stock of its parts: two loaves and one tin, as its package
        // lists them.
        QCOMPARE(stock("br-accra", "prod-025"), bread - 2);
        QCOMPARE(stock("br-accra", "prod-007"), milo - 1);
        // The sales list shows them, newest first, as the clients read it.
        const QList<tandivo::SalesOrder> sales =
            recordsIn<tandivo::SalesOrder>(s.get("/sales-orders", token));
        QCOMPARE(sales.size(), listed + 2);
        // The hamper was second in the batch and so comes first here. It remains a single line for
        // the package, even though the stock was taken from its parts.
        QCOMPARE(sales[0].lines.size(), 1);
        QCOMPARE(sales[0].lines[0].productId, QStringLiteral("prod-052"));
        // Paid at the till, never more than its total.
        QCOMPARE(sales[0].amountPaid, sales[0].total);
        QCOMPARE(sales[0].status, QStringLiteral("PAID"));
        // The upload carries no user name, so the service has to add it itself.
        QCOMPARE(sales[0].userName, std::optional(QStringLiteral("Kojo Asante")));
    }

    void pushTakesAtMostAHundred()
    {
        QTemporaryDir dir;
        StandinProcess s(dir.path());
        // The owner: cash entries are the owner's to send.
        const std::string token = s.signIn(kDemoAdmin);
        bj::array batch;
        // Gives uuid-0 to uuid-100, which is 101 documents and one too many.
        for (int i = 0; i < 101; ++i)
            batch.push_back(document("cash_entry", bj::value("uuid-" + std::to_string(i))));
        const Answer refused = s.send("POST", "/sync/push", batch, token);
        QCOMPARE(refused.status, 400);
        QVERIFY(!tj::text(refused.json().as_object(), "error").isEmpty());
        // The whole batch is refused; the first hundred are not taken on the quiet.
        QCOMPARE(documentCount(s, token), size_t(0));

        // Drops uuid-100 and leaves exactly one hundred. The same uuids must now come back as
        // applied, which also shows that the refused push did not mark them as seen.
        batch.pop_back();
        const Answer taken = s.send("POST", "/sync/push", batch, token);
        QCOMPARE(taken.status, 200);
        QCOMPARE(statuses(taken), QStringList(100, QStringLiteral("applied")));
        QCOMPARE(documentCount(s, token), size_t(100));

        // A single document outside an array is refused, even though its entity is one the service
        // takes.
        QCOMPARE(s.send("POST", "/sync/push", bj::object{{"entity", "payment"}}, token).status, 400);
    }

    void stateAndFlagsAcrossRestarts()
    {
        QTemporaryDir dir;
        {
            StandinProcess s(dir.path(), {"--business", "hotel"});
            const std::string admin = s.signIn(kDemoAdmin);
            QCOMPARE(s.get("/settings", admin).json().at("businessType"), bj::value("Hotel"));
            QCOMPARE(s.send("PUT", "/settings", bj::object{{"shopName", "Labadi Lodge"}}, admin).status, 200);
            // A report is an object and is answered with 204, no content; the array sent next is
            // refused with 400.
            QCOMPARE(
                s.send("POST", "/errors/report", bj::object{{"where", "app"}, {"message", "boom"}}, admin)
                    .status,
                204);
            QCOMPARE(s.send("POST", "/errors/report", bj::array(), admin).status, 400);
        }
        {
            // Started without flags on the same folder, so both the hotel choice and the new shop
            // name have to come from what the first run saved.
            StandinProcess s(dir.path());
            const bj::value settings = s.get("/settings", s.signIn(kDemoAdmin)).json();
            QCOMPARE(settings.at("businessType"), bj::value("Hotel"));
            QCOMPARE(settings.at("shopName"), bj::value("Labadi Lodge"));
        }
        // Flags given for an existing folder win over what it holds: the business type and the
        // demo password change, while the saved shop name stays.
        StandinProcess s(dir.path(), {"--business", "restaurant", "--demo-password", "another-secret"});
        // The former default password no longer works once another one is given at the start.
        QCOMPARE(s.send("POST", "/auth/login", bj::object{{"email", kDemoCashier}, {"password", "demo1234"}})
                     .status,
                 401);
        const bj::value settings = s.get("/settings", s.signIn(kDemoAdmin, "another-secret")).json();
        QCOMPARE(settings.at("businessType"), bj::value("Restaurant"));
        QCOMPARE(settings.at("shopName"), bj::value("Labadi Lodge"));
    }

    void refusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no data folder") << QStringList{"--port", "0"};
        // Ports end at 65535, so 70000 cannot be one.
        QTest::newRow("port out of range") << QStringList{"--port", "70000", "--data", "x"};
        QTest::newRow("unknown business")
            << QStringList{"--port", "0", "--data", "x", "--business", "casino"};
        QTest::newRow("unknown option") << QStringList{"--port", "0", "--data", "x", "--verbose"};
    }
    void refusesBadArguments()
    {
        // A local copy of the row's list, so the loop below may change it.
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        // The rows are built before this test's folder exists, so they write "x" where the data
        // path belongs and it is put in here.
        for (QString &a : arguments)
            if (a == u"x")
                a = dir.filePath(QStringLiteral("data"));
        QCOMPARE(runStandin(arguments), 2);
        // The arguments have to be checked before the data folder is made, so a refused start
        // leaves nothing behind.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("data"))));
    }
};

// Runs the tests on a QCoreApplication without any GUI. The moc file is included after it because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStandin)
#include "tst_standin.moc"

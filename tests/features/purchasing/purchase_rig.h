/*
 * Signs in a fake session and fills its server with canned answers, so a test can drive the real
 * purchasing screen without a network. The constructor registers the routes and caches the
 * products before a screen exists; a test may then replace a route, and openReady() opens the
 * screen and waits for its loads. From there dialog() finds what the user would see open, and
 * bodyOf() turns a recorded request back into JSON for checking. The routes live in the rig's
 * server, so a changed reply affects later requests of that rig.
 */
#pragma once

// The purchasing screen signed in with a role on the in-process stand-in:
// two products in the catalogue, three suppliers, two branches, the
// purchases given, and a save of a supplier answered with what was sent.

#include "features/purchasing/goods_receipt/receipt_form.h"
#include "features/purchasing/purchase_screen.h"

#include "core/json.h"
#include "services/messaging/messaging_service.h"

#include "signed_in_rig.h"

#include <QDialog>
#include <QTest>

namespace tandivo::test {

inline const char *kRigProducts = R"([
  {"id":"p-soap","sku":"SOAP1","name":"Bar soap","basePrice":10,"costPrice":6},
  {"id":"p-milk","sku":"MILK1","name":"Tin milk","basePrice":12,"costPrice":10,
   "priceListItems":[{"pricingCategoryId":"t-whole","price":15,"minQty":1}]}
])";
inline const char *kRigSuppliers = R"([
  {"id":"sup-1","name":"Kasapreko Distributors","contactPerson":"Ama","phone":"0244"},
  {"id":"sup-2","name":"Nestle Ghana","phone":"0302","email":"orders@nestle.example"},
  {"id":"sup-cash","name":"Cash Purchase"}
])";

struct PurchaseScreenRig : SignedInRig
{
    // The purchases argument is the raw JSON text of the whole list answer, so it must be an
    // array; without it the screen starts with no purchases.
    explicit PurchaseScreenRig(const QString &role = QStringLiteral("MANAGER"), const char *purchases = "[]")
        : SignedInRig(role)
    {
        scope.provide<MessagingService>([](AppScope &s) { return std::make_unique<MessagingService>(s.api()); });
        cacheProducts(QString::fromUtf8(kRigProducts));
        server.reply("GET", "/branches", Reply::json(R"([{"id":"b1","name":"Main shop","code":"M"}])"));
        server.reply("GET", "/suppliers", Reply::json(kRigSuppliers));
        server.reply("GET", "/purchases", Reply::json(purchases));
        server.reply("GET", "/shipments", Reply::json("[]"));
        server.reply("GET", "/pricing-categories",
                     Reply::json(R"([{"id":"t-retail","name":"Retail"},{"id":"t-whole","name":"Wholesale"}])"));
        server.reply("GET", "/settings/rates", Reply::json("[]"));
        // The sent fields come back unchanged except the id, which is overwritten, so the saved
        // supplier reads just as the form posted it.
        const auto echo = [](const RecordedRequest &r, const std::string &id, int status) {
            boost::json::object o = r.json().as_object();
            o["id"] = id;
            return Reply::of(o, status);
        };
        server.route("POST", "/suppliers", [echo](const RecordedRequest &r) { return echo(r, "sup-new", 201); });
        // The id is cut from the path: "/suppliers/sup-1" less its first 11 characters gives
        // "sup-1".
        server.route("PUT", "^/suppliers/.+$", [echo](const RecordedRequest &r) {
            return echo(r, r.path.substr(std::string("/suppliers/").size()), 200);
        });
        navigator.push(new QWidget);
    }

    // The wait covers both the screen's load and the receipt form's own preparation. Its result is
    // dropped, so after 8 seconds the screen is returned even if still loading, and the test's
    // next check fails instead.
    purchasing::PurchaseScreen *openReady()
    {
        auto *screen = open<purchasing::PurchaseScreen>(false);
        (void)QTest::qWaitFor([screen] { return !screen->loading() && !screen->receiptForm()->preparing(); }, 8000);
        return screen;
    }

    // The open dialog of that name, or nullptr.
    template <typename D = QDialog> D *dialog(const char *name) const
    {
        // A closed dialog can still be a child of the window until it is deleted, so a match by
        // name alone is not enough.
        for (D *d : navigator.window()->findChildren<D *>(QLatin1String(name))) {
            if (d->isVisible())
                return d;
        }
        return nullptr;
    }
};

inline boost::json::object bodyOf(const RecordedRequest &r)
{
    return json::parse(QByteArray::fromStdString(r.body)).as_object();
}

} // namespace tandivo::test

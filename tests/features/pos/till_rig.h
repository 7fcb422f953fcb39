#pragma once

// The till under test: a screen rig whose local tables hold a small
// catalogue, a signed-in user of the role given, the till's shared objects
// and routes registered, and the stand-in answering what the till reads when
// it opens (no tiers, no offers unless a test says otherwise). Its code is
// built once for the folder's tests (till_rig.cpp).

#include "pos_fixtures.h"
#include "screen_rig.h"
#include "task_wait.h"

#include "core/json_convert.h"
#include "data/local/reference_store.h"
#include "features/pos/cart/cart_provider.h"
#include "features/pos/checkout/order_fulfilment.h"
#include "features/pos/pos_routes.h"
#include "features/pos/pos_screen.h"
#include "services/catalog/catalog_provider.h"
#include "services/session/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStackedWidget>

#include <memory>

namespace tandivo::test {

// Three drinks (one with variants, one serial-tracked phone) and a bakery
// item, an ingredient the till does not offer, two customers (one on the
// wholesale tier).
QStringList demoProducts();
QStringList demoCustomers();

struct TillRig : ScreenRig
{
    // `databaseFrom`: the database file of an earlier run to start from (a restart).
    explicit TillRig(const QString &role = QStringLiteral("ADMIN"), bool canPrintOrders = true,
                     const QStringList &products = demoProducts(),
                     const QStringList &customers = demoCustomers(), const QString &databaseFrom = QString());

    // The demo till with real device parts (a real serial writer).
    explicit TillRig(RigParts parts);

    void setUp(const QString &role, bool canPrintOrders, const QStringList &products,
               const QStringList &customers, const QString &databaseFrom);

    // What the till started ends before the client goes.
    ~TillRig();

    void signIn(const QString &role, bool canPrintOrders);
    void cache(const QStringList &products, const QStringList &customers);

    catalog::CatalogProvider &catalog();
    pos::CartProvider &cart();

    // Opens the till and waits until it sells (its catalogue loaded).
    pos::PosScreen *openTill();

    static void waitUntilSelling(pos::PosScreen *till);
};

} // namespace tandivo::test

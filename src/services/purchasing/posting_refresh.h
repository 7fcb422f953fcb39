#pragma once

// What a posting changed in the catalogue, read again from the service: the
// posted products (their cost and prices) and their stock at the branch the
// goods went to. The purchase screens then show what is now true, not what
// was pulled at sign-in.
//
//     startDetached(refreshPostedProducts(&scope.api(), &catalogue, {"p-soap"}, "b1"));

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>

namespace tandivo {
class ApiClient;
} // namespace tandivo

namespace tandivo::catalog {
class CatalogProvider;
} // namespace tandivo::catalog

namespace tandivo::purchasing {

// GET "/products/<id>" for each id (one that cannot be read is left as it
// is) and GET "/stock/items" of the branch and those products (only their
// items kept, whatever comes), then both into the catalogue. A failed stock read reaches the
// caller; the products read before it are kept.
QCoro::Task<> refreshPostedProducts(ApiClient *api, catalog::CatalogProvider *catalogue, QStringList productIds,
                                    QString branchId);
// The same, started and left to run: what was posted stands whatever the
// read does, and a read that fails is logged (the next pull brings them).
void startRefreshOfPostedProducts(ApiClient *api, catalog::CatalogProvider *catalogue, QStringList productIds,
                                  QString branchId);

} // namespace tandivo::purchasing

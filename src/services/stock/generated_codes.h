#pragma once

// Barcodes the service has just given out reach the till's catalogue at
// once, not with its next pull: each product is read afresh and handed to
// the catalogue as a changed product (kept in memory and in its stored row),
// a few reads at a time. A product that cannot be read, or whose answer does
// not carry its new code yet (a saved answer served while the line is
// down), is left for the next pull.
//
//     const int left = co_await bringCodesIntoCatalogue(api, catalogue, session, {{productId, code}});

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <utility>

namespace tandivo {
class ApiClient;
class Session;
} // namespace tandivo

namespace tandivo::catalog {
class CatalogProvider;
}

namespace tandivo::stock {

// The number of products left for the next pull. A product the catalogue
// changed while the reads ran (a pull, an editor save) keeps that newer copy;
// one that carries its code by then is not written again. Nothing is written
// when the session changed meanwhile. A failed write of the catalogue's rows
// reaches the caller (the products have changed in memory).
QCoro::Task<int> bringCodesIntoCatalogue(ApiClient &api, catalog::CatalogProvider &catalogue, Session &session,
                                         QList<std::pair<QString, QString>> codes);

} // namespace tandivo::stock

#pragma once

// The rows a receipt line's product picker offers, one a product in list
// order: the name; the SKU and barcodes to match; the SKU and what is on
// hand at the branch to show ("SOAP1  ·  4 in stock"). Made off the
// interface thread over a shared copy of the catalogue's stock levels, so a
// product costs one look-up and, mostly, one string.
//
//     QCoro::Task<QList<PickItem>> making =
//         runOffThread([products, levels, branch] { return receiptPickItems(products, levels, branch); });
//     QList<PickItem> items = co_await std::move(making);

#include "services/catalog/product_list.h"
#include "services/catalog/stock_levels.h"
#include "shared/pickers/pick_rows.h"

#include <QHash>
#include <QStringList>

namespace tandivo::purchasing {

// What the picker says of a product's stock: "none in stock", "4 in stock",
// "-3 in stock - count this first".
QString onHandText(double have);

// The products of these ids (the first of each in list order), found in one
// walk over the catalogue; an id not there is left out.
QHash<QString, const Product *> productsNamed(const catalog::ProductList &products, const QStringList &ids);

// No branch: every product shows "none in stock".
QList<PickItem> receiptPickItems(const catalog::ProductList &products, const catalog::StockLevels &levels,
                                 const QString &branchId);

} // namespace tandivo::purchasing

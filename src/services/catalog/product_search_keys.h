#pragma once

// The text a product is searched by: name, SKU and barcodes in lower case,
// one a line. A shop's keys take tens of megabytes, and the catalogue list
// and a count sheet search the same snapshot at once: they share one set.
//
//     const auto keys = productSearchKeys(products); // off the interface thread
//     if (keys->at(row).contains(query)) ...

#include "services/catalog/product_list.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tandivo::catalog {

QString productSearchKey(const Product &p);

// The key of every product of the snapshot, in list order: the set already
// held for that snapshot when a holder still has it, else made here (a pass
// over every product: call it off the interface thread). Any thread.
std::shared_ptr<const QStringList> productSearchKeys(const ProductList &products);

} // namespace tandivo::catalog

#pragma once

// The lines of a recorded document rebuilt for the editor, from the products
// the service gave: each keeps its recorded quantity, price, discount, tax
// rate and variant (its price counts as typed). Lines whose product is gone
// are listed, so the user sees them before the correction is made.

#include "features/sales/editor/editor_line.h"

#include "data/models/sales_order.h"
#include "services/catalog/product_list.h"

#include <QList>

namespace tandivo::sales {

struct Prefill
{
    QList<EditorLine> lines;
    QList<SalesOrderLine> dropped; // in the document's order
};

// Products sharing an id: the later one counts.
Prefill prefillFrom(const SalesOrder &source, const QList<Product> &products);
Prefill prefillFrom(const SalesOrder &source, const catalog::ProductList &products);

} // namespace tandivo::sales

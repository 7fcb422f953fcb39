#pragma once

// The product pickers' rows of a catalogue snapshot (each product's name,
// with its SKU searched too), made once per snapshot: a shop's 100,000 rows
// took longer to make than the rest of the editor's opening. The newest
// snapshot's rows are kept for the next editor of the same scope; a newer
// snapshot replaces them, and the snapshot itself is never kept by them.
// A handle: copies share what is kept, so a copy goes off the thread.
//
//     ProductPickRows rows = scope.shared<ProductPickRows>();
//     const auto items = co_await runOffThread([rows, products] { return rows.of(products); });

#include "services/catalog/product_list.h"
#include "shared/pickers/pick_rows.h"

#include <QList>

#include <memory>

namespace tandivo::sales {

class ProductPickRows
{
public:
    ProductPickRows();

    // The rows of `products`, in list order: those kept for that snapshot,
    // else made here (a pass over every product: call it off the interface
    // thread). Any thread.
    std::shared_ptr<const QList<PickItem>> of(const catalog::ProductList &products) const;

private:
    struct Kept;
    std::shared_ptr<Kept> m_kept;
};

} // namespace tandivo::sales

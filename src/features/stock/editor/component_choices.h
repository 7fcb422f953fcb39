#pragma once

// The products a package can be made of: every product of the business but
// the one being edited, with what the component picker searches (name, SKU
// and barcodes). The picker's rows are made once, on whichever thread asks
// first (a business may hold 100,000 products).
//
//     auto choices = std::make_shared<ComponentChoices>(catalogue.products(), draft.id);
//     picker.setItemsFrom([choices] { return choices->items(); }, choices->size(), label, callbacks);

#include "services/catalog/product_list.h"
#include "shared/pickers/pick_rows.h"

#include <QList>

#include <mutex>
#include <optional>

namespace tandivo::stock {

class ComponentChoices
{
public:
    ComponentChoices(catalog::ProductList products, const std::optional<QString> &selfId);

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // The candidate behind the picker's item `i`.
    const Product &at(qsizetype i) const;
    // The picker's items, in candidate order; safe from any thread.
    QList<PickItem> items() const;

private:
    void make() const;

    catalog::ProductList m_products;
    std::optional<QString> m_selfId;
    qsizetype m_size = 0;
    mutable QList<qsizetype> m_rows;
    mutable std::once_flag m_made;
    mutable QList<PickItem> m_items;
};

} // namespace tandivo::stock

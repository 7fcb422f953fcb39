/*
 * Maps positions in the picker to rows of the product list, leaving out the product being edited.
 * The size is known from construction, while the rows and items are built together on first use.
 */
#include "features/stock/editor/component_choices.h"

namespace tandivo::stock {

ComponentChoices::ComponentChoices(catalog::ProductList products, const std::optional<QString> &selfId)
    : m_products(std::move(products)), m_selfId(selfId)
{
    // The rows themselves are made with the picker's items, off the interface thread.
    m_size = m_products.size() - (m_selfId && m_products.findId(*m_selfId) ? 1 : 0);
}

const Product &ComponentChoices::at(qsizetype i) const
{
    make();
    return m_products.at(m_rows.at(i));
}

QList<PickItem> ComponentChoices::items() const
{
    make();
    return m_items;
}

void ComponentChoices::make() const
{
    // at() and items() may be called from different threads: one builds, and the others wait until
    // both lists are in place.
    std::call_once(m_made, [this] {
        QList<qsizetype> rows;
        rows.reserve(m_products.size());
        QList<PickItem> items;
        items.reserve(m_products.size());
        qsizetype row = 0;
        for (const Product &p : m_products) {
            // With products A, B, C and B being edited, the rows become 0 and 2, so at(1) gives C.
            if (!m_selfId || p.id != *m_selfId) {
                rows.append(row);
                QString search = p.sku;
                for (const QString &b : p.barcodes)
                    search += u' ' + b;
                items.append(PickItem{p.name, std::move(search), p.sku});
            }
            ++row;
        }
        m_rows = std::move(rows);
        m_items = std::move(items);
    });
}

} // namespace tandivo::stock

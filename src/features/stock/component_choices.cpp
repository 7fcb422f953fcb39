/*
 * Holds a product list and the positions of those on offer, and makes the pick items from them
 * when they are first asked for.
 */
#include "features/stock/component_choices.h"

namespace tandivo::stock {

ComponentChoices::ComponentChoices(catalog::ProductList products, const std::optional<QString> &selfId)
    : m_products(std::move(products))
{
    m_rows.reserve(m_products.size());
    // Positions in m_products, not copies: of three products with selfId naming the second, rows 0
    // and 2 remain.
    for (qsizetype i = 0; i < m_products.size(); ++i)
        if (!selfId || m_products.at(i).id != *selfId)
            m_rows.append(i);
}

QList<PickItem> ComponentChoices::items() const
{
    // Threads asking at the same time wait for one build and share its result.
    std::call_once(m_made, [this] {
        QList<PickItem> items;
        items.reserve(m_rows.size());
        for (const qsizetype row : m_rows) {
            const Product &p = m_products.at(row);
            QString search = p.sku;
            for (const QString &b : p.barcodes)
                search += u' ' + b;
            items.append(PickItem{p.name, std::move(search), p.sku});
        }
        m_items = std::move(items);
    });
    return m_items;
}

} // namespace tandivo::stock

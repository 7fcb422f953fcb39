#include "features/pos/catalogue/product_filter.h"

#include "services/catalog/product_search_keys.h"

#include <QHash>


namespace tandivo::pos {

void ProductFilter::setCatalogue(catalog::ProductList catalogue)
{
    auto prepared = std::make_shared<Prepared>();
    prepared->catalogue = std::move(catalogue);
    m_hasLast = false;
    const catalog::ProductList &products = prepared->catalogue;
    std::vector<int> &offered = prepared->offered;
    std::vector<Entry> &entries = prepared->entries;
    QStringList &categories = prepared->categories;
    QHash<QString, int> categoryIds;
    prepared->keys = catalog::productSearchKeys(products);
    entries.reserve(size_t(products.size()));
    int i = -1;
    for (const Product &p : products) {
        ++i;
        if (p.isIngredient)
            continue;
        offered.push_back(i);
        int category = 0;
        if (p.categoryName && !p.categoryName->isEmpty()) {
            auto it = categoryIds.constFind(*p.categoryName);
            if (it == categoryIds.cend()) {
                // A category named like the "All" chip is that chip.
                const int id = *p.categoryName == allCategories ? 0 : int(categories.size());
                if (id != 0)
                    categories.push_back(*p.categoryName);
                it = categoryIds.insert(*p.categoryName, id);
            }
            category = it.value();
        }
        entries.push_back({i, category});
    }
    m_prepared = std::move(prepared);
}

std::vector<int> ProductFilter::match(const QString &category, const QString &query)
{
    const QString needle = query.trimmed().toLower();
    int categoryId = 0;
    if (category != allCategories) {
        categoryId = int(m_prepared->categories.indexOf(category));
        if (categoryId <= 0) {
            m_hasLast = false;
            return {}; // a chip no offered product carries
        }
    }

    // The fields of a search text are one per line: a needle without a line
    // break never matches across two of them.
    if (needle.contains(QLatin1Char('\n'))) {
        m_hasLast = false;
        return {};
    }

    const std::vector<Entry> &entries = m_prepared->entries;
    const QStringList &keys = *m_prepared->keys;
    std::vector<int> kept;
    auto consider = [&](int e) {
        const Entry &entry = entries[size_t(e)];
        if (categoryId != 0 && entry.category != categoryId)
            return;
        if (!needle.isEmpty() && !keys.at(entry.position).contains(needle))
            return;
        kept.push_back(e);
    };
    if (categoryId == 0 && needle.isEmpty()) {
        // Every offered product (a till opening, a cleared box): no entry
        // needs reading, which at 100,000 products took the interface
        // thread some 15 ms on a loaded machine. Whatever a till must never
        // offer is left out where `offered` is built, not in `consider`.
        // The next search reads every entry, as narrowing from all would.
        m_hasLast = false;
        return m_prepared->offered;
    }
    const bool narrows = m_hasLast && m_lastCategory == category && needle.startsWith(m_lastNeedle);
    if (narrows) {
        kept.reserve(m_lastEntries.size());
        for (int e : m_lastEntries)
            consider(e);
    } else {
        kept.reserve(entries.size());
        for (int e = 0; e < int(entries.size()); ++e)
            consider(e);
    }
    std::vector<int> positions;
    positions.reserve(kept.size());
    for (int e : kept)
        positions.push_back(entries[size_t(e)].position);
    m_lastCategory = category;
    m_lastNeedle = needle;
    m_lastEntries = std::move(kept);
    m_hasLast = true;
    return positions;
}

} // namespace tandivo::pos

/*
 * Puts changed stock items and customers into its own copies of the current lists and gives both
 * back only if every row fits; after one misfit the caller gets nothing, and what was already
 * replaced goes with the copies.
 */
#include "services/catalog/changed_rows.h"

#include "core/json.h"
#include "services/catalog/catalog_row_parser.h"

#include <QHash>

#include <utility>

namespace tandivo::catalog {

std::optional<ChangedInPlace> replacedInPlace(StockLevels stock, QList<Customer> customers,
                                              const db::StagedChanges &changes)
{
    CatalogRowParser parser;
    try {
        for (const auto &[id, json] : changes.stock.rows) {
            StockItem item = StockItem::fromJson(parser.object(json));
            // The id inside the text must match too: an item filed under another id would leave
            // the row that changed as it was.
            if (item.id != id || !stock.rowOf(id))
                return std::nullopt;
            stock.upsert(std::move(item));
        }
        if (!changes.customers.rows.isEmpty()) {
            // The positions stay right throughout, since customers are only overwritten, never
            // moved; where several share an id, the last one's position is kept.
            QHash<QString, qsizetype> rowOf;
            rowOf.reserve(customers.size());
            for (qsizetype row = 0; row < customers.size(); ++row)
                rowOf.insert(customers.at(row).id, row);
            for (const auto &[id, json] : changes.customers.rows) {
                Customer customer = Customer::fromJson(parser.object(json));
                const auto row = rowOf.constFind(id);
                if (customer.id != id || row == rowOf.cend())
                    return std::nullopt;
                customers[*row] = std::move(customer);
            }
        }
    } catch (const json::FormatError &) {
        return std::nullopt;
    }
    return ChangedInPlace{std::move(stock), std::move(customers)};
}

} // namespace tandivo::catalog

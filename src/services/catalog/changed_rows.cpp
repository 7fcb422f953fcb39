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
        if (!changes.stock.rows.isEmpty()) {
            // The figures on hand are summed again from the items, as a load
            // sums them: taking an old quantity off and adding the new one
            // leaves rounding a load would not have.
            QList<StockItem> items = stock.items();
            for (const auto &[id, json] : changes.stock.rows) {
                StockItem item = StockItem::fromJson(parser.object(json));
                const std::optional<qsizetype> row = stock.rowOf(id);
                if (item.id != id || !row)
                    return std::nullopt;
                items[*row] = std::move(item);
            }
            stock = StockLevels(std::move(items));
        }
        if (!changes.customers.rows.isEmpty()) {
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

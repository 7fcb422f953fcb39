#pragma once

// The catalogue's products as the manufacturing pickers list them: the
// name, found by name or SKU. Made once off the interface thread and shared
// by every picker of a sheet (a recipe's material lines), so that 100,000
// products cost one list however many lines there are.

#include "services/catalog/product_list.h"
#include "shared/pickers/pick_rows.h"

#include <QCoro/QCoroTask>

#include <QList>

namespace tandivo::manufacturing {

QList<PickItem> productPickItems(const catalog::ProductList &products);
QCoro::Task<QList<PickItem>> productPickItemsOffThread(catalog::ProductList products);

} // namespace tandivo::manufacturing

#pragma once

// The products of the till's local catalogue, loaded when they are not yet;
// never a whole read of "/products".

#include "services/catalog/product_list.h"

#include <QCoro/QCoroTask>

namespace tandivo {
class AppScope;
}

namespace tandivo::manufacturing {

QCoro::Task<catalog::ProductList> catalogueProducts(AppScope &scope);

} // namespace tandivo::manufacturing

#pragma once

// A few recorded sales documents of every type and status for the demo: the
// sales list, the document view and customer payments have something to show.

#include "standin_store.h"

namespace tandivo::standin {

inline constexpr std::string_view kSalesOrderKind = "sales_order";

void seedDemoSalesDocuments(StandinStore &store);

} // namespace tandivo::standin

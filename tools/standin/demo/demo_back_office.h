#pragma once

// The demo's suppliers, cash books and one bill still owed, so that goods
// receipts, supplier payments and cash entries have something to work on.

#include "standin_store.h"

namespace tandivo::standin {

// Adds them once; a store that has them is left as it is.
void addDemoBackOffice(StandinStore &store);

} // namespace tandivo::standin

#pragma once

// Numbers of recorded sales documents: one form per kind ("INV-0042",
// "QUO-0007", "LAY-0003", "RF-0001"), each the next of its kind's sequence,
// which only grows: a number once given (also one a conversion took away) is
// never given again.

#include "standin_store.h"

#include <string>
#include <string_view>

namespace tandivo::standin {

// The next number for a document of that type ("INVOICE", "QUOTATION",
// "LAYBY" or "REFUND"; any other type is numbered as an invoice).
std::string nextDocumentNumber(StandinStore &s, std::string_view type);

} // namespace tandivo::standin

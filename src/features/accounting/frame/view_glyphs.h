#pragma once

#include "services/accounting/accounting_views.h"
#include "shared/icons.h"

namespace tandivo::accounting {

// The icon of a view on the view selector: a rising line, a bank, scales,
// an open book, a long receipt, banknotes, a list.
Glyph viewGlyph(View view);

} // namespace tandivo::accounting

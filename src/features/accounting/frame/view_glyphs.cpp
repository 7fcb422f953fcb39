/*
 * Gives each accounting view its fixed icon.
 */
#include "features/accounting/frame/view_glyphs.h"

namespace tandivo::accounting {

Glyph viewGlyph(View view)
{
    switch (view) {
    case View::profitLoss:
        return Glyph::trendingUp;
    case View::balanceSheet:
        return Glyph::accountBalance;
    case View::trialBalance:
        return Glyph::balance;
    case View::generalLedger:
        return Glyph::menuBook;
    case View::entries:
        return Glyph::receiptLong;
    case View::expenses:
        return Glyph::payments;
    case View::accounts:
        return Glyph::list;
    }
    // The switch has no default, which lets a compiler warn about a view without a case; a value
    // outside the enum gets the list icon.
    return Glyph::list;
}

} // namespace tandivo::accounting

#pragma once

// The running offers applied to the cart's lines.

#include "features/pos/cart/cart_line.h"
#include "services/pricing/offer.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace tandivo::pos {

// Clears every line's offer discount and label, then prices the lines whose
// price was not typed with the offer engine: each takes its line offer, and
// a whole-basket discount is spread over them in proportion to their amounts
// (rounded to cents, the last line taking the remainder). A line without a
// line offer is labelled with the basket offer. Returns the name of the
// basket offer that applies, or none.
std::optional<QString> applyOffers(const QList<CartLinePtr> &lines, const QList<pricing::Offer> &offers,
                                   const QDateTime &now, const std::optional<QString> &branchId);

} // namespace tandivo::pos

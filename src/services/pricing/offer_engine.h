#pragma once

// The offer engine: pure functions, no state. For each line the one line
// offer that saves most, then the one whole-basket offer that saves most on
// what is left; every amount rounded to cents, halves away from zero.

#include "services/pricing/basket.h"
#include "services/pricing/offer.h"
#include "services/pricing/offer_time.h"

#include <QDateTime>

namespace tandivo::pricing {

// Whether the offer runs at `now` for the till's branch: active, not before
// startsAt, not after endsAt (both bounds inclusive), and either open to every
// branch, or the till has no branch, or its branch is listed.
bool isLive(const Offer &offer, const QDateTime &now, const std::optional<QString> &branchId);
// isLive at an instant already converted.
bool isLiveAt(const Offer &offer, Instant at, const std::optional<QString> &branchId);

// Every offer is judged against the one instant `now` converts to.
BasketOutcome priceBasket(const QList<BasketLine> &lines, const QList<Offer> &offers, const QDateTime &now,
                          const std::optional<QString> &branchId);

} // namespace tandivo::pricing

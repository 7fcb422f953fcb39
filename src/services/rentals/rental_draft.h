#pragma once

// A new rental as the booking form hands it to RentalService::book: the typed
// choices, already read and checked. The service writes the body and takes
// its client UUID from the screen's ActionKey, so a booking sent again after
// a lost answer is kept once.

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo::rentals {

struct RentalLineDraft
{
    QString productId;
    qint64 quantity = 1;
};

struct RentalDraft
{
    std::optional<QString> customerId; // none: a walk-in
    QDateTime pickup;
    QDateTime back;
    double deposit = 0;
    QList<RentalLineDraft> lines; // each with an item and a quantity of at least 1

    // The body of POST "/rentals", keys in the service's order ("customerId"
    // only for a customer), times in UTC, "clientUuid" last.
    json::bj::object toJson(const QString &clientUuid) const;
    // Everything that makes it another booking, for ActionKey::uuidFor.
    QString keyText() const;
};

// A move of an order on: POST "/rentals/<id>/<verb>".
enum class RentalMove { pickUp, giveBack, cancel };

struct RentalMoveDraft
{
    QString orderId;
    RentalMove move = RentalMove::pickUp;
};

// "pickup", "return" or "cancel".
QString verbOf(RentalMove move);

} // namespace tandivo::rentals

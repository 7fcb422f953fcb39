#pragma once

// What the front desk asks of one booking, as typed values: the service
// writes each body and takes its client UUID from the screen's ActionKey, so
// a retry after a lost answer is applied once (a payment is never taken
// twice). Each draft names its booking; the key's text holds everything
// that makes it another action.

#include "core/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::hotel {

// POST ".../check-in": the guest into the chosen room.
struct CheckInDraft
{
    QString reservationId;
    QString roomId;

    json::bj::object toJson(const QString &clientUuid) const;
};

// POST ".../payment": money taken towards the stay (above 0).
struct PaymentDraft
{
    QString reservationId;
    double amount = 0;

    json::bj::object toJson(const QString &clientUuid) const;
};

// POST ".../folio": a charge added to the stay; below 0 a credit to the guest.
struct ChargeDraft
{
    QString reservationId;
    QString description; // trimmed
    double amount = 0;

    json::bj::object toJson(const QString &clientUuid) const;
};

// POST ".../check-out": a last payment (0 or more), and whether the guest
// may leave owing money.
struct CheckOutDraft
{
    QString reservationId;
    double payment = 0;
    bool allowCredit = false;

    json::bj::object toJson(const QString &clientUuid) const;
};

// POST ".../cancel" or ".../no-show" of a confirmed booking.
struct StayEndDraft
{
    enum class End { cancel, noShow };
    QString reservationId;
    End end = End::cancel;

    // "cancel" or "no-show", the path's last word.
    QString word() const;
    json::bj::object toJson(const QString &clientUuid) const;
};

// POST ".../issue-access": "passcode" and/or "ekey"; a smartphone key goes
// to the guest's TTLock account.
struct AccessDraft
{
    QString reservationId;
    QStringList methods;
    std::optional<QString> receiverUsername; // trimmed; sent only when given

    json::bj::object toJson() const;
};

// The text an ActionKey keys an action by: its path and its body without the UUID.
QString keyTextOf(const QString &path, const json::bj::object &bodyWithoutUuid);

} // namespace tandivo::hotel

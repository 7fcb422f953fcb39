#pragma once

// A voucher (gift card or discount code) as the vouchers screen lists it
// ("/vouchers", and the answer to an issue). Read leniently, member by
// member: a member missing, null or of another kind reads as none, so that a
// voucher the screen cannot fully read still shows.

#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tandivo::pricing {

struct Voucher
{
    QString id;
    QString code;
    QString kind; // "BALANCE" (a gift card) or "DISCOUNT"
    double value = 0;
    std::optional<double> balance;
    bool percentOff = false;
    std::optional<double> minSpend;
    // In the offset the service wrote it; none when not a date-time.
    std::optional<QDateTime> expiresAt;
    QString note;
    // "ready", "used", "expired" or "cancelled", as the service decides.
    QString state;

    static Voucher fromJson(const json::bj::object &o);
    bool operator==(const Voucher &) const = default;
};

} // namespace tandivo::pricing

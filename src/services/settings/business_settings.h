#pragma once

#include "core/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo {

// The business's profile and options as the service keeps them under
// "/settings". A default-made record holds the default settings.
struct BusinessSettings
{
    QString shopName = QStringLiteral("My Shop");
    QString addressLine;
    QString city;
    QString phone;
    QString email;
    QString website;
    QString receiptFooter = QStringLiteral("Thank you!");
    QString docTemplate = QStringLiteral("classic");
    QString receiptTemplate = QStringLiteral("classic");
    bool taxInclusive = false;
    bool customerDisplayEnabled = false;
    bool shipmentsEnabled = false;
    bool selfServiceEnabled = false;
    bool allowNegativeStock = true;
    std::optional<QString> businessType;
    bool notifyDebtWhatsapp = false;
    QString adHeadline;
    QStringList adImages;
    QString currency = QStringLiteral("GHS");
    // The shop logo as Base64 text, optionally behind a data-address prefix.
    std::optional<QString> logoData;
    QString momoNumber;
    QString momoName;
    QString momoCode;
    bool loyaltyEnabled = false;
    double loyaltyEarnPerCurrency = 1;
    double loyaltyRedeemValue = 0.01;
    std::optional<QString> tenantSlug;
    bool demo = false;

    // Throws json::FormatError when a member has the wrong kind.
    static BusinessSettings fromJson(const json::bj::object &o);
    // The body sent to the service; "tenantSlug" and "demo" are the service's own.
    json::bj::object toJson() const;

    bool isHotel() const;
    bool isRestaurant() const;
    bool isRental() const;
    bool isManufacturing() const;
    bool hasRestaurant() const;

    bool operator==(const BusinessSettings &) const = default;
};

} // namespace tandivo

#pragma once

// A customer as the service describes it. Plain value: made by fromJson and
// only read afterwards.

#include "core/json.h"

#include <QString>

#include <optional>

namespace tandivo {

struct Customer
{
    QString id;
    QString name;
    // "Individual" or "Company".
    QString type = QStringLiteral("Individual");
    std::optional<QString> companyName;
    std::optional<QString> phone;
    std::optional<QString> mobile;
    std::optional<QString> whatsappNumber;
    std::optional<QString> email;
    std::optional<QString> website;
    double loyaltyPoints = 0;
    std::optional<QString> address;
    std::optional<QString> city;
    std::optional<QString> region;
    std::optional<QString> country;
    std::optional<QString> taxId;
    std::optional<QString> notes;
    double creditLimit = 0;
    // The customer's price tier, as Product::unitPriceFor takes it.
    std::optional<QString> pricingCategoryId;

    // Throws json::FormatError when a required value is missing or of the wrong type.
    static Customer fromJson(const boost::json::object &o);
    bool operator==(const Customer &) const = default;
};

} // namespace tandivo

// Texts, numbers and lists only: a long list grows by moving its buffer, not by copying it.
Q_DECLARE_TYPEINFO(tandivo::Customer, Q_RELOCATABLE_TYPE);

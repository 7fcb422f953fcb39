#pragma once

// What a customer form sends to the service: every key always present, in
// the order the service documents, texts as typed (already trimmed by the
// form), empty texts as "" and a retail customer's tier as null.

#include "core/json.h"

#include <QString>

#include <optional>

namespace tandivo {

struct Customer;

struct CustomerDraft
{
    QString name;
    QString type = QStringLiteral("Individual");
    QString companyName;
    QString phone;
    QString mobile;
    QString whatsappNumber;
    QString email;
    QString website;
    QString address;
    QString city;
    QString region;
    QString country;
    QString taxId;
    QString notes;
    double creditLimit = 0;
    std::optional<QString> pricingCategoryId;

    boost::json::object toJson() const;
    // The customer as saved under `id`, for callers that need a record and
    // got none back from the service.
    Customer toCustomer(const QString &id) const;
};

} // namespace tandivo

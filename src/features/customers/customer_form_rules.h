#pragma once

// The rules of the customer form that need no widget: which tiers are
// retail, what the form starts with, and the credit-limit check.

#include "data/models/business_records.h"
#include "data/models/customer.h"
#include "shared/ui/rules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::customers {

// The ids of the tiers named "retail" (trimmed, any case): a customer on one
// of them is a customer with no tier.
QStringList retailTierIds(const QList<PricingCategory> &tiers);
// The tier the form starts with: the customer's, none for a retail tier or
// a new customer.
std::optional<QString> initialTier(const std::optional<Customer> &existing, const QStringList &retailIds);
// Whether the WhatsApp number starts as the phone's: always for a new
// customer; else when the number (trimmed) is missing, empty or the phone.
bool initialWhatsAppIsPhone(const std::optional<Customer> &existing);

// A credit limit as the form shows it: at least one decimal ("0.0", "1500.0").
QString creditLimitText(double limit);
// "Enter a valid number" for a text that is not one, "Cannot be negative"
// below 0; an empty text passes.
ui::Rule creditLimitRule();
// The typed limit as sent: 0 when empty or not a number.
double creditLimitValue(const QString &text);

} // namespace tandivo::customers

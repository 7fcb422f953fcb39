/*
 * Turns stored customer data into the form's starting values, and typed credit limits into
 * numbers. The check and the value that is sent read a number through the same parser, so they
 * agree on what counts as one.
 */
#include "features/customers/customer_form_rules.h"

#include "core/json_convert.h"
#include "core/json_writer.h"

#include <QObject>

namespace tandivo::customers {

namespace {

std::optional<double> readNumber(const QString &text)
{
    return json::parseDecimal(text.trimmed().toStdString());
}

} // namespace

QStringList retailTierIds(const QList<PricingCategory> &tiers)
{
    QStringList ids;
    for (const PricingCategory &t : tiers) {
        if (t.name.trimmed().toLower() == QLatin1String("retail"))
            ids << t.id;
    }
    return ids;
}

std::optional<QString> initialTier(const std::optional<Customer> &existing, const QStringList &retailIds)
{
    if (!existing || !existing->pricingCategoryId || retailIds.contains(*existing->pricingCategoryId))
        return std::nullopt;
    return existing->pricingCategoryId;
}

bool initialWhatsAppIsPhone(const std::optional<Customer> &existing)
{
    if (!existing)
        return true;
    // Only the outer spaces are ignored: "0244 000 000" and "0244000000" count as two different
    // numbers.
    const QString whatsapp = existing->whatsappNumber.value_or(QString()).trimmed();
    return whatsapp.isEmpty() || whatsapp == existing->phone.value_or(QString()).trimmed();
}

QString creditLimitText(double limit)
{
    return QString::fromStdString(json::formatDouble(limit));
}

ui::Rule creditLimitRule()
{
    return [](const QString &value) -> std::optional<QString> {
        // Blank text has to pass before parsing, or it would be refused as an invalid number;
        // creditLimitValue turns it into 0.
        if (value.trimmed().isEmpty())
            return std::nullopt;
        const std::optional<double> n = readNumber(value);
        if (!n)
            return QObject::tr("Enter a valid number");
        if (*n < 0)
            return QObject::tr("Cannot be negative");
        return std::nullopt;
    };
}

double creditLimitValue(const QString &text)
{
    // A negative number comes back as it is; creditLimitRule is what refuses it.
    return readNumber(text).value_or(0);
}

} // namespace tandivo::customers

/*
 * Configures the shared pick field for currencies; all picking behaviour comes from the base
 * class.
 */
#include "features/settings/business/currency_field.h"

#include "shared/pickers/reference_data.h"

namespace tandivo::settings {

CurrencyField::CurrencyField(QWidget *parent)
    : ListPickField(currencyOptions, tr("Select currency"), QStringLiteral("pickCurrency"), parent)
{}

} // namespace tandivo::settings

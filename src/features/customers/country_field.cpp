/*
 * Hands the country list, its prompt and its object name to the shared picker.
 */
#include "features/customers/country_field.h"

#include "shared/pickers/reference_data.h"

namespace tandivo::customers {

CountryField::CountryField(QWidget *parent)
    : ListPickField(countryOptions, tr("Select country"), QStringLiteral("openCountries"), parent)
{}

} // namespace tandivo::customers

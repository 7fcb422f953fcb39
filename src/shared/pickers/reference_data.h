#pragma once

// The fixed reference lists the search sheet picks from.

#include "shared/pickers/pick_option.h"

#include <QList>

namespace tandivo {

// The 70 currencies: value the code, label the code, " — " and the name
// ("GHS — Ghanaian Cedi"). A new list on each call.
QList<PickOption> currencyOptions();

// The 197 countries: value and label both the name. A new list on each call.
QList<PickOption> countryOptions();

} // namespace tandivo

#pragma once

// What a customer picker shows and searches besides the name: the texts the
// till's and the back office's customer pickers share.
//
//     field->setOptions<Customer>(customers, current,
//                                 {.labelOf = [](const Customer &c) { return c.name; },
//                                  .searchTextOf = customerSearchText,
//                                  .subtitleOf = customerContact, ...});

#include "data/models/customer.h"

#include <QString>

namespace tandivo {

// Phone, mobile and company, joined by spaces (a missing one as "").
QString customerSearchText(const Customer &c);
// The first of phone, mobile and company the customer has; "" when none.
QString customerContact(const Customer &c);

} // namespace tandivo

#pragma once

// What a row of the customer book shows, and the search over it.

#include <QString>

namespace tandivo {
struct Customer;
}

namespace tandivo::customers {

// Phone, mobile and e-mail joined by " • ", then city and region joined by
// ", ", the two parts joined by "  ·  "; "No contact on file" when both are empty.
QString customerSubtitle(const Customer &c);
// "Credit: GHS 1500.00" for a credit limit above 0, else "".
QString creditText(const Customer &c);

// The lower-cased join, one space apart, of the searched fields: name,
// company, phone, mobile, WhatsApp, e-mail, city and region (missing ones
// empty). A text spanning two fields across that space matches too.
QString searchKey(const Customer &c);
// The typed text as it is searched for: trimmed and lower-cased; "" shows all.
QString searchQuery(const QString &typed);

} // namespace tandivo::customers

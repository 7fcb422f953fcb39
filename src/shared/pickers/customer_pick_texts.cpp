/*
 * Turns a customer's optional phone, mobile and company into picker texts; with only the mobile
 * "555" the search text is " 555 ", the contact "555".
 */
#include "shared/pickers/customer_pick_texts.h"

#include <QStringList>

namespace tandivo {

QString customerSearchText(const Customer &c)
{
    return QStringList{c.phone.value_or(QString()), c.mobile.value_or(QString()),
                       c.companyName.value_or(QString())}
        .join(QLatin1Char(' '));
}

QString customerContact(const Customer &c)
{
    for (const std::optional<QString> &v : {c.phone, c.mobile, c.companyName}) {
        if (v)
            return *v;
    }
    return {};
}

} // namespace tandivo

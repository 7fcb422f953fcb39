/*
 * Builds the texts of a customer's list row and the two sides of the search. The subtitle skips
 * absent and empty fields alike, while the search key and the typed query are lower-cased the same
 * way so that they can be compared directly.
 */
#include "features/customers/customer_rows.h"

#include "core/format.h"
#include "data/models/customer.h"

#include <QObject>
#include <QStringList>

#include <initializer_list>

namespace tandivo::customers {

namespace {

QString joinPresent(std::initializer_list<const std::optional<QString> *> parts, const QString &separator)
{
    QStringList present;
    for (const std::optional<QString> *p : parts) {
        if (*p && !(*p)->isEmpty())
            present << **p;
    }
    return present.join(separator);
}

} // namespace

QString customerSubtitle(const Customer &c)
{
    const QString contact = joinPresent({&c.phone, &c.mobile, &c.email}, QStringLiteral(" \u2022 "));
    const QString place = joinPresent({&c.city, &c.region}, QStringLiteral(", "));
    QStringList parts;
    for (const QString &p : {contact, place}) {
        if (!p.isEmpty())
            parts << p;
    }
    if (parts.isEmpty())
        return QObject::tr("No contact on file");
    return parts.join(QStringLiteral("  \u00b7  "));
}

QString creditText(const Customer &c)
{
    // Negated instead of tested with <= 0, so that a NaN limit, for which every comparison is
    // false, gives no text too.
    if (!(c.creditLimit > 0))
        return QString();
    return QObject::tr("Credit: GHS %1").arg(format::fixed(c.creditLimit, 2));
}

QString searchKey(const Customer &c)
{
    const QChar space(u' ');
    QString key;
    key.reserve(c.name.size() + 64);
    key += c.name;
    for (const std::optional<QString> *p :
         {&c.companyName, &c.phone, &c.mobile, &c.whatsappNumber, &c.email, &c.city, &c.region}) {
        // A missing field still adds its space: "Ama" with no company and the phone 024 starts the
        // key with "ama", two spaces and "024".
        key += space;
        if (*p)
            key += **p;
    }
    return key.toLower();
}

QString searchQuery(const QString &typed)
{
    return typed.trimmed().toLower();
}

} // namespace tandivo::customers

/*
 * Turns contact JSON into display-ready records and an edited draft back into JSON. Reading is
 * lenient: a missing or null member becomes empty text, and other values are taken in their text
 * form. Writing trims each field and fills in a category, while the category helpers keep a stored
 * value outside the fixed list selectable. Phone text becomes a link only when each character left
 * after removing white space can be dialled.
 */
#include "services/diary/contact.h"

#include "core/json.h"
#include "core/json_convert.h"

namespace tandivo {

namespace {

namespace bj = boost::json;

QString contactText(const bj::object &o, std::string_view key)
{
    const bj::value *v = json::member(o, key);
    return v && !v->is_null() ? json::textForm(*v) : QString();
}

bool dialled(QChar c)
{
    // Compares with ASCII digits, so digits of other scripts are refused, which QChar::isDigit
    // would accept.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringView(u"+-.()*#").contains(c);
}

} // namespace

QString Contact::badge() const
{
    const QString trimmedName = name.trimmed();
    return trimmedName.isEmpty() ? QStringLiteral("?") : trimmedName.left(1).toUpper();
}

QString Contact::details() const
{
    QStringList parts;
    for (const QString &part : {company, role, category})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(" · "));
}

QString Contact::subtitle() const
{
    QStringList parts;
    if (!phone.isEmpty())
        parts << phone;
    if (const QString d = details(); !d.isEmpty())
        parts << d;
    return parts.join(QStringLiteral("  ·  "));
}

Contact Contact::fromJson(const bj::object &o)
{
    Contact c;
    const QString id = contactText(o, "id");
    // An empty id counts as none, so the contact is treated as one that cannot be edited or
    // deleted.
    if (!id.isEmpty())
        c.id = id;
    c.name = contactText(o, "name");
    c.phone = contactText(o, "phone");
    c.altPhone = contactText(o, "altPhone");
    c.email = contactText(o, "email");
    c.company = contactText(o, "company");
    c.role = contactText(o, "role");
    c.address = contactText(o, "address");
    c.notes = contactText(o, "notes");
    c.category = contactText(o, "category");
    return c;
}

const QStringList &contactCategories()
{
    // Built once on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList six{QStringLiteral("Supplier"), QStringLiteral("Customer"),
                                 QStringLiteral("Staff"),    QStringLiteral("Bank"),
                                 QStringLiteral("Government"), QStringLiteral("Other")};
    return six;
}

QStringList categoryChoices(const QString &stored)
{
    // A copy, so the addition below leaves the shared list alone. The comparison is
    // case-sensitive: a stored "supplier" becomes a seventh choice beside "Supplier".
    QStringList choices = contactCategories();
    if (!stored.isEmpty() && !choices.contains(stored))
        choices << stored;
    return choices;
}

QString openingCategory(const QString &stored)
{
    return stored.isEmpty() ? QStringLiteral("Other") : stored;
}

bj::object contactBody(const ContactDraft &draft)
{
    bj::object body;
    body["name"] = json::toJsonString(draft.name.trimmed());
    body["phone"] = json::toJsonString(draft.phone.trimmed());
    body["altPhone"] = json::toJsonString(draft.altPhone.trimmed());
    body["email"] = json::toJsonString(draft.email.trimmed());
    body["company"] = json::toJsonString(draft.company.trimmed());
    body["role"] = json::toJsonString(draft.role.trimmed());
    body["address"] = json::toJsonString(draft.address.trimmed());
    body["notes"] = json::toJsonString(draft.notes.trimmed());
    // Trimmed before the test for empty, so a category of spaces also goes as "Other".
    const QString category = draft.category.trimmed();
    body["category"] = json::toJsonString(category.isEmpty() ? QStringLiteral("Other") : category);
    return body;
}

std::optional<QUrl> telephoneLink(const QString &phone)
{
    QString number;
    for (const QChar c : phone) {
        if (c.isSpace())
            continue;
        // One unsuitable character rejects the whole phone; dropping it could leave a different
        // number to dial.
        if (!dialled(c))
            return std::nullopt;
        number += c;
    }
    if (number.isEmpty())
        return std::nullopt;
    QUrl link;
    link.setScheme(QStringLiteral("tel"));
    // Set as a path instead of parsed from a whole link, so a "#" in the number stays part of it
    // and does not start a fragment.
    link.setPath(number);
    return link;
}

} // namespace tandivo

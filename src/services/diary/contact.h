#pragma once

// The phone directory: the business's contacts as the service keeps them,
// what the contact editor sends back, and the telephone link of a call.
//
//     telephoneLink(u"+233 24 123 4567"_s)  -> tel:+233241234567
//     telephoneLink(u"024 123 x"_s)         -> none: "x" is not dialled

#include <boost/json/object.hpp>

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tandivo {

struct Contact
{
    std::optional<QString> id; // none: the contact cannot be edited or deleted
    QString name;
    QString phone;
    QString altPhone;
    QString email;
    QString company;
    QString role;
    QString address;
    QString notes;
    QString category; // as the service sent it

    // The first character of the name in upper case, "?" for no name.
    QString badge() const;
    // Company, role and category, those present, joined by " · ".
    QString details() const;
    // The phone and the details, those present, joined by "  ·  ".
    QString subtitle() const;

    static Contact fromJson(const boost::json::object &o);
};

// "Supplier", "Customer", "Staff", "Bank", "Government", "Other".
const QStringList &contactCategories();
// The editor's choices: the six, and a stored category that is none of them
// after them, so that saving keeps it.
QStringList categoryChoices(const QString &stored);
// The choice the editor opens on: the stored category, "Other" when none.
QString openingCategory(const QString &stored);

struct ContactDraft
{
    QString name;
    QString phone;
    QString altPhone;
    QString email;
    QString company;
    QString role;
    QString address;
    QString notes;
    QString category = QStringLiteral("Other");
};

// The nine keys in order, each text trimmed; an empty category goes as "Other".
boost::json::object contactBody(const ContactDraft &draft);

// The "tel:" link of a phone: white space removed, then only digits and
// + - . ( ) * # taken; none when anything else is left, or nothing.
std::optional<QUrl> telephoneLink(const QString &phone);

} // namespace tandivo

#pragma once

// One entry of the service's audit trail (a sensitive action a user took),
// and one kind of action of the log's filter, read leniently: a missing or
// null text reads as "".
//
//     const AuditEntry e = AuditEntry::fromJson(o);
//     row.title = e.summary;  row.subtitle = e.subtitle();  auditLook(e.action);

#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tandivo {

struct AuditEntry
{
    // The kind of action, a dotted text such as "price.override".
    QString action;
    // What happened, in words.
    QString summary;
    QString userName;
    // That user's role; none when the entry has none.
    std::optional<QString> role;
    // When, when "createdAt" reads as a date-time.
    std::optional<QDateTime> createdAt;

    static AuditEntry fromJson(const boost::json::object &o);

    // "Ama (ADMIN)  ·  5 Mar 2026, 14:05  ·  price.override": the user, the
    // role in parentheses, the time in local time, and the action; the role
    // and the time only when the entry has them.
    QString subtitle() const;
    bool operator==(const AuditEntry &) const = default;
};

// A kind of action the filter offers: its text as sent back in "action"
// (another JSON value is taken as its text) and how many entries it has.
struct AuditActionKind
{
    QString action;
    double count = 0;

    static AuditActionKind fromJson(const boost::json::object &o);
    // "price.override (12)".
    QString label() const;
    bool operator==(const AuditActionKind &) const = default;
};

// How a row looks, by its action; the first rule that holds wins.
enum class AuditLook {
    price,      // begins with "price."
    refund,     // begins with "sale.refund"
    removal,    // holds "delete" or "remove"
    shiftClose, // begins with "shift.close"
    shift,      // begins with "shift."
    user,       // begins with "user."
    other,
};
AuditLook auditLook(const QString &action);

// The time of an entry as the log writes it: "5 Mar 2026, 14:05", local time.
QString auditTimeText(const QDateTime &at);

} // namespace tandivo

// Moved as bytes when a list of them grows: a log's 10,000 entries were
// moved one by one into each larger array.
Q_DECLARE_TYPEINFO(tandivo::AuditEntry, Q_RELOCATABLE_TYPE);

#pragma once

// What the user dialog edits and sends: the choices of "Role / position"
// by business type, the discount cap as the field shows and reads it, and
// the body of a create or edit.
//
//     const QList<PositionOption> options = positionOptions(settings.settings());
//     UserDraft draft = UserDraft::of(options, user);       // none: a new user
//     const CapReading cap = readDiscountCap(m_cap->text());
//     if (cap.error) ... else draft.maxDiscountPct = cap.value;
//     co_await users.save(user ? std::optional(user->id) : std::nullopt, draft.toJson());

#include "data/models/app_user.h"

#include <boost/json/object.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

struct BusinessSettings;

// One entry of "Role / position": a role, refined for cashiers by a position.
struct PositionOption
{
    QString label;
    QString role;
    std::optional<QString> position;
    // The print right a user takes when the entry is chosen.
    bool canPrintOrders = true;
    QString description;
};

// Every business offers the admin, manager and cashier; a restaurant or a
// hotel also the waitress; a hotel also the front desk assistant and the
// cleaner (its cashier entry reads "Receptionist / Cashier").
QList<PositionOption> positionOptions(const BusinessSettings &settings);

// The entry a user's dialog starts on: the one of the user's position, or
// of the role when the user has none; else (and for a new user) the plain
// cashier; failing that the first.
int startingOption(const QList<PositionOption> &options, const std::optional<AppUser> &user);

// A stored cap as the field shows it: its shortest decimal ("12.5", "10"),
// "" when there is none. Saving the dialog unchanged sends the same value.
QString discountCapText(std::optional<double> cap);

// The discount field read: empty (or spaces) is no cap; else a percentage
// from 0 to 100, or the message the field shows.
struct CapReading
{
    std::optional<double> value;
    std::optional<QString> error;
};
CapReading readDiscountCap(const QString &text);

struct UserDraft
{
    QString name;
    QString email;
    // As typed, untrimmed; sent only when not empty.
    QString password;
    QString role;
    std::optional<QString> position;
    std::optional<QString> branchId;
    bool active = true;
    bool canPrintOrders = true;
    bool canRefund = true;
    bool canAdjustStock = true;
    std::optional<double> maxDiscountPct;
    // An existing user: the body carries "active".
    bool editing = false;

    // The dialog's state for `user` (none: a new user) starting on `option`.
    static UserDraft of(const PositionOption &option, const std::optional<AppUser> &user);
    // Takes the entry's role, position and print right; the other rights stay.
    void choose(const PositionOption &option);

    bool isAdmin() const { return role == QStringLiteral("ADMIN"); }
    bool isCleaner() const { return position == QStringLiteral("Cleaner"); }

    // The body of POST "/users" or PUT "/users/<id>": an administrator holds
    // every right and no cap; a cleaner never prints.
    boost::json::object toJson() const;
};

} // namespace tandivo

/*
 * Builds the role choices for a type of business, finds the one a user's dialog starts on, and
 * carries the edited values in a UserDraft to the request body. UserDraft::of() fills the draft,
 * choose() overwrites its role, position and print right, and toJson() applies the rules for
 * administrators and cleaners last. Those rules shape only the body; the draft keeps the values as
 * edited.
 */
#include "services/settings/users_draft.h"

#include "services/settings/business_settings.h"

#include "core/json_convert.h"
#include "core/json_writer.h"

#include <QCoreApplication>

namespace tandivo {

namespace bj = boost::json;

namespace {

QString trUsers(const char *text)
{
    return QCoreApplication::translate("UsersDraft", text);
}

// Gives an explicit null, so the key stays in the body and says that there is no position or
// branch.
bj::value textOrNull(const std::optional<QString> &s)
{
    return s ? bj::value(bj::string(s->toStdString())) : bj::value(nullptr);
}

} // namespace

QList<PositionOption> positionOptions(const BusinessSettings &settings)
{
    const bool hotel = settings.isHotel();
    // Labels and descriptions are translated, role and position codes are not: they are sent, and
    // compared with the stored ones. Several entries share the role "CASHIER" and differ by
    // position alone; the plain cashier is the one without a position.
    QList<PositionOption> out{
        {trUsers("Owner / Admin"), QStringLiteral("ADMIN"), std::nullopt, true,
         trUsers("Full access — settings, users, prices, everything")},
        {trUsers("Manager"), QStringLiteral("MANAGER"), std::nullopt, true,
         trUsers("Sales, stock, purchases, reports; sets customer credit & price tiers")},
        {hotel ? trUsers("Receptionist / Cashier") : trUsers("Cashier"), QStringLiteral("CASHIER"), std::nullopt,
         true, trUsers("Sell at the POS / take payment; capture customers")},
    };
    if (settings.isRestaurant() || hotel)
        out.push_back(PositionOption{trUsers("Waitress"), QStringLiteral("CASHIER"), QStringLiteral("Waitress"), false,
                    trUsers("Takes table orders and sends them to the kitchen; cannot take payment or see held "
                            "orders")});
    if (hotel) {
        out.push_back(PositionOption{trUsers("Front Desk Assistant"), QStringLiteral("CASHIER"), QStringLiteral("Front Desk Assistant"),
                    true, trUsers("Runs the front desk — check-in/out, reservations, payments")});
        // UserDraft::isCleaner() compares with this same position text, so the two must change
        // together.
        out.push_back(PositionOption{trUsers("Cleaner"), QStringLiteral("CASHIER"), QStringLiteral("Cleaner"), false,
                    trUsers("Housekeeping only — marks rooms clean / dirty / inspected")});
    }
    return out;
}

// The position decides before the role. In a restaurant a user with the position "Waitress" gets
// index 3; one with "Cleaner" matches nothing there and falls back to the plain cashier, index 2.
// An empty list also gives 0, so the caller must have an entry before using the index.
int startingOption(const QList<PositionOption> &options, const std::optional<AppUser> &user)
{
    const auto find = [&options](auto &&matches) -> int {
        for (int i = 0; i < options.size(); ++i)
            if (matches(options[i]))
                return i;
        return -1;
    };
    int found = -1;
    if (user && user->position)
        found = find([&](const PositionOption &o) { return o.position == user->position; });
    else if (user)
        found = find([&](const PositionOption &o) { return !o.position && o.role == user->role; });
    if (found < 0)
        found = find([](const PositionOption &o) { return !o.position && o.role == QStringLiteral("CASHIER"); });
    return found < 0 ? 0 : found;
}

QString discountCapText(std::optional<double> cap)
{
    if (!cap)
        return QString();
    // Adding 0 turns a stored -0 into 0, and a trailing ".0" is cut: "10.0" shows as "10".
    std::string text = json::formatDouble(*cap + 0.0);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
        text.resize(text.size() - 2);
    return QString::fromStdString(text);
}

// Both an empty field and a refused text come back without a value, so the caller has to look at
// the error first: only without one does a missing value mean "no cap". Both limits, 0 and 100,
// are accepted.
CapReading readDiscountCap(const QString &text)
{
    const QString tidy = text.trimmed();
    if (tidy.isEmpty())
        return {};
    const std::optional<double> value = json::parseDecimal(tidy.toStdString());
    if (!value)
        return {std::nullopt, trUsers("Enter a number, or leave it empty")};
    if (*value < 0 || *value > 100)
        return {std::nullopt, trUsers("Enter a percentage from 0 to 100")};
    // Adding 0 turns a typed "-0" into 0.
    return {*value + 0.0, std::nullopt};
}

UserDraft UserDraft::of(const PositionOption &option, const std::optional<AppUser> &user)
{
    UserDraft d;
    // A new user takes three values from the option; everything else keeps the defaults of the
    // struct, such as an active account that may refund and adjust stock.
    if (!user) {
        d.role = option.role;
        d.position = option.position;
        d.canPrintOrders = option.canPrintOrders;
        return d;
    }
    // For an existing user the option is ignored. If startingOption() had to fall back to another
    // entry, the draft still holds the user's own role and position until choose() is called.
    d.editing = true;
    d.name = user->name;
    d.email = user->email;
    d.role = user->role;
    d.position = user->position;
    d.branchId = user->branchId;
    d.active = user->active;
    d.canPrintOrders = user->canPrintOrders;
    d.canRefund = user->canRefund;
    d.canAdjustStock = user->canAdjustStock;
    d.maxDiscountPct = user->maxDiscountPct;
    return d;
}

void UserDraft::choose(const PositionOption &option)
{
    role = option.role;
    position = option.position;
    canPrintOrders = option.canPrintOrders;
}

bj::object UserDraft::toJson() const
{
    // The administrator test comes first, so it also outranks the cleaner rule for printing. A
    // refund right switched off in the draft is sent as true for an administrator and counts again
    // once another role is chosen. The cap is tested for presence, not value: a cap of 0 is sent
    // as 0, not as null.
    const bool admin = isAdmin();
    bj::object o{
        {"name", name.trimmed().toStdString()},
        {"email", email.trimmed().toStdString()},
        {"role", role.toStdString()},
        {"position", textOrNull(position)},
        {"branchId", textOrNull(branchId)},
        {"canPrintOrders", admin || (!isCleaner() && canPrintOrders)},
        {"canRefund", admin || canRefund},
        {"canAdjustStock", admin || canAdjustStock},
        {"maxDiscountPct", !admin && maxDiscountPct ? bj::value(*maxDiscountPct) : bj::value(nullptr)},
    };
    if (!password.isEmpty())
        o["password"] = password.toStdString();
    if (editing)
        o["active"] = active;
    return o;
}

} // namespace tandivo

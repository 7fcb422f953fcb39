#pragma once

// A cashier's till shift as the service keeps it: opened with the cash
// counted into the drawer, cash paid in, paid out or dropped into the safe
// while it runs, closed by counting the drawer again. Every figure is the
// service's; a missing or unreadable amount reads as 0.

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

struct Shift
{
    QString id; // the text form of whatever JSON value the service sends
    QString userName;
    std::optional<QDateTime> openedAt;
    double openingFloat = 0;
    double cashSales = 0;
    double cashPayments = 0;
    double paidIn = 0;
    double paidOut = 0; // pay-outs and drops
    double expected = 0;
    double nonCashSales = 0;
    double nonCashPayments = 0;

    // Throws json::FormatError when the object has no id: it would go into paths.
    static Shift fromJson(const json::bj::object &o);
};

enum class MovementType { payIn, payOut, drop };

// "PAY_IN", "PAY_OUT", "DROP".
QString movementTypeCode(MovementType type);

// One move of cash into or out of the drawer, as listed.
struct DrawerMovement
{
    QString type; // as sent: "PAY_IN", "PAY_OUT", "DROP" or anything else
    double amount = 0;
    QString reason;
    std::optional<QDateTime> createdAt;

    bool isPayIn() const { return type == QLatin1String("PAY_IN"); }
    // The reason when there is one, else the type.
    QString title() const;

    static DrawerMovement fromJson(const json::bj::object &o);
};

// What the cashier confirmed; the service builds the bodies from these.
struct ShiftOpeningDraft
{
    double openingFloat = 0;
};

struct MovementDraft
{
    QString shiftId;
    MovementType type = MovementType::payIn;
    double amount = 0;
    QString reason; // trimmed; left out of the body when empty
};

struct ClosingDraft
{
    QString shiftId;
    double countedCash = 0;
};

// What closing a shift answers.
struct ShiftClosing
{
    double variance = 0; // 0 when the answer gives none
};

// The snack bar text after a close: "Shift closed — the till balances."
// within half a cent, else "Shift closed — over by 12.50." or "… short by 3.00.".
QString shiftClosedText(double variance);

// The "Shift closed" dialog's text with the currency code: "The till balanced
// exactly.", "The till was over by GHS 12.50." or "... short by ...".
QString shiftVarianceText(const QString &currency, double variance);

// The live difference of a count against the expected cash.
struct CountDifference
{
    enum class Kind { exact, over, shortBy };
    Kind kind = Kind::exact;
    QString text; // "Balances exactly", "OVER GHS 0.01", "SHORT GHS 0.01"
};
CountDifference countDifference(const QString &currency, double counted, double expected);

} // namespace tandivo

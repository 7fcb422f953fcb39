/*
 * Reads shifts and drawer movements from JSON and puts the outcome of a cash count into words.
 * Reading is lenient about missing members, except that a shift must have an id. The three wording
 * functions share one threshold for a balanced till; beyond it the sign picks "over" or "short",
 * and the amount is printed without a sign.
 */
#include "services/shifts/shift.h"

#include "core/format.h"
#include "core/json_convert.h"

#include <QCoreApplication>

#include <cmath>

namespace tandivo {

namespace {

// Amounts are doubles shown with two decimals, so a smaller difference would print as 0.00. Using
// it in all three texts keeps them in agreement on what balances.
constexpr double kHalfCent = 0.005;

// The kind is checked first, so a number, an object or null gives no moment and never reaches the
// date conversion.
std::optional<QDateTime> momentOr(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    if (!v || !v->is_string())
        return std::nullopt;
    return json::dateTimeOrNull(o, key);
}

// A missing member and a null one both read as empty text.
QString textOrEmpty(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    return v && !v->is_null() ? json::textForm(*v) : QString();
}

} // namespace

Shift Shift::fromJson(const json::bj::object &o)
{
    Shift s;
    s.id = textOrEmpty(o, "id");
    // Tested on the text read, so a missing, a null and an empty id are all refused.
    if (s.id.isEmpty())
        json::failField("id", "a shift id");
    s.userName = textOrEmpty(o, "userName");
    s.openedAt = momentOr(o, "openedAt");
    s.openingFloat = json::numberOr(o, "openingFloat", 0);
    s.cashSales = json::numberOr(o, "cashSales", 0);
    s.cashPayments = json::numberOr(o, "cashPayments", 0);
    s.paidIn = json::numberOr(o, "paidIn", 0);
    s.paidOut = json::numberOr(o, "paidOut", 0);
    // Taken as sent, not worked out from the figures above.
    s.expected = json::numberOr(o, "expected", 0);
    s.nonCashSales = json::numberOr(o, "nonCashSales", 0);
    s.nonCashPayments = json::numberOr(o, "nonCashPayments", 0);
    return s;
}

QString movementTypeCode(MovementType type)
{
    switch (type) {
    case MovementType::payIn:
        return QStringLiteral("PAY_IN");
    case MovementType::payOut:
        return QStringLiteral("PAY_OUT");
    case MovementType::drop:
        return QStringLiteral("DROP");
    }
    // Reached only by a value outside the enum. The switch has no default, which lets compilers
    // warn when a new enumerator is not handled.
    return QString();
}

QString DrawerMovement::title() const
{
    return reason.isEmpty() ? type : reason;
}

DrawerMovement DrawerMovement::fromJson(const json::bj::object &o)
{
    DrawerMovement m;
    m.type = textOrEmpty(o, "type");
    m.amount = json::numberOr(o, "amount", 0);
    m.reason = textOrEmpty(o, "reason");
    m.createdAt = momentOr(o, "createdAt");
    return m;
}

QString shiftClosedText(double variance)
{
    if (std::abs(variance) < kHalfCent)
        return QCoreApplication::translate("Shift", "Shift closed — the till balances.");
    const QString amount = format::fixed(std::abs(variance), 2);
    return variance > 0 ? QCoreApplication::translate("Shift", "Shift closed — over by %1.").arg(amount)
                        : QCoreApplication::translate("Shift", "Shift closed — short by %1.").arg(amount);
}

QString shiftVarianceText(const QString &currency, double variance)
{
    if (std::abs(variance) < kHalfCent)
        return QCoreApplication::translate("Shift", "The till balanced exactly.");
    const QString amount = currency + QLatin1Char(' ') + format::fixed(std::abs(variance), 2);
    return variance > 0 ? QCoreApplication::translate("Shift", "The till was over by %1.").arg(amount)
                        : QCoreApplication::translate("Shift", "The till was short by %1.").arg(amount);
}

CountDifference countDifference(const QString &currency, double counted, double expected)
{
    // Positive when the drawer holds more than expected: 100 counted against 112.5 gives -12.5,
    // shown as "SHORT GHS 12.50" for the currency GHS. A count of 0.3 against 0.1 + 0.2 leaves a
    // tiny binary remainder, which the threshold treats as exact.
    const double d = counted - expected;
    if (std::abs(d) < kHalfCent)
        return {CountDifference::Kind::exact, QCoreApplication::translate("Shift", "Balances exactly")};
    const QString amount = currency + QLatin1Char(' ') + format::fixed(std::abs(d), 2);
    if (d > 0)
        return {CountDifference::Kind::over, QCoreApplication::translate("Shift", "OVER %1").arg(amount)};
    return {CountDifference::Kind::shortBy, QCoreApplication::translate("Shift", "SHORT %1").arg(amount)};
}

} // namespace tandivo

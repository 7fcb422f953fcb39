#pragma once

// How a sale is paid: the tender lines the cashier typed, what they record
// once the change is taken off, and the answer the payment dialog gives the
// checkout. No widgets here: the dialog and the tests share these rules.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::pos {

namespace tender {
inline const QString cash = QStringLiteral("Cash");
inline const QString card = QStringLiteral("Card");
inline const QString mobileMoney = QStringLiteral("Mobile Money");
inline const QString bank = QStringLiteral("Bank");
inline const QString loyalty = QStringLiteral("Loyalty");
inline const QString voucher = QStringLiteral("Voucher");
inline const QString online = QStringLiteral("Online");
} // namespace tender

// Amounts closer than this count as equal.
inline constexpr double tenderEpsilon = 0.001;

struct Tender
{
    QString method;
    double amount = 0;
    bool operator==(const Tender &) const = default;
};

struct AppliedVoucher
{
    QString code;
    double amount = 0; // what the service said it pays against this sale
    bool operator==(const AppliedVoucher &) const = default;
};

// The payment dialog's answer.
struct PaymentResult
{
    QList<Tender> splits; // in line order, change taken off, each above 0.001, in cents
    double change = 0;    // paid minus total when paid exceeds it; not rounded
    QList<AppliedVoucher> vouchers;

    // The one method, else every method joined with " + "; "" without tenders.
    QString methodLabel() const;
    bool hasCash() const;
    bool isOnline() const;
};

// The methods offered in a line's list: "Loyalty" only when the customer's
// points are worth more than half a cent.
QStringList paymentMethods(double loyaltyValue);

// A typed amount: trimmed decimal text, 0 when it does not read as one.
double tenderAmount(const QString &typed);

// What the typed lines settle to: every line with what it records once the
// overpayment is off, in line order (none dropped, not rounded), and the
// change. The change comes off the last lines first, but never off a voucher
// or loyalty line: what those count above the total is simply not used.
struct Settlement
{
    QList<Tender> lines;
    double change = 0;
};
Settlement settleTenders(const QList<Tender> &lines, double total);

// A voucher or loyalty line: it never pays out change.
bool givesNoChange(const QString &method);

// The tenders to record: the settled lines above 0.001, rounded to cents.
QList<Tender> appliedTenders(const QList<Tender> &lines, double total);
bool covers(double paid, double total);

// The method of a new line: the first offered that no line has yet, else
// "Mobile Money".
QString nextMethod(const QStringList &offered, const QStringList &used);

// The most a line of this method may count, or none when it is free: a
// voucher's line its voucher's worth, a loyalty line the points' value.
std::optional<double> tenderCap(const QString &method, std::optional<double> voucherWorth,
                                double loyaltyValue);

} // namespace tandivo::pos

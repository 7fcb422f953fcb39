/*
 * Turns typed payment lines into the amounts a sale records. settleTenders() takes the overpayment
 * off the lines and works out the change; appliedTenders() builds on it, dropping lines that ended
 * near zero and rounding the rest. The other functions are small rules on methods and amounts, and
 * none of them keeps state.
 */
#include "features/pos/checkout/tenders.h"

#include "core/money.h"

namespace tandivo::pos {

QString PaymentResult::methodLabel() const
{
    QStringList methods;
    for (const Tender &t : splits)
        methods << t.method;
    return methods.join(QStringLiteral(" + "));
}

bool PaymentResult::hasCash() const
{
    for (const Tender &t : splits) {
        if (t.method.toLower().contains(QLatin1String("cash")))
            return true;
    }
    return false;
}

bool PaymentResult::isOnline() const
{
    return splits.size() == 1 && splits.front().method == tender::online;
}

QStringList paymentMethods(double loyaltyValue)
{
    QStringList methods{tender::cash, tender::card, tender::mobileMoney, tender::bank};
    if (loyaltyValue > 0.005)
        methods << tender::loyalty;
    return methods;
}

double tenderAmount(const QString &typed)
{
    bool ok = false;
    const double x = typed.trimmed().toDouble(&ok);
    return ok && std::isfinite(x) ? x : 0;
}

bool givesNoChange(const QString &method)
{
    return method == tender::voucher || method == tender::loyalty;
}

Settlement settleTenders(const QList<Tender> &lines, double total)
{
    double paid = 0;
    for (const Tender &t : lines)
        paid += t.amount;
    double over = std::max(paid - total, 0.0);
    Settlement s{lines, 0};
    // First pass: the lines that can hand money back; second: the surplus a
    // voucher or loyalty line holds is left unused, never paid out.
    for (const bool fixedLines : {false, true}) {
        // Voucher 80 and Cash 30 against a total of 60 leave 50 over. The first pass takes all 30
        // of the cash as change, the second takes the remaining 20 off the voucher without adding
        // to the change: Voucher 60, Cash 0, change 30.
        for (qsizetype i = s.lines.size() - 1; i >= 0 && over > tenderEpsilon; --i) {
            Tender &t = s.lines[i];
            if (givesNoChange(t.method) != fixedLines || t.amount <= 0)
                continue;
            const double take = std::min(over, t.amount);
            t.amount -= take;
            over -= take;
            if (!fixedLines)
                s.change += take;
        }
    }
    return s;
}

QList<Tender> appliedTenders(const QList<Tender> &lines, double total)
{
    QList<Tender> kept;
    for (const Tender &t : settleTenders(lines, total).lines) {
        if (t.amount > tenderEpsilon)
            kept.push_back({t.method, roundCents(t.amount)});
    }
    return kept;
}

bool covers(double paid, double total)
{
    return paid >= total - tenderEpsilon;
}

QString nextMethod(const QStringList &offered, const QStringList &used)
{
    for (const QString &m : offered) {
        if (!used.contains(m))
            return m;
    }
    return tender::mobileMoney;
}

std::optional<double> tenderCap(const QString &method, std::optional<double> voucherWorth,
                                double loyaltyValue)
{
    // A voucher's worth wins over the method, so the method is looked at only when there is none.
    if (voucherWorth)
        return voucherWorth;
    if (method == tender::loyalty)
        return loyaltyValue;
    return std::nullopt;
}

} // namespace tandivo::pos

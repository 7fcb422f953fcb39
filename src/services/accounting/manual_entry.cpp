/*
 * Works out whether a typed journal entry balances and builds what is sent for it. manualTotals
 * sums every line the dialog holds, with or without an account, while manualEntryBody and
 * manualEntryKeyText both pass over lines without one, so the key text changes with what is
 * posted.
 */
#include "services/accounting/manual_entry.h"

#include "services/accounting/ledger_numbers.h"

#include "core/format.h"
#include "core/money.h"

#include <QObject>

#include <cmath>

namespace tandivo::accounting {

namespace {

// Whole cents make the two sides comparable: debits of 0.1 and 0.2 add up to 0.30000000000000004,
// yet count as 30, the same as one credit of 0.3.
long long centsOf(double x)
{
    return std::llround(roundCents(x) * 100);
}

} // namespace

ManualTotals manualTotals(const QList<ManualLine> &lines)
{
    ManualTotals t;
    for (const ManualLine &l : lines) {
        t.debit += l.debit.value_or(0);
        t.credit += l.credit.value_or(0);
        const bool hasAmount = l.debit.value_or(0) != 0 || l.credit.value_or(0) != 0;
        // A line left wholly blank does not set this. Once one line has set it, later lines cannot
        // clear it.
        t.accountMissing = t.accountMissing || (hasAmount && !l.code);
    }
    t.balanced = centsOf(t.debit) == centsOf(t.credit) && centsOf(t.debit) > 0;
    return t;
}

QString manualTotalsText(const QString &currency, const ManualTotals &totals)
{
    return QObject::tr("Dr %1   Cr %2")
        .arg(ledgerMoney(currency, totals.debit), ledgerMoney(currency, totals.credit));
}

json::bj::object manualEntryBody(const ManualEntryDraft &draft, const QString &clientUuid)
{
    json::bj::array lines;
    for (const ManualLine &l : draft.lines) {
        if (!l.code)
            continue;
        json::bj::object line;
        line["code"] = json::toJsonString(*l.code);
        line["debit"] = l.debit.value_or(0);
        line["credit"] = l.credit.value_or(0);
        lines.push_back(std::move(line));
    }
    json::bj::object body;
    body["memo"] = json::toJsonString(draft.memo);
    body["lines"] = std::move(lines);
    body["clientUuid"] = json::toJsonString(clientUuid);
    return body;
}

QString manualEntryKeyText(const ManualEntryDraft &draft)
{
    QString text = draft.memo;
    for (const ManualLine &l : draft.lines) {
        if (!l.code)
            continue;
        // A missing amount is written as 0, as in the body, so an empty field and a typed 0 give
        // the same key text.
        text += u'\n' + *l.code + u' ' + format::shortestDecimal(l.debit.value_or(0)) + u' ' +
                format::shortestDecimal(l.credit.value_or(0));
    }
    return text;
}

std::optional<QString> centsProblem(const QString &typed)
{
    const QString text = typed.trimmed();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // "12.345" gives 6 - 2 - 1 = 3 and is refused; "12." gives 0 and passes, as does a text
    // without a point.
    if (point >= 0 && text.size() - point - 1 > 2)
        return QObject::tr("Use at most two decimals");
    return std::nullopt;
}

} // namespace tandivo::accounting

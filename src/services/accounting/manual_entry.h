#pragma once

// A journal entry posted by hand: its lines, the totals the dialog shows
// while they are typed, whether it may be posted, and the body it sends:
//
//     {"memo": as typed, "lines": [{"code", "debit", "credit"}], "clientUuid"}
//
// Amounts are to the cent (the dialog refuses a third decimal), so the two
// sides balance when they are equal in cents and the debits are above 0.
// Only lines with an account go; a line with an amount but no account keeps
// the entry from being posted.

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::accounting {

struct ManualLine
{
    std::optional<QString> code; // the chosen account's
    // None for an empty field, or one whose text does not read.
    std::optional<double> debit;
    std::optional<double> credit;
};

struct ManualTotals
{
    double debit = 0;
    double credit = 0;
    bool balanced = false;
    // A line with an amount has no account.
    bool accountMissing = false;
    bool postable() const { return balanced && !accountMissing; }
};

ManualTotals manualTotals(const QList<ManualLine> &lines);
// "Dr GHS 100.00   Cr GHS 99.99".
QString manualTotalsText(const QString &currency, const ManualTotals &totals);

struct ManualEntryDraft
{
    QString memo; // as typed, not trimmed
    QList<ManualLine> lines;
};

json::bj::object manualEntryBody(const ManualEntryDraft &draft, const QString &clientUuid);
// What makes it another entry (the action key's text).
QString manualEntryKeyText(const ManualEntryDraft &draft);

// Why a typed amount cannot go: more than two decimals; none when it can.
std::optional<QString> centsProblem(const QString &typed);

} // namespace tandivo::accounting

#pragma once

// What a statement sheet shows, line by line, worked out from an answer
// before anything is drawn (and so tested without drawing):
//
//     const QList<SheetLine> lines = profitLossLines(ProfitLoss::fromJson(answer), u"GHS"_s);
//     // heading "Income", a row per income line, a rule, "Total Income" bold ...
//
// The heading of the sheet (the shop's name, the title and the range with
// the accent rule under them) is lines too, so that one painted view draws
// it all.

#include "services/accounting/statement_records.h"
#include "shared/ui/theme.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::accounting {

enum class SheetLineKind {
    shopName,   // large, bold, in the accent colour
    title,      // a little smaller, semi-bold
    range,      // small and grey
    accentRule, // two pixels of the accent colour
    heading,    // a section: bold in the accent colour, space above
    row,        // a label and, at the right, an amount
    bandRow,    // the closing row of a statement, on the accent tint
    rule,       // a thin grey rule
    status,     // "Balanced" with a check, or "Out of balance" with an error mark
    note,       // grey text
};

struct SheetLine
{
    SheetLineKind kind = SheetLineKind::row;
    QString text;
    QString amount;
    bool bold = false;
    // The amount's colour; none: the text colour.
    std::optional<ui::ColorRole> tone;
    bool indent = true;
    bool ok = false; // status: balanced

    // "row|Total Income|GHS 0.00|bold|error": for tests and the debug log.
    QString describe() const;
};

QList<SheetLine> sheetHeading(const QString &shopName, const QString &title, const QString &range);

// One statement line: red below zero unless `tone` says otherwise.
SheetLine amountRow(const QString &label, double amount, const QString &currency, bool bold = false,
                    std::optional<ui::ColorRole> tone = std::nullopt, bool indent = true);

QList<SheetLine> profitLossLines(const ProfitLoss &pl, const QString &currency);
QList<SheetLine> balanceSheetLines(const BalanceSheet &bs, const QString &currency);
// The ledger's last line: "Closing balance", bold, not indented, red below zero.
SheetLine closingBalanceLine(double balance, const QString &currency);

} // namespace tandivo::accounting

/*
 * Turns accounting records into table blocks: the columns first, then one row per record with its
 * cells in the same order. The trial balance closes with a row taken from the record's own totals.
 * Ledger lines come in as whole records or as rows already built from JSON, and both ways pass
 * through ledgerRowOf, so their rows come out alike.
 */
#include "features/accounting/statements/statement_blocks.h"

#include "services/accounting/ledger_numbers.h"

#include <QObject>

namespace tandivo::accounting {

namespace {

// Blank cells still sort as the zero they stand for.
ui::BlockCell moneyOrBlank(const QString &currency, double amount)
{
    // The test is for exactly zero: 0.004 is still written, while -0.0 equals 0 and is left blank.
    return ui::numberCell(amount, amount == 0 ? QString() : ledgerMoney(currency, amount));
}

ui::BlockCell plainOrBlankCell(double amount)
{
    return ui::numberCell(amount, amount == 0 ? QString() : plainAmount(amount));
}

} // namespace

ui::Block trialBalanceBlock(const TrialBalance &tb, const QString &currency)
{
    ui::Block block;
    block.columns = {{QObject::tr("Code")},
                     {QObject::tr("Account")},
                     {QObject::tr("Debit"), true},
                     {QObject::tr("Credit"), true}};
    block.rows.reserve(tb.rows.size() + 1);
    for (const TrialRow &r : tb.rows)
        block.rows.append(
            {{{r.code}, {r.name}, moneyOrBlank(currency, r.debit), moneyOrBlank(currency, r.credit)}});
    // The totals are those carried by tb, not a sum made here, and they skip moneyOrBlank so that
    // a zero total is still written.
    block.rows.append({.cells = {{QString()},
                                 {QObject::tr("TOTAL")},
                                 {ledgerMoney(currency, tb.totalDebit)},
                                 {ledgerMoney(currency, tb.totalCredit)}},
                       .serviceTotal = true});
    return block;
}

namespace {

QList<ui::BlockColumn> ledgerColumns()
{
    // The date sorts by its day (its text runs day first) and leaves the spare width to the details.
    return {{QObject::tr("Date"), true},
            {QObject::tr("Details")},
            {QObject::tr("Debit"), true},
            {QObject::tr("Credit"), true},
            {QObject::tr("Balance"), true}};
}

ui::BlockRow ledgerRowOf(const LedgerLine &l)
{
    // Presence of the day number is tested, not its value, so a day number of 0 still gives the
    // cell a number.
    return {{ui::BlockCell{l.day, l.dayNumber ? std::optional<double>(double(*l.dayNumber)) : std::nullopt},
             {l.details},
             plainOrBlankCell(l.debit),
             plainOrBlankCell(l.credit),
             ui::numberCell(l.balance, plainAmount(l.balance))}};
}

} // namespace

ui::Block ledgerBlock(const QList<LedgerLine> &lines)
{
    ui::Block block;
    block.columns = ledgerColumns();
    block.rows.reserve(lines.size());
    for (const LedgerLine &l : lines)
        block.rows.append(ledgerRowOf(l));
    return block;
}

LedgerRow LedgerRow::fromJson(const json::bj::object &line)
{
    return {ledgerRowOf(LedgerLine::fromJson(line))};
}

ui::Block ledgerBlock(QList<LedgerRow> rows)
{
    ui::Block block;
    block.columns = ledgerColumns();
    block.rows.reserve(rows.size());
    // The loop variable is a non-const reference because a const one would turn the move into a
    // copy. Passing the list itself with std::move spares a detach of shared data.
    for (LedgerRow &r : rows)
        block.rows.append(std::move(r.row));
    return block;
}

} // namespace tandivo::accounting

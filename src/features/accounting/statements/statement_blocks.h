#pragma once

// The tables of the statement sheet as blocks of the kit's tables
// (block_data.h): the trial balance with its service totals, and an
// account's ledger lines. Amount cells carry no number, so that none is
// painted red: the ledger's minus signs stay plain.
//
//     table->setBlock(trialBalanceBlock(tb, currency));
//     // A long ledger's rows made on the parsing thread, line by line as they come:
//     auto ledger = co_await books.generalLedgerOf<LedgerRow>(period, code);
//     table->setBlock(ledgerBlock(std::move(ledger.records)));

#include "services/accounting/ledger_records.h"
#include "services/accounting/statement_records.h"
#include "shared/ui/block_data.h"

namespace tandivo::accounting {

// "Code", "Account", "Debit", "Credit": amounts in money form, blank when
// exactly zero; then the service's "TOTAL" row, amounts always written.
ui::Block trialBalanceBlock(const TrialBalance &tb, const QString &currency);

// "Date", "Details", "Debit", "Credit", "Balance": plain amounts, debit and
// credit blank when exactly zero, the balance always written.
ui::Block ledgerBlock(const QList<LedgerLine> &lines);

// One ledger line as its table row, made from the line's JSON where it is
// read (the streamed reader calls fromJson on its own thread).
struct LedgerRow
{
    ui::BlockRow row;

    static LedgerRow fromJson(const json::bj::object &line);
};
ui::Block ledgerBlock(QList<LedgerRow> rows);

} // namespace tandivo::accounting

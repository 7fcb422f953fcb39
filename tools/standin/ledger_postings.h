#pragma once

// What each document of the reading posts to the ledger, in the business's
// currency (an amount times its document's rate), each line to cents:
// - sale: the tenders into cash (cash) or the bank (any other method), the
//   rest to receivables; the net to sales, the tax to sales tax; what the
//   goods cost from inventory to cost of sales. A lay-by is posted the same
//   way when it is made (the reports count it sold, its rest owed).
// - refund: the money back out, sales and tax reduced; the goods' cost back
//   into inventory.
// - customerPayment: the money in, receivables down (a lay-by's too).
// - goodsReceipt: the goods and their carriage into inventory, the bill to
//   payables less what was paid on delivery; the carriage paid in cash.
// - supplierReturn: payables down by the credit, inventory out.
// - supplierPayment: payables down, the money out.
// - cashIn, cashOut: the book's account against other income or general
//   expenses; transfer: from one book's account to the other's, once.
// A cash book's opening cash is its own entry against the owner's equity.

#include "document_reading.h"
#include "standin_store.h"

#include <boost/json/object.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tandivo::standin {

struct AutoLine
{
    std::string accountId;
    double amount = 0; // above 0 a debit, below 0 a credit
};

struct AutoEntry
{
    std::string sourceKey; // "sale:so-7", "opening:book-petty"
    std::string sourceType;
    std::string journal;
    std::string memo;
    std::string reference;
    std::string date; // local time without a zone
    std::vector<AutoLine> lines;
};

// None for what posts nothing (a quotation, an amount of zero).
std::optional<AutoEntry> automaticEntryOf(StandinStore &store, const DocumentEvent &event);
std::optional<AutoEntry> openingEntryOf(StandinStore &store, const boost::json::object &book);

} // namespace tandivo::standin

#pragma once

// How the ledger of one book reads its entries: which are shown under the
// type filter and the search, each row's title, second line and signed
// amount, and the query of a load.

#include "services/cash/cash_records.h"

#include "data/remote/api_path.h"

#include <QDate>

namespace tandivo::cash {

// The entries of type `typeFilter` ("ALL" keeps every type, transfers
// included) whose party, note, reference or category names hold `search`
// (trimmed, any case); amounts, modes and dates are not searched.
QList<CashEntry> visibleEntries(const QList<CashEntry> &entries, const QString &typeFilter, const QString &search);

// "Transport → Fuel": the category and sub-category names that are present.
QString categoryPath(const CashEntry &entry);
// The note, else the category path, else "Cash in" / "Cash out".
QString entryTitle(const CashEntry &entry);
// "5 Mar 2026  ·  Transport → Fuel  ·  Kofi  ·  Mobile money"; "date unknown"
// in place of a date that did not read.
QString entryLine(const CashEntry &entry);
// "+GHS 20.00" for money in, "−GHS 20.00" (U+2212) for money out and moves.
QString signedAmount(const CashEntry &entry, const QString &currency);

// The ledger's GET "/cash/entries" query: bookId, take 300, from and to
// while a range is set, categoryId while one is chosen.
ApiQuery ledgerQuery(const QString &bookId, const std::optional<std::pair<QDate, QDate>> &range,
                     const std::optional<QString> &categoryId);

// "1 Mar 26 – 31 Mar 26".
QString rangeLabel(QDate from, QDate to);

} // namespace tandivo::cash

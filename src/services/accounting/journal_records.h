#pragma once

// The journal as "/accounting/journal-entries" lists it and one entry as
// ".../journal-entries/<id>" answers it, with the texts their rows show,
// made once when read (for a long list, on the parsing thread).
//
//     "JE-00012 · INV-1001"   "05/03/26 · Sales · SALE"   total
//     detail: "Sale INV-1001  ·  5 Mar 2026", then "1100 Cash on Hand"  debit  credit

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::accounting {

struct JournalSummary
{
    // For the detail's path; none when the service sent none (the row opens nothing).
    std::optional<QString> id;
    QString badge;    // the journal's first character ("S"); "#" when it has none
    QString title;    // entryNo, " · ", then the reference, else the memo, else nothing
    QString subtitle; // "dd/MM/yy · journal · sourceType"
    std::optional<qint64> dayNumber; // the day's Julian day, for sorting by date
    double total = 0;

    static JournalSummary fromJson(const json::bj::object &o);
};

struct JournalItem
{
    QString account; // "code name"
    double debit = 0;
    double credit = 0;
};

struct JournalDetail
{
    QString entryNo;
    QString caption; // the memo (or nothing), "  ·  " and the date as "d MMM yyyy"
    QList<JournalItem> items;

    // json::FormatError when the answer is no object.
    static JournalDetail fromJson(const json::bj::value &answer);
};

// The text form of a rebuild answer's "entries", as the service wrote it;
// json::FormatError when the answer is no object.
QString rebuiltEntries(const json::bj::value &answer);

} // namespace tandivo::accounting

/*
 * Describes journal summaries to a record list: each column reads one value from the record
 * itself, so no texts or rows are built here.
 */
#include "features/accounting/journal/journal_columns.h"

#include <QObject>

namespace tandivo::accounting {

QList<ui::Column<JournalSummary>> journalColumns()
{
    // The middle column sorts by day number, not by its shown text; an entry without one counts as
    // day 0.
    return {{.title = QObject::tr("Entry"), .text = [](const JournalSummary &e) { return e.title; }},
            {.title = QObject::tr("Date · Journal · Source"),
             .text = [](const JournalSummary &e) { return e.subtitle; },
             .sortKey = [](const JournalSummary &e) { return QVariant(e.dayNumber.value_or(0)); }},
            {.title = QObject::tr("Total"),
             .kind = ui::ColumnKind::money,
             .number = [](const JournalSummary &e) { return e.total; }}};
}

} // namespace tandivo::accounting

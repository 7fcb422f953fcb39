#pragma once

// The journal entries of a period as a record list: the entry's number and
// reference, its date, journal and source (sorted by the day), and its total.
// The rows keep the texts they were read with, so a long journal costs only
// the rows in view.

#include "services/accounting/journal_records.h"
#include "shared/ui/record_model.h"

namespace tandivo::accounting {

QList<ui::Column<JournalSummary>> journalColumns();

} // namespace tandivo::accounting

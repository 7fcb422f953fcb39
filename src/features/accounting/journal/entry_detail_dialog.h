#pragma once

// One journal entry, titled with its number: its memo and date, then each
// line's account with its debit and its credit (the money form, empty when
// zero). No totals; one action, "Close".
//
// Parts: "entryCaption", rows "entryLine" with "entryAccount", "entryDebit",
// "entryCredit"; "closeEntry".

#include "services/accounting/journal_records.h"
#include "shared/ui/dialog_frame.h"

namespace tandivo::accounting {

class EntryDetailDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    EntryDetailDialog(QWidget *parent, const JournalDetail &entry, const QString &currency);
};

} // namespace tandivo::accounting

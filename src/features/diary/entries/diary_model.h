#pragma once

// The diary's rows: the open entries, then the heading "DONE" and the done
// ones, each group in the service's order. The first column is the entry's
// check box; ticking it goes to `onTick` (false: the tick is not taken).

#include "services/diary/diary_entry.h"
#include "shared/ui/record_model.h"

#include <functional>

namespace tandivo::diary {

struct DiaryRow
{
    std::optional<DiaryEntry> entry; // none: the heading of the done entries
};

QList<DiaryRow> diaryRows(const QList<DiaryEntry> &entries);
QList<DiaryEntry> entriesOf(const QList<DiaryRow> &rows);

// "EEE d MMM" of the entry's date in its own zone and the notes, joined by "  ·  ".
QString entrySubtitle(const DiaryEntry &entry);

class DiaryModel : public ui::RecordModel<DiaryRow>
{
public:
    // `now` tells which entries are overdue.
    DiaryModel(std::function<QDateTime()> now, QObject *parent);

    std::function<bool(int row, bool done)> onTick;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
};

} // namespace tandivo::diary

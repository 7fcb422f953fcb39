/*
 * Turns diary entries into table rows and lets the user tick them off. diaryRows puts open entries
 * before done ones and marks the border with a row that has no entry, which the columns show as
 * the "DONE" heading. Code that reads a row therefore has to test for an entry first. The model
 * adds a tick box in column 0 and passes a tick on to onTick; it does not change the row itself.
 */
#include "features/diary/entries/diary_model.h"

#include <QCoreApplication>
#include <QLocale>

namespace tandivo::diary {

namespace {

bool isDone(const DiaryRow &r)
{
    return r.entry && r.entry->done;
}

// The clock is copied into the column and asked at each tone request, so an entry can turn overdue
// while the list stays loaded.
QList<ui::Column<DiaryRow>> diaryColumns(const std::function<QDateTime()> &now)
{
    // The first column has no text because its tick box comes from DiaryModel::data.
    return {
        {.title = QCoreApplication::translate("Diary", "Done"), .text = [](const DiaryRow &) { return QString(); },
         .searchable = false},
        {.title = QCoreApplication::translate("Diary", "Title / task"),
         .text = [](const DiaryRow &r) {
             return r.entry ? r.entry->title : QCoreApplication::translate("Diary", "DONE");
         },
         .tone = [](const DiaryRow &r) {
             // Only open entries keep the normal colour; done ones and the heading are muted.
             return r.entry && !r.entry->done ? std::nullopt : std::optional(ui::ColorRole::mutedText);
         },
         .struck = [](const DiaryRow &r) { return isDone(r); }},
        {.title = QCoreApplication::translate("Diary", "When / notes"),
         .text = [](const DiaryRow &r) { return r.entry ? entrySubtitle(*r.entry) : QString(); },
         .tone = [now](const DiaryRow &r) {
             return r.entry && r.entry->isOverdue(now()) ? std::optional(ui::ColorRole::error) : std::nullopt;
         }},
        {.title = QCoreApplication::translate("Diary", "Priority"),
         .text = [](const DiaryRow &r) {
             if (!r.entry)
                 return QString();
             if (r.entry->priority == QLatin1String("high"))
                 return QCoreApplication::translate("Diary", "! High");
             if (r.entry->priority == QLatin1String("low"))
                 return QCoreApplication::translate("Diary", "↓ Low");
             // Normal, like any value other than high and low, is left blank so that the
             // exceptions stand out.
             return QString();
         },
         .tone = [](const DiaryRow &r) -> std::optional<ui::ColorRole> {
             if (!r.entry)
                 return std::nullopt;
             if (r.entry->priority == QLatin1String("high"))
                 return ui::ColorRole::error;
             if (r.entry->priority == QLatin1String("low"))
                 return ui::ColorRole::faintText;
             return std::nullopt;
         }},
    };
}

} // namespace

// One open entry and two done ones give four rows: the open one, the heading, then the two done.
QList<DiaryRow> diaryRows(const QList<DiaryEntry> &entries)
{
    QList<DiaryRow> rows;
    const QList<DiaryEntry> ordered = openThenDone(entries);
    bool headed = false;
    for (const DiaryEntry &e : ordered) {
        // The heading goes in before the first done entry only, so a list without done entries has
        // none.
        if (e.done && !headed) {
            rows.append(DiaryRow{});
            headed = true;
        }
        rows.append(DiaryRow{e});
    }
    return rows;
}

// Drops the heading and gives the entries in row order, which need not be the order diaryRows was
// given.
QList<DiaryEntry> entriesOf(const QList<DiaryRow> &rows)
{
    QList<DiaryEntry> entries;
    for (const DiaryRow &r : rows)
        if (r.entry)
            entries.append(*r.entry);
    return entries;
}

QString entrySubtitle(const DiaryEntry &entry)
{
    QStringList parts;
    if (entry.date)
        parts << QLocale(QLocale::English, QLocale::UnitedStates)
                     .toString(entry.date->date(), QStringLiteral("ddd d MMM"));
    // Trimming serves only the test: notes of blanks are left out, others are added as written.
    // With neither date nor notes the result is empty.
    if (!entry.notes.trimmed().isEmpty())
        parts << entry.notes;
    return parts.join(QStringLiteral("  ·  "));
}

DiaryModel::DiaryModel(std::function<QDateTime()> now, QObject *parent)
    : ui::RecordModel<DiaryRow>(diaryColumns(now), parent)
{}

Qt::ItemFlags DiaryModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = ui::RecordModel<DiaryRow>::flags(index);
    // An entry without an id cannot be ticked, though data() still gives it a box. The index is
    // tested before at() uses its row.
    if (index.isValid() && index.column() == 0 && at(index.row()).entry && at(index.row()).entry->id)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant DiaryModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::CheckStateRole && index.isValid() && index.column() == 0) {
        const DiaryRow &r = at(index.row());
        // An empty value means no box at all, where Unchecked would draw one beside the heading.
        if (!r.entry)
            return {};
        return r.entry->done ? Qt::Checked : Qt::Unchecked;
    }
    return ui::RecordModel<DiaryRow>::data(index, role);
}

bool DiaryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // While onTick is unset, each tick is refused here rather than calling nothing.
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 || !onTick)
        return false;
    const DiaryRow &r = at(index.row());
    if (!r.entry || !r.entry->id)
        return false;
    // The callback gets the row and the wanted state, and its answer becomes the result. This
    // function stores nothing and emits no dataChanged, so a new state shows only once the rows
    // are changed elsewhere.
    return onTick(index.row(), value.toInt() == Qt::Checked);
}

} // namespace tandivo::diary

/*
 * Holds the attendance register as a table with one row per active employee. m_rows gives the
 * rows, m_entries the editable entry under each employee id, m_order the order in which entries
 * were created, and m_dayRecords the records last loaded. loadDay() rebuilds the entries from the
 * records, while setEmployees() rebuilds the rows and adds only missing entries, so edits survive
 * a refreshed staff list. Changes made through the setters are announced with dataChanged for the
 * view and entriesChanged for the owner.
 */
#include "features/payroll/attendance/register_model.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include "core/time_of_day.h"

#include <QFont>

namespace tandivo::payroll {

QString RegisterModel::statusLabel(const QString &s)
{
    if (s == status::present)
        return tr("Present");
    if (s == status::absent)
        return tr("Absent");
    if (s == status::leave)
        return tr("Leave");
    if (s == status::halfDay)
        return tr("Half-day");
    // An unknown status is shown as it stands rather than as a blank cell.
    return s;
}

// Creates the entry on first use and records its id in m_order, so the two containers hold the
// same ids. The reference should be used at once, as a later insertion may move the entries.
AttendanceEntry &RegisterModel::entryFor(const QString &id)
{
    auto at = m_entries.find(id);
    if (at == m_entries.end()) {
        m_order.append(id);
        at = m_entries.insert(id, AttendanceEntry{});
    }
    return *at;
}

void RegisterModel::setEmployees(const QList<Employee> &employees)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(employees.size());
    for (const Employee &e : employees) {
        if (!e.active)
            continue;
        m_rows.append(Row{e.id, e.name});
        // An existing entry is kept, with any unsaved edits. A newly listed employee starts from
        // the loaded record, if there is one. Entries of employees no longer listed remain until
        // the next loadDay().
        if (!m_entries.contains(e.id)) {
            const auto record = m_dayRecords.constFind(e.id);
            entryFor(e.id) =
                entryOf(record == m_dayRecords.cend() ? std::nullopt : std::optional<AttendanceRecord>(*record));
        }
    }
    endResetModel();
}

void RegisterModel::loadDay(const QList<AttendanceRecord> &records)
{
    // Of two records of one employee the later counts.
    m_dayRecords.clear();
    // Records of employees without a row are kept too, so that setEmployees() finds them if those
    // employees are listed later.
    m_dayRecords.reserve(records.size());
    for (const AttendanceRecord &r : records)
        m_dayRecords.insert(r.employeeId, r);
    beginResetModel();
    // Both are cleared together, or m_order would go on naming entries that are gone. Unsaved
    // edits are dropped here.
    m_order.clear();
    m_entries.clear();
    for (const Row &row : m_rows) {
        const auto record = m_dayRecords.constFind(row.id);
        entryFor(row.id) =
            entryOf(record == m_dayRecords.cend() ? std::nullopt : std::optional<AttendanceRecord>(*record));
    }
    endResetModel();
    Q_EMIT entriesChanged();
}

// Needs a valid row. The lookup isn't checked for a miss because setEmployees() and loadDay() give
// each row its entry.
const AttendanceEntry &RegisterModel::entry(int row) const
{
    return *m_entries.constFind(m_rows.at(row).id);
}

// An empty status counts as present. The times are left in the entry: going from present to a
// status without times and back brings them into view again.
void RegisterModel::setStatus(int row, const QString &s)
{
    entryFor(m_rows.at(row).id).status = s.isEmpty() ? status::present : s;
    rowChanged(row);
}

// An empty time clears the one held.
void RegisterModel::setTime(int row, Column column, std::optional<QTime> time)
{
    AttendanceEntry &e = entryFor(m_rows.at(row).id);
    (column == inColumn ? e.clockIn : e.clockOut) = time;
    rowChanged(row);
}

// Covers every entry, including any whose employee has no row now. Clock times stay as they are.
void RegisterModel::allPresent()
{
    for (AttendanceEntry &e : m_entries)
        e.status = status::present;
    // With no rows the last row would be -1, which gives no valid index.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, statusColumn), index(int(m_rows.size()) - 1, hoursColumn));
    Q_EMIT entriesChanged();
}

// Follows m_order, not the rows: an employee added by a later setEmployees() comes last here,
// wherever the row is.
QList<std::pair<QString, AttendanceEntry>> RegisterModel::entries() const
{
    QList<std::pair<QString, AttendanceEntry>> out;
    out.reserve(m_order.size());
    for (const QString &id : m_order)
        out.append({id, m_entries.value(id)});
    return out;
}

// A status decides whether times and hours show, and a time changes the hours, so the whole span
// from status to hours is repainted. This relies on those columns lying side by side in that
// order.
void RegisterModel::rowChanged(int row)
{
    Q_EMIT dataChanged(index(row, statusColumn), index(row, hoursColumn));
    Q_EMIT entriesChanged();
}

int RegisterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RegisterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant RegisterModel::data(const QModelIndex &index, int role) const
{
    // Must come before entry(), which doesn't check the row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int column = index.column();
    const AttendanceEntry &e = entry(index.row());
    const bool timed = showsTimes(e.status);
    // statusRole answers in any column, while the edit role answers only in the status column,
    // where the editor works.
    if (role == statusRole || (role == Qt::EditRole && column == statusColumn))
        return e.status;
    switch (column) {
    case nameColumn:
        return role == Qt::DisplayRole ? QVariant(m_rows.at(index.row()).name) : QVariant();
    case statusColumn:
        return role == Qt::DisplayRole ? QVariant(statusLabel(e.status)) : QVariant();
    case inColumn:
    case outColumn: {
        // Held times are hidden, not erased, while the status has none.
        if (!timed)
            return {};
        const std::optional<QTime> &t = column == inColumn ? e.clockIn : e.clockOut;
        const QString label = column == inColumn ? tr("In") : tr("Out");
        // Without a time the cell shows its bare label beside the clock icon, so it still reads as
        // something to click.
        if (role == Qt::DisplayRole)
            return t ? label + QLatin1Char(' ') + timeOfDayText(*t) : label;
        if (role == Qt::DecorationRole)
            return icons::icon(t ? Glyph::check : Glyph::schedule, 18,
                               ui::color(t ? ui::ColorRole::success : ui::ColorRole::mutedText));
        return {};
    }
    case hoursColumn: {
        // Blank when the status has no times or hoursWorked() gives no figure.
        const std::optional<double> h = timed ? hoursWorked(e.clockIn, e.clockOut) : std::nullopt;
        if (!h)
            return {};
        if (role == Qt::DisplayRole)
            return hoursText(*h);
        if (role == Qt::ForegroundRole)
            return ui::color(ui::ColorRole::mutedText);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    default:
        return {};
    }
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case nameColumn:
        return tr("Employee");
    case statusColumn:
        return tr("Status");
    case inColumn:
        return tr("In");
    case outColumn:
        return tr("Out");
    case hoursColumn:
        return tr("Hours");
    default:
        return {};
    }
}

Qt::ItemFlags RegisterModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Times are not edited in place; they reach the model through setTime().
    if (index.column() == statusColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

bool RegisterModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != statusColumn || !index.isValid())
        return false;
    // setStatus() sends dataChanged, which a successful setData() owes its views.
    setStatus(index.row(), value.toString());
    return true;
}

} // namespace tandivo::payroll

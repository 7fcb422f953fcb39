#pragma once

// The attendance register of one day as a table: one row per active
// employee (name, status, "In", "Out", hours), over the day's entries kept
// by employee id in the order they were made. An entry outlives its row: an
// employee who went inactive keeps the entry made for them until the next
// load, and a save still sends it. A change touches only its own row.
//
//     model->setEmployees(employees);              // rows; an entry made for each new one
//     model->loadDay(records);                     // entries from the day's records
//     model->setStatus(row, status::absent);
//     const AttendanceDay day{date, model->entries()};

#include "services/payroll/attendance.h"
#include "services/payroll/employee.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

namespace tandivo::payroll {

class RegisterModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { nameColumn, statusColumn, inColumn, outColumn, hoursColumn, columnCount_ };
    // The status code of a row (Qt::EditRole of the status column is the same).
    static constexpr int statusRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    // The rows: the active ones of `employees`, in their order; those
    // without an entry get one from the day's record loaded last, or
    // present without times.
    void setEmployees(const QList<Employee> &employees);
    // Every entry anew: one per row, from the record of its employee (the
    // later one of two), present when there is none.
    void loadDay(const QList<AttendanceRecord> &records);

    int employeeCount() const { return int(m_rows.size()); }
    const QString &employeeId(int row) const { return m_rows.at(row).id; }
    const AttendanceEntry &entry(int row) const;
    void setStatus(int row, const QString &status);
    void setTime(int row, Column column, std::optional<QTime> time);
    // Every entry present, times kept.
    void allPresent();
    // The entries in the order they were made.
    QList<std::pair<QString, AttendanceEntry>> entries() const;

    static QString statusLabel(const QString &status);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void entriesChanged();

private:
    struct Row
    {
        QString id;
        QString name;
    };
    AttendanceEntry &entryFor(const QString &id);
    void rowChanged(int row);

    QList<Row> m_rows;
    QHash<QString, AttendanceRecord> m_dayRecords; // of the day loaded last, by employee
    QList<QString> m_order;
    QHash<QString, AttendanceEntry> m_entries;
};

} // namespace tandivo::payroll

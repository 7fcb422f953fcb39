#pragma once

// The Attendance segment of the payroll screen: the daily register of every
// active employee. The day is picked with the calendar button (from 1
// January of last year up to today); its records are loaded when it is
// picked and when the segment is first shown. Each row's status is chosen
// from a drop-down (Enter, F2 or a click), its "In" and "Out" times from the
// time picker (Enter or a click; cancelling the picker clears that time),
// and the hours follow, across midnight for a night shift. "All present"
// marks every entry present; "Save" sends the whole day at once, and is
// offered only while the entries shown are the ones loaded for the day
// shown. A day whose load fails goes back to the day the entries belong to.
//
// Object names: "attendanceDay", "allPresent", "saveAttendance",
// "attendanceRegister", "attendanceLoading", "noActiveEmployees".

#include "features/payroll/attendance/register_model.h"

#include "services/payroll/payroll_service.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QDate>
#include <QWidget>

#include <optional>

class QPushButton;
class QStackedWidget;
class QTableView;

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class BusyButton;
}

namespace tandivo::payroll {

class AttendanceTab : public QWidget
{
    Q_OBJECT
public:
    AttendanceTab(AppScope &scope, PayrollService payroll, QWidget *parent = nullptr);

    // The staff, in the screen's order; the active ones are the register's.
    void setEmployees(const QList<Employee> &employees);
    // Loads the day's records unless the shown entries are already its own.
    void showFirstTime();

    QDate day() const { return m_day; }
    RegisterModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }

    QCoro::Task<> loadDay();
    QCoro::Task<> save();

private:
    QCoro::Task<> chooseDay();
    QCoro::Task<> chooseTime(int row, RegisterModel::Column column);
    void act(const QModelIndex &index);
    void updateHeader();

    AppScope &m_scope;
    PayrollService m_payroll;
    RegisterModel *m_model;
    QStackedWidget *m_pages;
    QWidget *m_empty;
    QWidget *m_registerPage;
    QStackedWidget *m_body;
    QWidget *m_loading;
    QTableView *m_table;
    QPushButton *m_dayButton;
    QPushButton *m_allPresent;
    ui::BusyButton *m_save;
    QDate m_day;
    std::optional<QDate> m_loadedFor; // the day the entries shown were loaded for
    bool m_loadingDay = false;
    bool m_saving = false;
    bool m_picking = false;
    ui::LoadSequence m_loads;
};

} // namespace tandivo::payroll

#pragma once

// The payroll module for administrators and managers (anyone else gets "Not
// permitted"): four segments over one load of the employees, the periods the
// service knows and the payslips of the chosen month, read one after the
// other. While the load runs the screen shows its spinner; a failed load
// shows "Could not load payroll" with the reason and "Retry". What a load
// brings is put in the segment in sight first; each other segment takes its
// part when it is chosen, or on a later turn of its own, so that a large
// staff never holds the interface in one go. Employees opens
// the employee form, which loads the screen again after a save; Attendance
// loads its day when first chosen; Summary loads the month's attendance each
// time it is chosen.
//
// Object names: "payrollScreen", "payrollTabs" (segments "employees",
// "attendance", "payRuns", "summary"), "payrollLoading", "payrollFailed",
// and the tabs' own.

#include "services/payroll/payroll_service.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QWidget>

#include <functional>

class QStackedWidget;

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class LoadStack;
class SegmentedControl;
} // namespace tandivo::ui

namespace tandivo::payroll {

class AttendanceTab;
class EmployeesTab;
class PayRunsTab;
class SummaryTab;

class PayrollScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PayrollScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();

    EmployeesTab *employeesTab() const { return m_employees; }
    AttendanceTab *attendanceTab() const { return m_attendance; }
    PayRunsTab *payRunsTab() const { return m_payRuns; }
    SummaryTab *summaryTab() const { return m_summary; }

private:
    void choose(const QString &tab);
    // Puts the load's part into that segment if it still waits for it.
    void fill(QWidget *tab);
    // Fills the next segment still waiting, one a turn.
    void fillNext();
    void openEmployee(std::optional<Employee> existing);

    AppScope &m_scope;
    PayrollService m_payroll;
    ui::LoadStack *m_stack;
    QWidget *m_content = nullptr;
    ui::SegmentedControl *m_tabs = nullptr;
    QStackedWidget *m_tabPages = nullptr;
    EmployeesTab *m_employees = nullptr;
    AttendanceTab *m_attendance = nullptr;
    PayRunsTab *m_payRuns = nullptr;
    SummaryTab *m_summary = nullptr;
    // Per segment, the last load's part it has yet to take.
    QHash<QWidget *, std::function<void()>> m_unfilled;
    bool m_permitted = false;
    ui::LoadSequence m_loads;
};

} // namespace tandivo::payroll

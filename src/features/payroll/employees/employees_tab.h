#pragma once

// The Employees segment of the payroll screen: how many employees there are
// (active or not), "New employee", and every employee in the service's order
// as a painted row with the estimated monthly net pay, or "No employees yet".
// A click, a double click or Enter on a row opens that employee.
//
// Object names: "employeeCount", "newEmployee", "employeeList".

#include "shared/ui/painted_row_model.h"

#include "services/payroll/employee.h"

#include <QWidget>

class QLabel;

namespace tandivo::ui {
class RecordListView;
}

namespace tandivo::payroll {

class EmployeesTab : public QWidget
{
    Q_OBJECT
public:
    explicit EmployeesTab(QWidget *parent = nullptr);

    void setEmployees(QList<Employee> employees, const QString &currency);
    const QList<Employee> &employees() const { return m_model->records(); }
    ui::RecordListView *list() const { return m_list; }

Q_SIGNALS:
    void newEmployeeRequested();
    void employeeChosen(const tandivo::payroll::Employee &employee);

private:
    QLabel *m_count;
    ui::RecordListView *m_list;
    ui::PaintedRowModel<Employee> *m_model;
    QString m_currency;
};

} // namespace tandivo::payroll

/*
 * Lays out the count, the "New employee" button and the list, and passes choices on as signals
 * without opening anything itself. setEmployees() is the one way in: it renews the currency, the
 * count and the model's records, and then has the list show them.
 */
#include "features/payroll/employees/employees_tab.h"

#include "features/payroll/employees/employee_rows.h"

#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/list_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/row_delegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::payroll {

EmployeesTab::EmployeesTab(QWidget *parent)
    : QWidget(parent),
      m_count(ui::label(QString(), ui::TextRole::helper, this, QStringLiteral("employeeCount"))),
      m_list(new ui::RecordListView(QStringLiteral("employeeList"), this))
{
    setObjectName(QStringLiteral("employeesTab"));
    // The lambda reads m_currency when a row's texts are made, so it needs no new model for
    // another currency.
    m_model = new ui::PaintedRowModel<Employee>(
        [this](const Employee &e) { return employeeRowTexts(e, m_currency); }, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->addWidget(m_count, 1);
    QPushButton *add = ui::button(ui::ButtonRole::filled, QStringLiteral("newEmployee"), tr("New employee"),
                                  this, Glyph::personAdd);
    connect(add, &QPushButton::clicked, this, &EmployeesTab::newEmployeeRequested);
    head->addWidget(add);
    column->addLayout(head);

    m_list->setModel(m_model);
    ui::paintRows(m_list);
    m_list->setEmptyState(Glyph::people, tr("No employees yet"), tr("Add staff to start running payroll."));
    ui::onRecordChosen(m_list, this, [this](int row) {
        // Rows outside the model are dropped before at() is reached.
        if (row >= 0 && row < m_model->rowCount())
            Q_EMIT employeeChosen(m_model->at(row));
    });
    column->addWidget(m_list, 1);
    // Starts as an empty list, with the count at 0.
    setEmployees({}, QString());
}

void EmployeesTab::setEmployees(QList<Employee> employees, const QString &currency)
{
    // Set before the records, whose row texts use it. The count below is likewise taken before the
    // list is moved away.
    m_currency = currency;
    m_count->setText(tr("%1 employee(s)").arg(employees.size()));
    m_model->setRecords(std::move(employees));
    m_list->showRecords();
}

} // namespace tandivo::payroll

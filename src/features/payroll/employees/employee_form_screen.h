#pragma once

// An employee's form, new or edited: identity, employment type and hire
// date, contact, payment details, basic salary, recurring allowances and
// deductions, "Active" for an existing employee, and the live estimate of a
// month's pay. Checks run on Save: the name and the basic salary are
// required; an amount that does not read or is below 0 blocks the save on
// its field, as does a line with an amount and no name. A save in progress
// disables both Save buttons; a failed one keeps everything typed and says
// why in the red snack bar; a save closes the page and calls `onSaved`.
// Leaving with unsaved changes asks first. Enter in a text field saves.
//
// Object names: the fields by their keys ("name", "jobTitle", "department",
// "employmentType", "hireDate", "phone", "email", "bankName", "bankAccount",
// "ssnitNumber", "basicSalary"), the line editors "allowances" and
// "deductions", "active", the estimate card's figures, the app bar's "save"
// and the foot's "saveEmployee".

#include "services/payroll/employee.h"
#include "services/payroll/employee_draft.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class BusyButton;
class Form;
class FormField;
class MoneyField;
class Section;
} // namespace tandivo::ui

namespace tandivo::payroll {

class EstimateCard;
class PayLinesEditor;

class EmployeeFormScreen : public QWidget
{
    Q_OBJECT
public:
    EmployeeFormScreen(AppScope &scope, std::optional<Employee> existing, std::function<void()> onSaved,
                       QWidget *parent = nullptr);

    // What Save would send now; throws UserError (with the field focused)
    // when a line blocks the save.
    EmployeeDraft draft();

private:
    ui::FormField *textField(const QString &key, const QString &label, const QString &value);
    // The form's sections, made in the order the keyboard visits them.
    ui::Section *buildEmployee();
    ui::Section *buildPayment();
    ui::Section *buildSalary(const QString &currency);
    void addActive(QVBoxLayout *column);
    void connectSave();
    QWidget *buildEmploymentType();
    QWidget *buildHireDate();
    QCoro::Task<> pickHireDate();
    void showHireDate();
    void updateEstimate();
    QCoro::Task<> save();

    AppScope &m_scope;
    std::optional<Employee> m_existing;
    std::function<void()> m_onSaved;
    ui::Form *m_form;
    QComboBox *m_type = nullptr;
    QPushButton *m_hireButton = nullptr;
    HireDate m_hireDate;
    ui::MoneyField *m_basic = nullptr;
    PayLinesEditor *m_allowances = nullptr;
    PayLinesEditor *m_deductions = nullptr;
    EstimateCard *m_card = nullptr;
    QCheckBox *m_active = nullptr;
    QToolButton *m_barSave = nullptr;
    ui::BusyButton *m_saveButton = nullptr;
};

} // namespace tandivo::payroll

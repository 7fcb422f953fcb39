/*
 * Builds the form for one employee from their stored record, or from blanks for a new one, and
 * turns what is typed back into an EmployeeDraft. The constructor makes the sections, which
 * register their fields with m_form, then works out the first estimate and marks the form clean. A
 * change to an amount runs updateEstimate(), which feeds the card. Enter and the app bar's Save
 * call m_form->save(), whose action is save() and through it draft(). The hire date is held in
 * m_hireDate; its button only shows it.
 */
#include "features/payroll/employees/employee_form_screen.h"

#include "features/payroll/employees/estimate_card.h"
#include "features/payroll/employees/pay_lines_editor.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/json_convert.h"
#include "core/user_error.h"
#include "services/payroll/pay_amounts.h"
#include "services/payroll/payroll_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/day_picker.h"
#include "shared/navigation/navigator.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/form_page.h"
#include "shared/ui/labels.h"
#include "shared/ui/money_field.h"
#include "shared/ui/rows.h"
#include "shared/ui/section.h"
#include "shared/ui/settings_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::payroll {

namespace {

// Empty text for a new employee, so the same building code serves both a new and an existing one.
QString recordText(const std::optional<Employee> &e, std::string_view key)
{
    return e ? shownText(e->record, key) : QString();
}

} // namespace

EmployeeFormScreen::EmployeeFormScreen(AppScope &scope, std::optional<Employee> existing,
                                       std::function<void()> onSaved, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_existing(std::move(existing)), m_onSaved(std::move(onSaved)),
      m_form(new ui::Form(this))
{
    setObjectName(QStringLiteral("employeeFormScreen"));
    const QString currency = scope.settings().settings().currency;
    // Read before the sections are made: buildHireDate() already shows m_hireDate. For a new
    // employee it keeps its default.
    if (m_existing)
        m_hireDate = HireDate::fromRecord(json::member(m_existing->record, "hireDate"));

    const ui::FormPageParts page =
        ui::layoutFormPage(this, m_existing ? tr("Edit Employee") : tr("New Employee"), 760);
    m_barSave = page.bar->addAction(Glyph::save, QStringLiteral("save"), tr("Save"));
    QVBoxLayout *column = page.column;
    column->setSpacing(12);

    // Made in the order the keyboard visits them.
    column->addWidget(buildEmployee());
    column->addWidget(buildPayment());
    column->addWidget(buildSalary(currency));
    // Needs to exist before the first updateEstimate(), which uses the card without a null check.
    m_card = new EstimateCard(currency, this);
    column->addWidget(m_card);
    if (m_existing)
        addActive(column);

    m_saveButton = new ui::BusyButton(QStringLiteral("saveEmployee"), tr("Save employee"), this);
    m_saveButton->setIcon(icons::icon(Glyph::save, 20, ui::contentColor(ui::ButtonRole::filled)));
    column->addWidget(m_saveButton);
    column->addStretch(1);
    connectSave();
    updateEstimate();
    // Last, so that the texts and states set while building become the starting point and do not
    // count as the user's changes.
    m_form->markClean();
}

ui::Section *EmployeeFormScreen::buildEmployee()
{
    auto *employee = new ui::Section(tr("Employee"), this);
    ui::FormField *name = textField(QStringLiteral("name"), tr("Full name"), recordText(m_existing, "name"));
    name->setRequired(tr("Required"));
    // Focus given to the screen itself lands on the name.
    setFocusProxy(name);
    employee->add(name);
    employee->add(ui::sideBySide(
        {textField(QStringLiteral("jobTitle"), tr("Job title"), recordText(m_existing, "jobTitle")),
         textField(QStringLiteral("department"), tr("Department"), recordText(m_existing, "department"))}));
    employee->add(ui::sideBySide({buildEmploymentType(), buildHireDate()}));
    ui::FormField *phone = textField(QStringLiteral("phone"), tr("Phone"), recordText(m_existing, "phone"));
    // The hints steer an input method such as an on-screen keyboard; they do not check what is
    // typed on a physical one.
    phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    ui::FormField *email = textField(QStringLiteral("email"), tr("Email"), recordText(m_existing, "email"));
    email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    employee->add(ui::sideBySide({phone, email}));
    return employee;
}

ui::Section *EmployeeFormScreen::buildPayment()
{
    auto *payment = new ui::Section(tr("Payment details"), this);
    payment->add(
        ui::sideBySide({textField(QStringLiteral("bankName"), tr("Bank"), recordText(m_existing, "bankName")),
                        textField(QStringLiteral("bankAccount"), tr("Account number"),
                                  recordText(m_existing, "bankAccount"))}));
    payment->add(
        textField(QStringLiteral("ssnitNumber"), tr("SSNIT number"), recordText(m_existing, "ssnitNumber")));
    return payment;
}

ui::Section *EmployeeFormScreen::buildSalary(const QString &currency)
{
    auto *salary = new ui::Section(tr("Salary"), this);
    m_basic = new ui::MoneyField(QStringLiteral("basicSalary"));
    m_basic->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // As stored, also when it is no number: the check on Save names it.
    m_basic->setText(recordText(m_existing, "basicSalary"));
    auto *basic = new ui::FormField(m_basic, QStringLiteral("basicSalary"),
                                    tr("Basic salary (%1)").arg(currency), this);
    basic->setRequired(tr("Required"));
    m_form->addField(basic);
    connect(m_basic, &QLineEdit::returnPressed, this, [this] { startDetached(m_form->save()); });
    // Connected only after the stored text is set: updateEstimate() reads m_allowances,
    // m_deductions and m_card, all still null here, so a textChanged from setText() would crash.
    connect(m_basic, &QLineEdit::textChanged, this, &EmployeeFormScreen::updateEstimate);
    salary->add(basic);

    m_allowances = new PayLinesEditor(QStringLiteral("allowances"), tr("Allowances"), currency, this);
    m_deductions =
        new PayLinesEditor(QStringLiteral("deductions"), tr("Deductions (recurring)"), currency, this);
    for (const auto &[editor, key] : {std::pair{m_allowances, std::string_view("allowances")},
                                      std::pair{m_deductions, std::string_view("deductions")}}) {
        // Filled before linesChanged is connected, for the same reason: during the first pass
        // m_deductions may be set, but the card is not made yet.
        editor->setLines(m_existing ? lineInputsOf(json::member(m_existing->record, key))
                                    : QList<LineInput>());
        connect(editor, &PayLinesEditor::linesChanged, this, [this] {
            updateEstimate();
            m_form->noteChange();
        });
        salary->add(editor);
        // The lambda outlives the loop, so it holds its own copy of the pointer. The editors are
        // no form fields; their state text stands in for one.
        PayLinesEditor *e = editor;
        m_form->addState([e] { return e->stateText(); });
    }
    return salary;
}

void EmployeeFormScreen::addActive(QVBoxLayout *column)
{
    m_active = ui::switchRow(tr("Active"), QStringLiteral("active"));
    m_active->setChecked(json::flagUnlessFalse(m_existing->record, "active"));
    column->addWidget(m_active);
    column->addWidget(
        ui::wrappedLabel(tr("Inactive staff are skipped in pay runs"), ui::TextRole::helper, this));
    // The switch is no form field either, so its position goes to the form as "1" or "0", and
    // toggled has to be passed on by hand.
    m_form->addState([this] { return m_active->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); });
    connect(m_active, &QCheckBox::toggled, m_form, &ui::Form::noteChange);
}

void EmployeeFormScreen::connectSave()
{
    m_form->setButtons(m_saveButton);
    m_form->setSaveAction([this] { return save(); });
    // Only the foot button was handed to the form, so the app bar's button follows the saving
    // state here.
    connect(m_form, &ui::Form::savingChanged, m_barSave,
            [this](bool saving) { m_barSave->setEnabled(!saving); });
    connect(m_barSave, &QToolButton::clicked, this, [this] { startDetached(m_form->save()); });
    connect(m_form, &ui::Form::saved, this, [this] {
        // Copied before pop(), so the callback below reads no member and still works if the pop
        // deletes this screen.
        const std::function<void()> onSaved = m_onSaved;
        if (Navigator *nav = Navigator::of(this))
            nav->pop();
        if (onSaved)
            onSaved();
    });
}

// Makes a text field and registers it with the form. draft() finds it by the same key, and a key
// changed in only one place would read as empty text instead of failing.
ui::FormField *EmployeeFormScreen::textField(const QString &key, const QString &label, const QString &value)
{
    auto *field = new ui::FormField(key, label, this);
    field->edit()->setText(value);
    m_form->addField(field);
    connect(field->edit(), &QLineEdit::returnPressed, this, [this] { startDetached(m_form->save()); });
    return field;
}

QWidget *EmployeeFormScreen::buildEmploymentType()
{
    m_type = ui::comboBox(QStringLiteral("employmentType"));
    for (const QString &t : employmentTypes())
        m_type->addItem(t, t);
    // A new employee, or a record without the key, starts on the first offered type. A key that is
    // present keeps its own value, even an empty one.
    const QString held = m_existing && json::member(m_existing->record, "employmentType")
                             ? shownText(m_existing->record, "employmentType")
                             : employmentTypes().first();
    // A type this form does not offer is kept, and sent back unless another is chosen.
    if (!employmentTypes().contains(held))
        m_type->addItem(held.isEmpty() ? tr("(not set)") : held, held);
    // After the held type was added, so that there is an item to select for it.
    ui::selectData(m_type, held);
    auto *field = new ui::FormField(m_type, QStringLiteral("employmentType"), tr("Employment type"), this);
    m_form->addField(field);
    return field;
}

QWidget *EmployeeFormScreen::buildHireDate()
{
    m_hireButton = ui::button(ui::ButtonRole::outlined, QStringLiteral("hireDate"), QString(), this,
                              Glyph::calendarToday);
    auto *field = new ui::FormField(m_hireButton, QStringLiteral("hireDate"), tr("Hire date"), this);
    // The form reads the date itself and not the button's text, which is the same "Not set" for
    // whatever has no day.
    field->setValueReader([this] { return json::textForm(m_hireDate.toJson()); });
    m_form->addField(field);
    connect(m_hireButton, &QPushButton::clicked, this, [this] { startDetached(pickHireDate()); });
    showHireDate();
    return field;
}

// Has to follow every assignment to m_hireDate, as nothing else refreshes the button.
void EmployeeFormScreen::showHireDate()
{
    const std::optional<QDate> day = m_hireDate.day();
    m_hireButton->setText(day ? day->toString(QStringLiteral("yyyy-MM-dd")) : tr("Not set"));
}

QCoro::Task<> EmployeeFormScreen::pickHireDate()
{
    // The screen can be closed while the picker is open; the guarded pointer turns null then.
    QPointer<EmployeeFormScreen> self(this);
    const QDate today = m_scope.clock().now().date();
    const QDate shown = m_hireDate.day().value_or(today);
    // From 1 January 40 years back to 1 January of next year: on 2024-05-10 that is 1984-01-01 to
    // 2025-01-01.
    const QDate first(today.year() - 40, 1, 1);
    const QDate last(today.year() + 1, 1, 1);
    QCoro::Task<std::optional<QDate>> picking = pickDay(this, tr("Hire date"), shown, first, last);
    const std::optional<QDate> day = co_await std::move(picking);
    // Checked before any member is touched. Without a chosen day the old hire date stays.
    if (!self || !day)
        co_return;
    m_hireDate = HireDate::picked(*day);
    showHireDate();
    // Setting a button's text is no edit the form could notice, so the change is reported by hand.
    if (ui::FormField *f = m_form->fieldFor(QStringLiteral("hireDate")))
        f->noteChange();
}

// Shows the estimate only when the basic salary and both line totals can be taken; one bad amount
// blanks the whole card. A basic salary with no value but no problem counts as 0.
void EmployeeFormScreen::updateEstimate()
{
    const std::optional<double> allowances = estimateTotal(m_allowances->lines());
    const std::optional<double> deductions = estimateTotal(m_deductions->lines());
    if (m_basic->problem() || !allowances || !deductions) {
        m_card->showEstimate(std::nullopt);
        return;
    }
    m_card->showEstimate(EstimateInput{m_basic->value().value_or(0), *allowances, *deductions});
}

// Collects the fields into a draft. Of the checks, only those of the pay lines are made here; the
// basic salary is taken as it reads, or as 0 without a value.
EmployeeDraft EmployeeFormScreen::draft()
{
    const auto text = [this](const QString &key) {
        const ui::FormField *f = m_form->fieldFor(key);
        return f ? f->value().trimmed() : QString();
    };
    EmployeeDraft d;
    d.name = text(QStringLiteral("name"));
    d.jobTitle = text(QStringLiteral("jobTitle"));
    d.department = text(QStringLiteral("department"));
    // The item's data, not its label: a held empty type is labelled "(not set)" but sent as empty.
    d.employmentType = m_type->currentData().toString();
    d.phone = text(QStringLiteral("phone"));
    d.email = text(QStringLiteral("email"));
    d.bankName = text(QStringLiteral("bankName"));
    d.bankAccount = text(QStringLiteral("bankAccount"));
    d.ssnitNumber = text(QStringLiteral("ssnitNumber"));
    d.hireDate = m_hireDate;
    d.basicSalary = m_basic->value().value_or(0);
    for (const auto &[editor, lines] :
         {std::pair{m_allowances, &d.allowances}, std::pair{m_deductions, &d.deductions}}) {
        // Allowances are read first, so when both lists have a problem the one in the allowances
        // is named and focused.
        const PayLinesRead read = readPayLines(editor->lines());
        if (read.problem) {
            // Focus moves before the throw, which leaves draft() at once and discards the
            // half-filled draft.
            editor->focusCell(read.problem->row, read.problem->column);
            throw UserError(read.problem->message);
        }
        *lines = read.lines;
    }
    // The switch exists only for an existing employee; a new one starts active.
    d.active = m_active ? m_active->isChecked() : true;
    return d;
}

QCoro::Task<> EmployeeFormScreen::save()
{
    // Taken before the service is called: if a pay line throws, nothing has been sent. The draft
    // is also a snapshot, so later typing does not reach this save.
    const EmployeeDraft d = draft();
    // Stays empty for a new employee; an existing one is saved under their id.
    std::optional<QString> id;
    if (m_existing)
        id = m_existing->id;
    // Lives in the coroutine's frame, as does the draft, so both last until the awaited save is
    // done.
    PayrollService payroll(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<> saving = payroll.saveEmployee(std::move(id), d);
    co_await std::move(saving);
}

} // namespace tandivo::payroll

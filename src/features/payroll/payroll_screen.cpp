/*
 * Builds the four payroll segments and feeds them from one load. load reads employees, periods and
 * payslips in turn, then stores closures for three segments in m_unfilled; fill takes such a
 * closure out and runs it, called for the segment in sight, by choose, or by fillNext on later
 * event loop turns. The summary has no closure: it receives its payslips by signal when the pay
 * runs segment is filled. Each load takes a number, and an overtaken load neither shows its
 * failure nor stores its results.
 */
#include "features/payroll/payroll_screen.h"

#include "features/payroll/attendance/attendance_tab.h"
#include "features/payroll/employees/employee_form_screen.h"
#include "features/payroll/employees/employees_tab.h"
#include "features/payroll/payruns/pay_runs_tab.h"
#include "features/payroll/summary/summary_tab.h"

#include "core/async.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/ui/guarded.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/role_gate.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/user_message.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tandivo::payroll {

namespace {

const QString kEmployees = QStringLiteral("employees");
const QString kAttendance = QStringLiteral("attendance");
const QString kPayRuns = QStringLiteral("payRuns");
const QString kSummary = QStringLiteral("summary");

} // namespace

PayrollScreen::PayrollScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope),
      m_payroll(scope.api(), scope.syncEngine(), scope.shared<PayrollTimings>().runDeadline),
      m_stack(
          new ui::LoadStack({QStringLiteral("payrollLoading"), QStringLiteral("payrollFailed")}, this, 40))
{
    setObjectName(QStringLiteral("payrollScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Payroll"), this);
    bar->addBackButton();
    layout->addWidget(bar);
    layout->addWidget(m_stack, 1);
    m_stack->setObjectName(QStringLiteral("payrollPages"));
    // For a refused role the constructor ends here, with m_content and the tabs still null. load
    // checks m_permitted for that reason, and callers of the tab getters must expect null.
    if (!ui::admitRole(scope, m_stack,
                       ui::RoleRule::managerOrAbove(tr("Only administrators and managers run payroll."))))
        return;
    m_permitted = true;

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("payrollContent"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    m_tabs = new ui::SegmentedControl(QStringLiteral("payrollTabs"), m_content);
    m_tabs->addSegment(kEmployees, tr("Employees"));
    m_tabs->addSegment(kAttendance, tr("Attendance"));
    m_tabs->addSegment(kPayRuns, tr("Pay Runs"));
    m_tabs->addSegment(kSummary, tr("Summary"));
    m_tabs->setValue(kEmployees);
    column->addWidget(m_tabs, 0, Qt::AlignLeft);
    m_tabPages = new QStackedWidget(m_content);
    m_employees = new EmployeesTab(m_tabPages);
    m_attendance = new AttendanceTab(scope, m_payroll, m_tabPages);
    m_payRuns = new PayRunsTab(scope, m_payroll, m_tabPages);
    m_summary = new SummaryTab(scope, m_payroll, m_tabPages);
    for (QWidget *tab : {static_cast<QWidget *>(m_employees), static_cast<QWidget *>(m_attendance),
                         static_cast<QWidget *>(m_payRuns), static_cast<QWidget *>(m_summary)})
        m_tabPages->addWidget(tab);
    column->addWidget(m_tabPages, 1);
    m_stack->addWidget(m_content);

    connect(m_tabs, &ui::SegmentedControl::chosen, this, &PayrollScreen::choose);
    connect(m_stack, &ui::LoadStack::retryRequested, this, [this] { startDetached(load()); });
    connect(m_employees, &EmployeesTab::newEmployeeRequested, this, [this] { openEmployee(std::nullopt); });
    connect(m_employees, &EmployeesTab::employeeChosen, this, [this](const Employee &e) { openEmployee(e); });
    // The pay runs tab already announced its empty list while being built, before this connection,
    // so the summary first hears of payslips when that tab next shows a list.
    connect(m_payRuns, &PayRunsTab::payslipsShown, m_summary, &SummaryTab::setPayslips);
    connect(m_payRuns, &PayRunsTab::reloadRequested, this, [this] { startDetached(load()); });
    startDetached(load());
}

void PayrollScreen::choose(const QString &tab)
{
    const QHash<QString, QWidget *> pages{
        {kEmployees, m_employees}, {kAttendance, m_attendance}, {kPayRuns, m_payRuns}, {kSummary, m_summary}};
    QWidget *page = pages.value(tab, m_employees);
    // The summary is of the payslips the pay runs show.
    if (page == m_summary)
        fill(m_payRuns);
    // Filled before it is raised, so the page does not appear with the rows of an earlier load.
    fill(page);
    m_tabPages->setCurrentWidget(page);
    if (tab == kAttendance)
        m_attendance->showFirstTime();
    else if (tab == kSummary)
        startDetached(m_summary->loadAttendance());
}

QCoro::Task<> PayrollScreen::load()
{
    if (!m_permitted)
        co_return;
    const int load = m_loads.next();
    // The month is fixed before the first await, so the payslips are shown under the month they
    // were asked for.
    const QString period = m_payRuns->period();
    m_stack->showLoading();
    // One after the other; the first failure stops the rest and shows unless a newer load began.
    const ui::OnFailure onFailure = ui::OnFailure::handle([this, load](const ui::Failure &f) {
        if (m_loads.isCurrent(load))
            m_stack->showFailure(tr("Could not load payroll"),
                                 ui::prefixed(f, tr("Could not load payroll: "), ui::Prefix::exceptRefusals));
    });
    QCoro::Task<QList<Employee>> readingEmployees = m_payroll.employees();
    std::optional<QList<Employee>> gotEmployees = co_await ui::guarded(this, std::move(readingEmployees), onFailure);
    if (!gotEmployees)
        co_return;
    QCoro::Task<QStringList> readingPeriods = m_payroll.periods();
    std::optional<QStringList> gotPeriods = co_await ui::guarded(this, std::move(readingPeriods), onFailure);
    if (!gotPeriods)
        co_return;
    QCoro::Task<QList<Payslip>> readingPayslips = m_payroll.payslips(period);
    std::optional<QList<Payslip>> gotPayslips = co_await ui::guarded(this, std::move(readingPayslips), onFailure);
    // Example: load 1 is still reading when load 2 begins; load 1 ends here even if its reads
    // succeed, and load 2 is left to fill the segments.
    if (!gotPayslips || !m_loads.isCurrent(load))
        co_return;
    // Two closures share this one list, and it lives until the last of them is dropped.
    auto employees = std::make_shared<QList<Employee>>(std::move(*gotEmployees));
    const QString currency = m_scope.settings().settings().currency;
    // Parts of an earlier load that no segment has taken yet are out of date now.
    m_unfilled.clear();
    m_unfilled.insert(m_employees,
                      [this, employees, currency] { m_employees->setEmployees(*employees, currency); });
    m_unfilled.insert(m_attendance, [this, employees] { m_attendance->setEmployees(*employees); });
    // Moves its lists out when it runs, so it can serve once only; fill sees to that by removing
    // it from the hash first.
    m_unfilled.insert(m_payRuns, [this, periods = std::move(*gotPeriods), period,
                                  payslips = std::move(*gotPayslips)]() mutable {
        m_payRuns->setPeriods(std::move(periods));
        m_payRuns->showPayslips(period, std::move(payslips));
    });
    // The segment in sight first; the others when chosen, or a turn each.
    QWidget *shown = m_tabPages->currentWidget();
    if (shown == m_summary)
        fill(m_payRuns);
    fill(shown);
    m_stack->setCurrentWidget(m_content);
    QTimer::singleShot(0, this, &PayrollScreen::fillNext);
}

void PayrollScreen::fill(QWidget *tab)
{
    // take hands back an empty function for a tab with nothing waiting, the summary among them,
    // and then nothing happens. Taking before running also keeps a part from being put in twice.
    if (std::function<void()> put = m_unfilled.take(tab))
        put();
}

// With Employees in sight after a load, the first turn fills Attendance and the second the pay
// runs; then the hash is empty and no further turn is asked for. A segment chosen in between has
// already left the hash and is passed over.
void PayrollScreen::fillNext()
{
    for (QWidget *tab : {static_cast<QWidget *>(m_employees), static_cast<QWidget *>(m_attendance),
                         static_cast<QWidget *>(m_payRuns)}) {
        if (m_unfilled.contains(tab)) {
            fill(tab);
            if (!m_unfilled.isEmpty())
                QTimer::singleShot(0, this, &PayrollScreen::fillNext);
            return;
        }
    }
}

void PayrollScreen::openEmployee(std::optional<Employee> existing)
{
    Navigator *nav = Navigator::of(this);
    if (!nav)
        return;
    // The callback may run after this screen is gone, so it holds a QPointer, which is null by
    // then.
    QPointer<PayrollScreen> self(this);
    nav->push(new EmployeeFormScreen(m_scope, std::move(existing), [self] {
        if (self)
            startDetached(self->load());
    }));
}

} // namespace tandivo::payroll

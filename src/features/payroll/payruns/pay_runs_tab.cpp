/*
 * Shows the payslips of one month and lets the user change the month, run the payroll and open a
 * payslip. m_period is the month selected and m_rowsPeriod the month the rows belong to; they
 * differ while another month loads, and a failed load sets the selection back to the rows' month.
 * New rows go in through showPayslips, which also announces them by signal. After a run the tab
 * asks for a reload from outside, while a month change or an accepted payslip dialog loads the
 * payslips here.
 */
#include "features/payroll/payruns/pay_runs_tab.h"

#include "features/payroll/payruns/payslip_dialog.h"
#include "features/payroll/payruns/payslip_printing.h"
#include "features/payroll/payruns/payslip_rows.h"

#include "core/async.h"
#include "core/clock.h"
#include "services/payroll/pay_period.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "services/sync/sync_engine.h"
#include "shared/day_picker.h"
#include "shared/empty_state.h"
#include "shared/kept_actions_notice.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/list_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/row_delegate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::payroll {

namespace {

// A run whose answer never came: it may have gone through.
bool unanswered(const std::exception_ptr &error)
{
    // Throwing the stored exception again is the way to learn its type; error must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const PayRunUnanswered &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

PayRunsTab::PayRunsTab(AppScope &scope, PayrollService payroll, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_payroll(std::move(payroll)),
      m_periodBox(ui::comboBox(QStringLiteral("payrollPeriod"), ui::ComboWidth::content)),
      m_list(new ui::RecordListView(QStringLiteral("payslipList"), this)),
      m_period(periodOf(scope.clock().now().date()))
{
    setObjectName(QStringLiteral("payRunsTab"));
    m_rowsPeriod = m_period;
    m_model = new ui::PaintedRowModel<Payslip>(
        [this](const Payslip &p) { return payslipRowTexts(p, m_currency); }, this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    QLabel *caption = ui::label(tr("Period"), ui::TextRole::label, this);
    caption->setBuddy(m_periodBox);
    head->addWidget(caption);
    m_periodBox->setParent(this);
    m_periodBox->setMinimumWidth(120);
    // activated comes only from a choice by the user, so filling the box from code starts no load.
    connect(m_periodBox, &QComboBox::activated, this, [this](int index) {
        setPeriod(m_periodBox->itemData(index).toString());
        startDetached(loadPayslips());
    });
    head->addWidget(m_periodBox);
    QPushButton *month = ui::button(ui::ButtonRole::text, QStringLiteral("chooseMonth"), QString(), this,
                                    Glyph::calendarToday);
    month->setToolTip(tr("Choose month"));
    month->setAccessibleName(tr("Choose month"));
    connect(month, &QPushButton::clicked, this, [this] { startDetached(chooseMonth()); });
    head->addWidget(month);
    head->addStretch(1);
    m_run = new ui::BusyButton(QStringLiteral("runPayroll"), tr("Run payroll"), this);
    m_run->setBusyLabel(tr("Running..."));
    m_run->setIcon(icons::icon(Glyph::playArrow, 20, ui::contentColor(ui::ButtonRole::filled)));
    connect(m_run, &QPushButton::clicked, this, [this] { startDetached(runPayroll()); });
    head->addWidget(m_run);
    column->addLayout(head);

    m_waiting =
        new KeptActionsNotice(scope.syncEngine().actions(), scope.settings().settings().currency, this);
    column->addWidget(m_waiting);

    m_list->setModel(m_model);
    ui::paintRows(m_list);
    m_list->setFailureTitle(tr("Could not load payslips"));
    ui::onRecordChosen(m_list, this, [this](int row) {
        if (row >= 0 && row < m_model->rowCount())
            startDetached(openPayslip(m_model->at(row)));
    });
    connect(m_list, &ui::RecordListView::retryRequested, this, [this] { startDetached(loadPayslips()); });
    column->addWidget(m_list, 1);
    fillPeriods();
    showPayslips(m_period, {});
    ui::tellKeptOnClose(this, m_runKey);
}

void PayRunsTab::setPeriods(QStringList known)
{
    m_known = std::move(known);
    fillPeriods();
}

// Selects the month without loading it; a caller that wants its rows starts loadPayslips
// afterwards.
void PayRunsTab::setPeriod(const QString &period)
{
    m_period = period;
    fillPeriods();
}

void PayRunsTab::fillPeriods()
{
    // Clearing and refilling the box would otherwise emit index changes for the states in between.
    const QSignalBlocker quiet(m_periodBox);
    m_periodBox->clear();
    for (const QString &p : periodChoices(m_known, m_period))
        m_periodBox->addItem(p, p);
    ui::selectData(m_periodBox, m_period);
}

void PayRunsTab::showPayslips(const QString &period, QList<Payslip> payslips)
{
    // Set before setRecords, because the row texts are made there with m_currency; set later, the
    // rows would still carry the old one.
    m_currency = m_scope.settings().settings().currency;
    m_rowsPeriod = period;
    m_waiting->follow(payRunSubject(period));
    m_model->setRecords(std::move(payslips));
    m_list->setEmptyState(Glyph::receipt, tr("No payslips for %1").arg(period),
                          tr("Run payroll to generate payslips for active employees."), tr("Run payroll"),
                          [this] { startDetached(runPayroll()); });
    m_list->showRecords();
    // Comes after setEmptyState so that the empty state's own run button takes the running state
    // too.
    showRunning();
    Q_EMIT payslipsShown(m_rowsPeriod, m_model->records());
}

// A run can be started from the head or from the empty list, and both buttons follow m_running.
// The second may not be there, so it is looked up by name on each call.
void PayRunsTab::showRunning()
{
    m_run->setBusy(m_running);
    if (auto *again = m_list->findChild<QPushButton *>(QStringLiteral("emptyStateAction")))
        again->setEnabled(!m_running);
}

QCoro::Task<> PayRunsTab::loadPayslips()
{
    const QString period = m_period;
    const int load = m_loads.next();
    // The rows of another month are never shown under this one.
    m_list->beginLoad();
    auto onFailure = ui::OnFailure::handle([this, load](const ui::Failure &f) {
        // A newer load has taken over the selection and the list, so the failure of this one must
        // not set them back.
        if (!m_loads.isCurrent(load))
            return;
        showErrorSnackBar(this, f.message);
        // Back to the month the rows belong to.
        setPeriod(m_rowsPeriod);
        m_list->showRecords();
    });
    QCoro::Task<QList<Payslip>> reading = m_payroll.payslips(period);
    std::optional<QList<Payslip>> payslips =
        co_await ui::guarded(this, std::move(reading), std::move(onFailure));
    // Example: June is chosen, then July before June's answer is in. July took the newer number,
    // so June's payslips are dropped here.
    if (!payslips || !m_loads.isCurrent(load))
        co_return;
    showPayslips(period, std::move(*payslips));
}

QCoro::Task<> PayRunsTab::chooseMonth()
{
    QPointer<PayRunsTab> self(this);
    const QDate today = m_scope.clock().now().date();
    const QDate shown = periodStart(m_period).value_or(today);
    // The two dates passed are 1 January three years back and 1 January next year: in 2025 they
    // are 2022-01-01 and 2026-01-01.
    QCoro::Task<std::optional<QDate>> picking =
        tandivo::pickDay(this, tr("Pick any day in the pay month"), shown, QDate(today.year() - 3, 1, 1),
                         QDate(today.year() + 1, 1, 1));
    const std::optional<QDate> day = co_await std::move(picking);
    // The tab may be destroyed while the picker is open, so self is tested before a member is
    // touched.
    if (!self || !day)
        co_return;
    setPeriod(periodOf(*day));
    co_await loadPayslips();
}

QCoro::Task<> PayRunsTab::runPayroll()
{
    if (m_running)
        co_return;
    QPointer<PayRunsTab> self(this);
    // Fixed before the question, so that the month the user confirms is the month that runs.
    const QString period = m_period;
    ui::Question question{.title = tr("Run payroll \u00b7 %1").arg(period),
                          .message =
                              tr("Generate draft payslips for all active employees for %1? Employees who "
                                 "already have a payslip for this period are skipped.")
                                  .arg(period),
                          .confirmLabel = tr("Run"),
                          .cancelLabel = tr("Cancel")};
    QCoro::Task<bool> asking = ui::confirm(this, std::move(question));
    const bool run = co_await std::move(asking);
    // m_running is tested again because it is set only after the answer: two questions could be
    // open at once, and the second yes must not start a second run.
    if (!self || !run || m_running)
        co_return;
    m_running = true;
    showRunning();
    // A failed run clears m_running in this handler and a successful one after the await; a path
    // that left it set would make runPayroll return at once from then on.
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) {
        m_running = false;
        showRunning();
        if (!unanswered(f.error)) {
            showErrorSnackBar(this, f.message);
            return;
        }
        // The run may have gone through: the list says what the service holds.
        SnackBar::show(this, f.message);
        Q_EMIT reloadRequested();
    });
    QCoro::Task<PayRunOutcome> running = m_payroll.runPayroll(PayRun{period}, m_runKey);
    const std::optional<PayRunOutcome> outcome =
        co_await ui::guarded(this, std::move(running), std::move(onFailure));
    if (!outcome)
        co_return;
    m_running = false;
    showRunning();
    SnackBar::show(this, tr("%1 payslip(s) created, %2 skipped.").arg(outcome->created, outcome->skipped));
    Q_EMIT reloadRequested();
}

QCoro::Task<> PayRunsTab::openPayslip(Payslip payslip)
{
    QPointer<PayRunsTab> self(this);
    const QString id = payslip.id;
    // The rows' month goes in, as m_period may already name another. m_payKeys[id] creates the
    // entry at the first opening and finds it again after a dialog that was closed without being
    // accepted.
    PayslipDialog::Setup setup{.payslip = payslip,
                               .period = m_rowsPeriod,
                               .currency = m_currency,
                               .payroll = m_payroll,
                               .payKey = m_payKeys[id]};
    auto *dialog = new PayslipDialog(this, std::move(setup));
    QPointer<PayslipDialog> shown(dialog);
    // The print callback takes copies and a pointer to the scope, nothing through the tab, so it
    // does not depend on the tab being alive.
    const QString period = m_rowsPeriod;
    AppScope *scope = &m_scope;
    // Named before the await (a g++ 12 fault with lambdas inside one).
    std::function<void()> print = [shown, scope, payslip, period] {
        if (shown)
            startDetached(printPayslip(shown, *scope, payslip, period));
    };
    dialog->setPrint(std::move(print));
    QCoro::Task<std::optional<int>> showing = ui::showDialog(dialog);
    const std::optional<int> result = co_await std::move(showing);
    // An empty result also differs from Accepted and ends here, leaving the key in place.
    if (!self || result != QDialog::Accepted)
        co_return;
    // With the entry gone, a later opening of this payslip starts with a new one.
    m_payKeys.remove(id);
    co_await loadPayslips();
}

} // namespace tandivo::payroll

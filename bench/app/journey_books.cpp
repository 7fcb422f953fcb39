/*
 * Tours accounting, payroll and reports, with a goal on how soon the first figures of accounting
 * and reports appear. The opening waits also accept the screen's failure notice, so a failed load
 * ends the step early instead of using up the whole time-out. A failure to open is recorded as a
 * check of its own, and the tour then returns home without trying the remaining steps. Otherwise
 * the views are pressed one after another, and the long ones are scrolled.
 */
#include "journey_tours.h"

#include "features/accounting/accounting_screen.h"
#include "features/payroll/payroll_screen.h"
#include "features/reports/loading/reports_state.h"
#include "features/reports/output/report_sharing.h"
#include "features/reports/reports_screen.h"
#include "features/reports/views/report_view.h"
#include "shared/ui/block_table.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTableView>

#include <cstdio>

namespace tandivo::journey {

namespace {

// From the click to the first figures on screen, as an owner waits for them.
constexpr double kFirstFiguresGoalMs = 2000;

// Waits, from the step's start, for the first figures or the failure; the
// wall time is checked, and a failure is a check of its own.
bool firstFigures(Step &step, const std::string &name, const std::function<bool()> &figures,
                  const std::function<bool()> &failed)
{
    // Kept when the wait times out, since the lambda then never sets it: the check below compares
    // the whole kLongWaitMs with the 2000 ms goal.
    double endedAt = kLongWaitMs;
    step.until(
        [&] {
            if (!figures() && !failed())
                return false;
            // Taken inside the poll because `until` also prints and reads the memory before it
            // returns, which would be added to a time read afterwards.
            endedAt = step.elapsedMs();
            return true;
        },
        kLongWaitMs);
    // The wait ends for figures and for failure alike, so this asks which it was. It is false
    // after a time-out too, unless the figures have come in since.
    const bool onScreen = figures();
    // A failure is checked at the moment it showed.
    check(name + "_first_figures_ms", endedAt, kFirstFiguresGoalMs);
    if (!onScreen) {
        // Prints what the screen tells the user, so that the log holds the reason for the failure.
        for (const char *part : {"emptyStateTitle", "emptyStateMessage"})
            if (auto *said = shown<QLabel>(part))
                std::printf("journey: %s says \"%s\"\n", name.c_str(), qPrintable(said->text()));
        check(name + "_failed", 1, 0);
    }
    return onScreen;
}

} // namespace

void accountingTour(App &app, Heartbeat &beat, const std::string &round)
{
    using accounting::AccountingScreen;
    const auto screen = [&] { return app.topOf<AccountingScreen>(); };
    // Builds the wait condition for one view. `view` is copied because the parameter is gone once
    // this returns, while the rest refers to locals of the tour.
    const auto answered = [&](accounting::View view) {
        return [&, view] {
            AccountingScreen *s = screen();
            // Comparing the view matters after a press: the answer still held may be the previous
            // one, such as profit and loss while the ledger is being fetched.
            return s && !s->isLoading() && s->shown() && s->shown()->ask.view == view;
        };
    };
    const auto failed = [] { return shown<QWidget>("accountingFailed") != nullptr; };
    goHome(app);
    QAbstractButton *tile = homeTile(app.top(), QStringLiteral("Accounting"));
    if (!tile)
        fail("no accounting on home");
    {
        Step step(beat, round + "accounting_open");
        tile->click();
        if (!firstFigures(step, round + "accounting", answered(accounting::View::profitLoss), failed)) {
            leave(app, beat, round + "accounting_leave");
            return;
        }
    }
    press(beat, round + "accounting_ledger", "accountingViews_gl",
          [&] { return failed() || answered(accounting::View::generalLedger)(); });
    // A null table is passed on as null, and scrollThrough() records that as a missing step.
    auto *ledger = shown<ui::BlockTable>("ledgerTable");
    scrollThrough(beat, round + "accounting_ledger_scroll", ledger ? ledger->view() : nullptr);
    // The answer alone is not enough here: the journal's list must also have left its loading
    // state.
    press(beat, round + "accounting_journal", "accountingViews_entries",
          [&] { return failed() || (answered(accounting::View::entries)() && listed("journalList")); });
    leave(app, beat, round + "accounting_leave");
}

void payrollTour(App &app, Heartbeat &beat, const std::string &round)
{
    openTile(app, beat, round + "payroll_open", QStringLiteral("Payroll"), [] {
        return shown<QWidget>("payrollFailed") ||
               (listed("employeeList") &&
                shown<ui::RecordListView>("employeeList")->state() != ui::RecordListView::State::loading);
    });
    // openTile() does not tell how its wait ended, so a failure and a time-out are both recognised
    // here by the content that is absent.
    if (!app.topOf<payroll::PayrollScreen>() || !shown<QWidget>("payrollContent")) {
        check(round + "payroll_failed", 1, 0);
        leave(app, beat, round + "payroll_leave");
        return;
    }
    std::printf("journey: %d employees listed\n",
                shown<ui::RecordListView>("employeeList")->model()->rowCount());
    // With no active employees the register is not waited for; otherwise it must be visible with
    // its loading sign gone.
    press(beat, round + "payroll_attendance", "payrollTabs_attendance", [] {
        return shown<QWidget>("noActiveEmployees") ||
               (shown<QWidget>("attendanceRegister") && !shown<QWidget>("attendanceLoading"));
    });
    press(beat, round + "payroll_pay_runs", "payrollTabs_payRuns", [] { return listed("payslipList"); });
    press(beat, round + "payroll_summary", "payrollTabs_summary", [] { return listed("attendanceSummary"); });
    press(beat, round + "payroll_employees", "payrollTabs_employees", [] { return listed("employeeList"); });
    leave(app, beat, round + "payroll_leave");
}

void reportsTour(App &app, Heartbeat &beat, const std::string &round)
{
    using reports::ReportsScreen;
    const auto screen = [&] { return app.topOf<ReportsScreen>(); };
    const auto failed = [] { return shown<QWidget>("reportsFailed") != nullptr; };
    // All four must hold, so neither a finished load without a visible report nor an old report
    // under a running load ends the wait.
    const auto reportShown = [&] {
        ReportsScreen *s = screen();
        return s && !s->state().isLoading() && s->isReportShown() && shown<QWidget>("reportGraphical");
    };
    goHome(app);
    QAbstractButton *tile = homeTile(app.top(), QStringLiteral("Report & Analytics"));
    if (!tile)
        fail("no reports on home");
    {
        Step step(beat, round + "reports_open");
        tile->click();
        // The first opening also waits for the key figures, while the later presses are content
        // with the report itself.
        if (!firstFigures(
                step, round + "reports", [&] { return reportShown() && shown<QWidget>("reportKpis"); },
                failed)) {
            leave(app, beat, round + "reports_leave");
            return;
        }
    }
    press(beat, round + "reports_invoices", "reportEntry_invoices",
          [&] { return failed() || reportShown(); });
    press(beat, round + "reports_invoices_30_days", "reportPeriod_30d",
          [&] { return failed() || reportShown(); });
    if (auto *view = shown<reports::ReportView>("reportGraphical"))
        std::printf("journey: the 30-day invoices report holds %d blocks\n", view->blockCount());
    scrollThrough(beat, round + "reports_invoices_scroll", shown<reports::ReportView>("reportGraphical"));
    // Printing is skipped when the screen is gone or shows its failure, since there is then no
    // report to print.
    if (ReportsScreen *s = screen(); s && !failed()) {
        Step step(beat, round + "reports_invoices_print");
        s->sharing().print();
        // The screen is fetched on each poll rather than kept in `s`, and its disappearance counts
        // as the end of the printing.
        step.settled([&] { return !screen() || !screen()->sharing().isBusy(); }, kLongWaitMs);
    }
    leave(app, beat, round + "reports_leave");
}

} // namespace tandivo::journey

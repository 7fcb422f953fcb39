#pragma once

// The Pay Runs segment of the payroll screen: the payslips of one month.
// The month is chosen from the periods the service knows and the current
// one ("Period", newest first) or with the calendar; "Run payroll" asks
// first, then makes the month's draft payslips for every active employee
// (those who have one are skipped). The list always names its own month:
// while a month's payslips load the list shows that it is loading, and when
// the load fails the month goes back to the one the rows belong to. A row
// opens the payslip dialog. The run and each payment carry their action's
// key, so a retry after a lost answer is the same run or payment.
//
// Object names: "payrollPeriod", "chooseMonth", "runPayroll", "payslipList".

#include "shared/ui/painted_row_model.h"

#include "services/payroll/payroll_service.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QWidget>

class QComboBox;

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class BusyButton;
class RecordListView;
} // namespace tandivo::ui

namespace tandivo::payroll {

class PayRunsTab : public QWidget
{
    Q_OBJECT
public:
    PayRunsTab(AppScope &scope, PayrollService payroll, QWidget *parent = nullptr);

    // The month chosen; the screen's load reads its payslips.
    const QString &period() const { return m_period; }
    void setPeriods(QStringList known);
    // The payslips of `period`, loaded by the screen.
    void showPayslips(const QString &period, QList<Payslip> payslips);

    const QString &rowsPeriod() const { return m_rowsPeriod; }
    const QList<Payslip> &payslips() const { return m_model->records(); }
    ui::RecordListView *list() const { return m_list; }

    QCoro::Task<> loadPayslips();
    QCoro::Task<> runPayroll();

Q_SIGNALS:
    // The rows now shown and the month they belong to.
    void payslipsShown(const QString &period, const QList<tandivo::payroll::Payslip> &payslips);
    // A pay run was made: the whole screen loads again.
    void reloadRequested();

private:
    QCoro::Task<> chooseMonth();
    QCoro::Task<> openPayslip(Payslip payslip);
    void setPeriod(const QString &period);
    void fillPeriods();
    void showRunning();

    AppScope &m_scope;
    PayrollService m_payroll;
    QComboBox *m_periodBox;
    ui::BusyButton *m_run;
    ui::RecordListView *m_list;
    ui::PaintedRowModel<Payslip> *m_model;
    QString m_currency;
    QStringList m_known;
    QString m_period;
    QString m_rowsPeriod;
    bool m_running = false;
    ActionKey m_runKey;
    QHash<QString, ActionKey> m_payKeys;
    ui::LoadSequence m_loads;
};

} // namespace tandivo::payroll

#pragma once

// The Summary segment of the payroll screen, for the month whose payslips
// the Pay Runs segment shows: the totals of those payslips as figure cards,
// and each employee's attendance over that month as the service sums it
// (loaded each time the segment is chosen, and by "Refresh"). Rows of
// another month are cleared as soon as the month changes; a failed load
// says so in a short line.
//
// Object names: "summaryHeading", "payslipCount", the cards of
// payslip_totals.h, "refreshAttendance", "attendanceSummary",
// "noAttendance", "attendanceSummaryError".

#include "shared/ui/painted_row_model.h"

#include "services/payroll/payroll_service.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QWidget>

class QLabel;

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class RecordListView;
class StatCard;
} // namespace tandivo::ui

namespace tandivo::payroll {

class SummaryTab : public QWidget
{
    Q_OBJECT
public:
    SummaryTab(AppScope &scope, PayrollService payroll, QWidget *parent = nullptr);

    void setPayslips(const QString &period, const QList<Payslip> &payslips);
    QCoro::Task<> loadAttendance();

    const QString &period() const { return m_period; }
    ui::RecordListView *attendanceList() const { return m_list; }

private:
    void showAttendanceState();

    AppScope &m_scope;
    PayrollService m_payroll;
    QString m_period;
    QLabel *m_heading;
    QLabel *m_count;
    QHash<QString, ui::StatCard *> m_cards;
    QLabel *m_none;
    QLabel *m_error;
    ui::RecordListView *m_list;
    ui::PaintedRowModel<AttendanceSummaryRow> *m_model;
    ui::LoadSequence m_loads;
};

} // namespace tandivo::payroll

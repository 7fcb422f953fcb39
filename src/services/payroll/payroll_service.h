#pragma once

// The requests of the payroll screen. Lists that grow with the staff
// (employees, payslips, a day's attendance, the month's sums) are read
// through the streamed path. A pay run and a payment move money: each
// carries the client UUID of its action key, reused on every retry of that
// action, so the service applies it once even when an answer was lost; each
// is kept until the service answered it (send_action.h); the key is done once
// the service answered. A kept pay run names its month, so that the pay runs
// show it waiting.
//
//     PayrollService payroll(scope.api(), scope.syncEngine());
//     const QList<Employee> staff = co_await payroll.employees();
//     PayRun draft{.period = u"2025-03"_s};               // a local: never braced inside a co_await
//     const PayRunOutcome run = co_await payroll.runPayroll(std::move(draft), m_runKey);
//
// A pay run may take longer than an ordinary request: it runs under its own
// deadline (runDeadline); when that passes without an answer it fails with
// PayRunUnanswered (the run may still be going on at the service).

#include "services/payroll/attendance.h"
#include "services/payroll/employee.h"
#include "services/payroll/employee_draft.h"
#include "services/payroll/payslip.h"
#include "services/sync/action_key.h"

#include "core/user_error.h"

#include <QCoro/QCoroTask>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace tandivo {
class ApiClient;
class SyncEngine;
} // namespace tandivo

namespace tandivo::payroll {

// How long a pay run may take unless told otherwise.
inline constexpr std::chrono::milliseconds kRunDeadline{std::chrono::minutes(3)};

// The payroll screen's timings, from the scope (a test provides shorter ones):
//     PayrollService payroll(scope.api(), scope.syncEngine(), scope.shared<PayrollTimings>().runDeadline);
struct PayrollTimings
{
    std::chrono::milliseconds runDeadline = kRunDeadline;
};

struct PayRun
{
    QString period; // "yyyy-MM"
};

// The answer to a pay run: the text forms of "created" and "skipped".
struct PayRunOutcome
{
    QString created;
    QString skipped;
};

// A pay run that got no answer within its deadline.
class PayRunUnanswered : public UserError
{
public:
    PayRunUnanswered();
};

// What a kept pay run of the month "yyyy-MM" names as its subject.
QString payRunSubject(const QString &period);

struct PayslipPayment
{
    QString payslipId;
};

class PayrollService
{
public:
    PayrollService(ApiClient &api, SyncEngine &engine, std::chrono::milliseconds runDeadline = kRunDeadline)
        : m_api(api), m_engine(engine), m_runDeadline(runDeadline)
    {}

    QCoro::Task<QList<Employee>> employees();
    // The periods the service holds payslips for, each element as text.
    QCoro::Task<QStringList> periods();
    QCoro::Task<QList<Payslip>> payslips(QString period);

    // POST "/payroll/employees", or PUT "/payroll/employees/<id>" when `id` is given.
    QCoro::Task<> saveEmployee(std::optional<QString> id, EmployeeDraft draft);

    QCoro::Task<QList<AttendanceRecord>> attendance(QDate day);
    // POST "/payroll/attendance/bulk": the day's records replace what it held.
    QCoro::Task<> saveAttendance(AttendanceDay day);
    // GET "/payroll/attendance/summary" from the period's first to its last day.
    QCoro::Task<QList<AttendanceSummaryRow>> attendanceSummary(QString period);

    // POST "/payroll/run" {"period", "clientUuid"}.
    QCoro::Task<PayRunOutcome> runPayroll(PayRun run, ActionKey key);
    // POST "/payroll/payslips/<id>/pay" {"clientUuid"}.
    QCoro::Task<> markPaid(PayslipPayment payment, ActionKey key);

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
    std::chrono::milliseconds m_runDeadline;
};

} // namespace tandivo::payroll

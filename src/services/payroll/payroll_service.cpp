/*
 * Turns the payroll screen's calls into requests and their answers into typed values. Reads and
 * the plain saves go straight through the API client. The pay run and the payment go through
 * sendAction with the sync engine instead, carrying a UUID from their action key, and call done()
 * on that key only after the answer has arrived. An exception on the way leaves before that call,
 * so a retry with the same key can still be matched to the first attempt.
 */
#include "services/payroll/payroll_service.h"

#include "services/payroll/pay_period.h"

#include "core/json_convert.h"
#include "core/user_error.h"
#include "data/remote/api_client.h"
#include "data/remote/streamed_list.h"
#include "services/sync/send_action.h"

#include <QElapsedTimer>
#include <QObject>

namespace tandivo::payroll {

namespace bj = boost::json;

namespace {

// Streamed reads need a record type; a list of plain values is read whole.
QStringList periodTexts(const std::optional<bj::value> &answer)
{
    QStringList out;
    if (!answer || answer->is_null())
        return out;
    for (const bj::value &v : json::asArray(*answer, "the payroll periods"))
        out << json::textForm(v);
    return out;
}

} // namespace

// Derives from UserError, so a handler for this type must stand before one for UserError in the
// same try block.
PayRunUnanswered::PayRunUnanswered()
    : UserError(QObject::tr("The server did not answer in time \u2014 reloading to show what it holds"))
{}

QCoro::Task<QList<Employee>> PayrollService::employees()
{
    QCoro::Task<QList<Employee>> reading =
        readStreamedList<Employee>(m_api, QStringLiteral("/payroll/employees"), {}, "an employee");
    co_return co_await std::move(reading);
}

QCoro::Task<QStringList> PayrollService::periods()
{
    const std::optional<bj::value> answer = co_await m_api.get(QStringLiteral("/payroll/periods"));
    co_return periodTexts(answer);
}

QCoro::Task<QList<Payslip>> PayrollService::payslips(QString period)
{
    const ApiQuery query{{QStringLiteral("period"), std::move(period)}};
    QCoro::Task<QList<Payslip>> reading =
        readStreamedList<Payslip>(m_api, QStringLiteral("/payroll/payslips"), query, "a payslip");
    co_return co_await std::move(reading);
}

QCoro::Task<> PayrollService::saveEmployee(std::optional<QString> id, EmployeeDraft draft)
{
    bj::object body = employeeBody(draft);
    if (id) {
        // The draft holds no id, so the path alone says which record is changed.
        const QString path = apiPath(u"/payroll/employees/%1", {*id});
        co_await m_api.put(path, std::move(body));
    } else {
        co_await m_api.post(QStringLiteral("/payroll/employees"), std::move(body));
    }
}

QCoro::Task<QList<AttendanceRecord>> PayrollService::attendance(QDate day)
{
    const ApiQuery query{{QStringLiteral("date"), day.toString(Qt::ISODate)}};
    QCoro::Task<QList<AttendanceRecord>> reading = readStreamedList<AttendanceRecord>(
        m_api, QStringLiteral("/payroll/attendance"), query, "an attendance record");
    co_return co_await std::move(reading);
}

QCoro::Task<> PayrollService::saveAttendance(AttendanceDay day)
{
    bj::object body = attendanceBody(day);
    co_await m_api.post(QStringLiteral("/payroll/attendance/bulk"), std::move(body));
}

QCoro::Task<QList<AttendanceSummaryRow>> PayrollService::attendanceSummary(QString period)
{
    const std::optional<std::pair<QDate, QDate>> days = periodDays(period);
    // Refused before a request goes out; as this is a coroutine, the exception reaches the caller
    // when it awaits the task.
    if (!days)
        throw UserError(QObject::tr("%1 is not a month.").arg(period));
    const ApiQuery query{{QStringLiteral("from"), days->first.toString(Qt::ISODate)},
                         {QStringLiteral("to"), days->second.toString(Qt::ISODate)}};
    QCoro::Task<QList<AttendanceSummaryRow>> reading = readStreamedList<AttendanceSummaryRow>(
        m_api, QStringLiteral("/payroll/attendance/summary"), query, "an attendance summary row");
    co_return co_await std::move(reading);
}

QString payRunSubject(const QString &period)
{
    return QStringLiteral("pay run ") + period;
}

QCoro::Task<PayRunOutcome> PayrollService::runPayroll(PayRun run, ActionKey key)
{
    // The UUID is asked for under a text that names the month, so runs of two months do not share
    // one text under the same key.
    bj::object body{{"period", json::toJsonString(run.period)},
                    {"clientUuid", json::toJsonString(key.uuidFor(QStringLiteral("run ") + run.period))}};
    // The screen holding this service may close while the run is out: nothing of it is read after the wait.
    const std::chrono::milliseconds deadline = m_runDeadline;
    ActionRequest request{.path = QStringLiteral("/payroll/run"),
                          .body = std::move(body),
                          .subject = payRunSubject(run.period),
                          .deadline = deadline};
    // Started before the request is made, so that the elapsed time covers the whole wait and can
    // be held against the deadline.
    QElapsedTimer waited;
    waited.start();
    QCoro::Task<std::optional<bj::value>> posting =
        sendAction(m_engine, actions::payRun, std::move(request), key);
    std::optional<bj::value> answer;
    bool unanswered = false;
    // Only OfflineException is sorted here; other failures pass straight to the caller. The time
    // waited tells its two cases apart: with the default three minutes the mark is 180000 * 95 /
    // 100 = 171000 ms, so a failure after 2 s is rethrown as it is, while one after 179 s counts
    // as unanswered. The mark lies below the deadline so that a timeout measured slightly short of
    // it still counts.
    try {
        answer = co_await std::move(posting);
    } catch (const OfflineException &) {
        // Out of time, or no line at all: only the first may have run.
        if (waited.elapsed() < deadline.count() * 95 / 100)
            throw;
        unanswered = true;
    }
    // Leaves before key.done(), because the service may have applied the run: a retry must carry
    // the same UUID to be recognised.
    if (unanswered)
        throw PayRunUnanswered();
    key.done();
    // An answer without these members, or one that is no object, still counts as a finished run
    // and shows "0" for both.
    PayRunOutcome outcome{QStringLiteral("0"), QStringLiteral("0")};
    if (answer && answer->is_object()) {
        const bj::object &o = answer->get_object();
        if (const bj::value *v = json::member(o, "created"))
            outcome.created = json::textForm(*v);
        if (const bj::value *v = json::member(o, "skipped"))
            outcome.skipped = json::textForm(*v);
    }
    co_return outcome;
}

QCoro::Task<> PayrollService::markPaid(PayslipPayment payment, ActionKey key)
{
    bj::object body{
        {"clientUuid", json::toJsonString(key.uuidFor(QStringLiteral("pay ") + payment.payslipId))}};
    // No deadline is set here, unlike for the pay run, and an OfflineException goes to the caller
    // unchanged.
    ActionRequest request{.path = apiPath(u"/payroll/payslips/%1/pay", {payment.payslipId}),
                          .body = std::move(body),
                          .subject = payment.payslipId};
    QCoro::Task<std::optional<bj::value>> posting =
        sendAction(m_engine, actions::payslipPayment, std::move(request), key);
    co_await std::move(posting);
    key.done();
}

} // namespace tandivo::payroll

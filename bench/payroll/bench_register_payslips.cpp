// The attendance register and the payslip list at 2,000 employees, both
// read from a server in a child process on loopback as the payroll screen
// reads them (streamed, made into records on a thread of their own).
// Printed as "check" lines (at most 50 ms each): the longest stall of the
// interface thread while the register opens with the day's records (the worst
// of five openings, after a first paint of a few rows), the time of one
// status change (and how many rows it touched: one, never a rebuild of
// every row), the time of building the day's save body (median of five),
// and the worst of the longest stalls while the payslip list opens. The ratio: the payslip
// list opened (read, rows worked out once, the rows in view painted)
// against the bare work on one thread: the same answer received whole,
// parsed and made into payslips.

#include "bench_ratio.h"
#include "child_service.h"
#include "engine_home.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "task_wait.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "data/remote/api_client.h"
#include "features/payroll/attendance/attendance_tab.h"
#include "features/payroll/payruns/pay_runs_tab.h"
#include "services/payroll/attendance.h"
#include "services/payroll/payroll_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/ui/record_list_view.h"

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTableView>

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace tandivo;
namespace bj = boost::json;

constexpr int kEmployees = 2000;

std::string numbered(std::string_view head, int n)
{
    std::string out(head);
    out.append(std::to_string(n));
    return out;
}

QList<payroll::Employee> staff()
{
    QList<payroll::Employee> out;
    out.reserve(kEmployees);
    for (int n = 0; n < kEmployees; ++n)
        out.append(payroll::Employee::fromJson(
            bj::object{{"id", numbered("emp-", n)}, {"name", numbered("Staff member ", n)}, {"basicSalary", 1000}}));
    return out;
}

const std::string &attendanceAnswer()
{
    static const std::string out = [] {
        const char *statuses[] = {"PRESENT", "PRESENT", "PRESENT", "ABSENT", "HALF_DAY", "LEAVE"};
        bj::array all;
        all.reserve(kEmployees);
        for (int n = 0; n < kEmployees; ++n) {
            bj::object r{{"employeeId", numbered("emp-", n)}, {"status", statuses[n % 6]}};
            if (n % 6 < 3 || n % 6 == 4) {
                r["clockIn"] = "2025-03-14T08:00:00.000Z";
                r["clockOut"] = n % 6 == 4 ? "2025-03-14T12:30:00.000Z" : "2025-03-14T17:00:00.000Z";
            }
            all.push_back(std::move(r));
        }
        return json::writeJson(bj::value(std::move(all)));
    }();
    return out;
}

const std::string &payslipAnswer()
{
    static const std::string out = [] {
        bj::array all;
        all.reserve(kEmployees);
        for (int n = 0; n < kEmployees; ++n)
            all.push_back(bj::object{
                {"id", numbered("slip-", n)},
                {"status", n % 3 ? "DRAFT" : "PAID"},
                {"employee", bj::object{{"name", numbered("Staff member ", n)}, {"ssnitNumber", numbered("S", n)}}},
                {"basic", 1000 + n % 40 * 75},
                {"allowanceLines", bj::array{bj::object{{"name", "Transport"}, {"amount", 150}}}},
                {"gross", 1150 + n % 40 * 75},
                {"ssnitEmployee", 55},
                {"paye", "98.25"},
                {"deductionLines", bj::array()},
                {"otherDeductions", 0},
                {"netPay", 996.75 + n % 40 * 75},
                {"ssnitEmployer", 130}});
        return json::writeJson(bj::value(std::move(all)));
    }();
    return out;
}

int startServer(pid_t *child)
{
    return bench::serveInChild(child, [](const auto &announce) {
        httplib::Server server;
        server.Get("/payroll/attendance", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(attendanceAnswer(), "application/octet-stream");
        });
        server.Get("/payroll/payslips", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(payslipAnswer(), "application/octet-stream");
        });
        announce(server.bind_to_any_port("127.0.0.1"));
        server.listen_after_bind();
    });
}

struct Fixture
{
    explicit Fixture(int port) : client(QStringLiteral("http://127.0.0.1:%1").arg(port))
    {
        client.setTimeout(std::chrono::minutes(2));
        for (QWidget *w : {static_cast<QWidget *>(&attendance), static_cast<QWidget *>(&payRuns)}) {
            w->resize(canvas.size());
            w->show();
        }
    }

    ApiClient client;
    bench::EngineHome kept{client};
    AppScope scope{AppScope::Objects{.api = &client, .syncEngine = &kept.engine},
                   AppScope::Makers{.settings = [this] { return std::make_shared<SettingsProvider>(client); }}};
    payroll::AttendanceTab attendance{scope, payroll::PayrollService(client, kept.engine)};
    payroll::PayRunsTab payRuns{scope, payroll::PayrollService(client, kept.engine)};
    QPixmap canvas{1334, 620};
};

std::unique_ptr<Fixture> g_fixture;
std::vector<qint64> g_stallsMs;

struct RegisterChecks
{
    qint64 openStallMs = 0;
    qint64 statusChangeMs = 0;
    int rowsTouched = 0;
    qint64 saveBodyMs = 0;
};

RegisterChecks watchRegister(Fixture &f)
{
    RegisterChecks out;
    // The employees come made from the screen's own load; the worst of a few openings.
    const QList<payroll::Employee> active = staff();
    // The first paint of a window loads fonts and glyphs once (about 100 ms
    // here with 20 rows as with 2,000): paid before the rounds, not counted.
    f.attendance.setEmployees(active.mid(0, 20));
    test::wait(f.attendance.loadDay(), std::chrono::minutes(2));
    f.attendance.table()->viewport()->render(&f.canvas);
    std::vector<qint64> stalls;
    for (int round = 0; round < 5; ++round) {
        const bench::StallWatch stall;
        f.attendance.setEmployees(active);
        test::wait(f.attendance.loadDay(), std::chrono::minutes(2));
        f.attendance.table()->viewport()->render(&f.canvas);
        stalls.push_back(stall.longestStallMs());
    }
    std::sort(stalls.begin(), stalls.end());
    std::printf("register openings, longest stalls (ms):");
    for (qint64 s : stalls)
        std::printf(" %lld", static_cast<long long>(s));
    std::printf("\n");
    out.openStallMs = stalls.back();
    payroll::RegisterModel *model = f.attendance.model();
    int first = -1;
    int last = -1;
    const QMetaObject::Connection watching =
        QObject::connect(model, &QAbstractItemModel::dataChanged, [&](const QModelIndex &a, const QModelIndex &b) {
            first = first < 0 ? a.row() : std::min(first, a.row());
            last = std::max(last, b.row());
        });
    QElapsedTimer t;
    t.start();
    model->setStatus(1200, payroll::status::absent);
    f.attendance.table()->viewport()->repaint();
    out.statusChangeMs = t.elapsed();
    out.rowsTouched = first < 0 ? 0 : last - first + 1;
    QObject::disconnect(watching);
    std::vector<qint64> bodies;
    std::string text;
    for (int round = 0; round < 5; ++round) {
        t.restart();
        const bj::object body =
            payroll::attendanceBody(payroll::AttendanceDay{f.attendance.day(), model->entries()});
        text = json::writeJson(body);
        bodies.push_back(t.elapsed());
    }
    std::sort(bodies.begin(), bodies.end());
    out.saveBodyMs = bodies[bodies.size() / 2];
    std::printf("save body: %.2f MB\n", double(text.size()) / 1e6);
    return out;
}

QCoro::Task<QByteArray> receiveWhole(ApiClient &client)
{
    auto body = std::make_shared<QByteArray>();
    BodySink keep = [body](QByteArray chunk) -> QCoro::Task<> {
        body->append(chunk);
        co_return;
    };
    const ApiQuery query{{QStringLiteral("period"), QStringLiteral("2025-03")}};
    co_await client.getStreamed(QStringLiteral("/payroll/payslips"), query, std::move(keep));
    co_return std::move(*body);
}

void BM_BareReceiveAndParse(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    for (auto _ : state) {
        const QByteArray body = test::wait(receiveWhole(f.client), std::chrono::minutes(2));
        const bj::value v = json::parse(body);
        QList<payroll::Payslip> slips;
        for (const bj::value &e : v.as_array())
            slips.append(payroll::Payslip::fromJson(e.as_object()));
        benchmark::DoNotOptimize(slips);
    }
}

void BM_OpenPayslips(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    for (auto _ : state) {
        const bench::StallWatch stall;
        test::wait(f.payRuns.loadPayslips(), std::chrono::minutes(2));
        f.payRuns.list()->table()->viewport()->render(&f.canvas);
        benchmark::DoNotOptimize(f.canvas);
        g_stallsMs.push_back(stall.longestStallMs());
    }
}

constexpr int kRounds = 7;
const bench::Pair kPair{"BM_OpenPayslips", BM_OpenPayslips, "BM_BareReceiveAndParse", BM_BareReceiveAndParse};

} // namespace

int main(int argc, char **argv)
{
    attendanceAnswer(); // made once, before the child takes a copy
    payslipAnswer();
    pid_t child = 0;
    const int port = startServer(&child);
    QApplication app(argc, argv);
    std::printf("answers: %d records, attendance %.2f MB, payslips %.2f MB\n", kEmployees,
                double(attendanceAnswer().size()) / 1e6, double(payslipAnswer().size()) / 1e6);
    g_fixture = std::make_unique<Fixture>(port);
    const RegisterChecks reg = watchRegister(*g_fixture);
    bench::registerPairedRounds(kPair, kRounds, 3);
    const int rc = bench::runAndPrintRatio(argc, argv, [&reg](const bench::Times &t) {
        const double ratio = bench::medianRatio(t, kPair, kRounds);
        std::sort(g_stallsMs.begin(), g_stallsMs.end());
        std::printf("check register-open-longest-stall-ms %lld 50\n", static_cast<long long>(reg.openStallMs));
        std::printf("check register-status-change-ms %lld 50\n", static_cast<long long>(reg.statusChangeMs));
        std::printf("check register-status-change-rows %d 1\n", reg.rowsTouched);
        std::printf("check register-save-body-ms %lld 50\n", static_cast<long long>(reg.saveBodyMs));
        std::printf("check payslip-list-longest-stall-ms %lld 50\n",
                    static_cast<long long>(g_stallsMs.back()));
        return ratio;
    });
    g_fixture.reset();
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return rc;
}

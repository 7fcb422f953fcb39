// The employee list over 2,000 employees: the answer read from a server in
// a child process on loopback as the payroll screen reads it (streamed, each
// element made into an employee on a thread of its own), each row's texts
// and estimated net pay worked out once, and the rows in view painted;
// against the bare work on one thread: the same answer received whole,
// parsed and made into employees. Also prints, as "check" lines, the
// longest stall of the interface thread while the list opens (the worst of the
// rounds) and the longest keystroke in the employee form's basic salary,
// which redraws the estimate card (at most 50 ms each).

#include "bench_ratio.h"
#include "child_service.h"
#include "engine_home.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "task_wait.h"
#include "touched_canvas.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "data/remote/api_client.h"
#include "features/payroll/employees/employee_form_screen.h"
#include "features/payroll/employees/employees_tab.h"
#include "services/payroll/payroll_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/ui/money_field.h"
#include "shared/ui/record_list_view.h"

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QTableView>
#include <QTest>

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

bj::object employee(int n)
{
    bj::array allowances;
    for (int k = 0; k < n % 4; ++k)
        allowances.push_back(bj::object{{"name", numbered("Allowance ", k)}, {"amount", 100 + k * 25}});
    bj::array deductions;
    if (n % 3 == 0)
        deductions.push_back(bj::object{{"name", "Staff loan"}, {"amount", "150"}});
    return bj::object{{"id", numbered("emp-", n)},
                      {"name", numbered("Staff member ", n)},
                      {"jobTitle", n % 2 ? "Cashier" : "Storekeeper"},
                      {"department", n % 5 ? "Sales" : ""},
                      {"employmentType", "Full-time"},
                      {"phone", numbered("+233 24 000 ", n)},
                      {"email", ""},
                      {"bankName", "GCB Bank"},
                      {"bankAccount", numbered("9000", n)},
                      {"ssnitNumber", numbered("S", n)},
                      {"hireDate", "2022-01-03T00:00:00.000"},
                      {"basicSalary", 900 + (n % 40) * 75},
                      {"allowances", std::move(allowances)},
                      {"deductions", std::move(deductions)},
                      {"active", n % 20 != 0}};
}

const std::string &answer()
{
    static const std::string out = [] {
        bj::array all;
        all.reserve(kEmployees);
        for (int i = 0; i < kEmployees; ++i)
            all.push_back(employee(i));
        return json::writeJson(bj::value(std::move(all)));
    }();
    return out;
}

int startServer(pid_t *child)
{
    return bench::serveInChild(child, [](const auto &announce) {
        const std::string &body = answer();
        httplib::Server server;
        server.Get("/payroll/employees", [&body](const httplib::Request &, httplib::Response &res) {
            res.set_content(body, "application/octet-stream");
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
        tab.resize(canvas.size());
        tab.show();
    }

    ApiClient client;
    bench::EngineHome kept{client};
    payroll::EmployeesTab tab;
    QPixmap canvas = bench::touchedCanvas(1334, 620);
};

std::unique_ptr<Fixture> g_fixture;
std::vector<qint64> g_stallsMs;

QCoro::Task<QByteArray> receiveWhole(ApiClient &client)
{
    auto body = std::make_shared<QByteArray>();
    BodySink keep = [body](QByteArray chunk) -> QCoro::Task<> {
        body->append(chunk);
        co_return;
    };
    co_await client.getStreamed(QStringLiteral("/payroll/employees"), {}, std::move(keep));
    co_return std::move(*body);
}

void BM_BareReceiveAndParse(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    for (auto _ : state) {
        const QByteArray body = test::wait(receiveWhole(f.client), std::chrono::minutes(2));
        const bj::value v = json::parse(body);
        QList<payroll::Employee> staff;
        for (const bj::value &e : v.as_array())
            staff.append(payroll::Employee::fromJson(e.as_object()));
        benchmark::DoNotOptimize(staff);
    }
}

void BM_OpenList(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    for (auto _ : state) {
        const bench::StallWatch stall;
        // As PayrollScreen::load shows the employees.
        QList<payroll::Employee> staff =
            test::wait(payroll::PayrollService(f.client, f.kept.engine).employees(), std::chrono::minutes(2));
        f.tab.setEmployees(std::move(staff), QStringLiteral("GHS"));
        f.tab.list()->table()->viewport()->render(&f.canvas);
        benchmark::DoNotOptimize(f.canvas);
        g_stallsMs.push_back(stall.longestStallMs());
    }
}

// The longest keystroke of 40 typed into the basic salary of a form with
// ten allowance and five deduction lines, each redrawing the estimate card.
qint64 longestKeystrokeMs(ApiClient &client)
{
    AppScope scope{AppScope::Objects{.api = &client},
                   AppScope::Makers{.settings = [&client] { return std::make_shared<SettingsProvider>(client); }}};
    bj::object record = employee(3);
    bj::array allowances;
    for (int k = 0; k < 10; ++k)
        allowances.push_back(bj::object{{"name", numbered("Allowance ", k)}, {"amount", 50 + k}});
    record["allowances"] = std::move(allowances);
    bj::array deductions;
    for (int k = 0; k < 5; ++k)
        deductions.push_back(bj::object{{"name", numbered("Deduction ", k)}, {"amount", 20 + k}});
    record["deductions"] = std::move(deductions);
    payroll::EmployeeFormScreen form(scope, payroll::Employee::fromJson(record), {});
    form.resize(1366, 720);
    form.show();
    QCoreApplication::processEvents();
    // The form's first paint (fonts, glyphs) comes before the typing.
    form.repaint();
    auto *basic = form.findChild<QLineEdit *>(QStringLiteral("basicSalary"));
    basic->setFocus();
    basic->selectAll();
    qint64 longest = 0;
    for (int i = 0; i < 40; ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(basic, i % 8 == 7 ? Qt::Key_Backspace : Qt::Key(Qt::Key_1 + i % 9));
        QCoreApplication::processEvents();
        form.repaint();
        longest = std::max(longest, t.elapsed());
        std::printf(" %lld", static_cast<long long>(t.elapsed()));
    }
    std::printf(" (keystrokes, ms)\n");
    return longest;
}

constexpr int kRounds = 7;
const bench::Pair kPair{"BM_OpenList", BM_OpenList, "BM_BareReceiveAndParse", BM_BareReceiveAndParse};

} // namespace

int main(int argc, char **argv)
{
    answer(); // made once, before the child takes a copy
    pid_t child = 0;
    const int port = startServer(&child);
    QApplication app(argc, argv);
    std::printf("answer: %d employees, %.2f MB\n", kEmployees, double(answer().size()) / 1e6);
    g_fixture = std::make_unique<Fixture>(port);
    const qint64 keystroke = longestKeystrokeMs(g_fixture->client);
    bench::registerPairedRounds(kPair, kRounds, 3);
    const int rc = bench::runAndPrintRatio(argc, argv, [keystroke](const bench::Times &t) {
        const double ratio = bench::medianRatio(t, kPair, kRounds);
        std::sort(g_stallsMs.begin(), g_stallsMs.end());
        std::printf("longest stalls (ms):");
        for (qint64 s : g_stallsMs)
            std::printf(" %lld", static_cast<long long>(s));
        std::printf("\ncheck employee-list-longest-stall-ms %lld 50\n",
                    static_cast<long long>(g_stallsMs.back()));
        std::printf("check employee-form-keystroke-ms %lld 50\n", static_cast<long long>(keystroke));
        return ratio;
    });
    g_fixture.reset();
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return rc;
}

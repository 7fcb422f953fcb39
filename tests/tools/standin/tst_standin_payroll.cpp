// The stand-in's payroll: only administrators and managers reach it;
// employees read back as they were sent and are refused when they cannot be
// true; a pay run makes one payslip per active employee and month with the
// tax bands (a second run skips them all, a repeated client UUID answers as
// the first run did); a payslip is paid once; runs and payments reach the
// ledger once, paid from the bank or cash; a day's attendance is replaced
// by its save and summed per employee, a night shift across midnight; a run
// can be made to answer late.
#include "standin_process.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <map>
#include <memory>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// A complete and valid body without an id, which the service gives. Tests change one field and
// leave the rest, so a refusal can only come from that field. The allowance of 500 and the
// deduction of 100 are part of expected figures further down: a basic salary of 2000 gives a gross
// of 2500.
bj::object employee(const std::string &name, double basic)
{
    return bj::object{{"name", name},
                      {"jobTitle", "Clerk"},
                      {"department", ""},
                      {"employmentType", "Seasonal"},
                      {"phone", ""},
                      {"email", ""},
                      {"bankName", ""},
                      {"bankAccount", ""},
                      {"ssnitNumber", ""},
                      {"hireDate", nullptr},
                      {"basicSalary", basic},
                      {"allowances", bj::array{bj::object{{"name", "Fuel"}, {"amount", 500}}}},
                      {"deductions", bj::array{bj::object{{"name", "Loan"}, {"amount", 100}}}},
                      {"active", true}};
}

// The list is returned by value. Keep it in a variable when withName is to point into it.
bj::array listOf(const Answer &a)
{
    return a.json().as_array();
}

// The pointer leads into the list passed in, so the list has to outlive it; nullptr if no entry
// matches. Only keys at the top of an entry are compared, so a payslip cannot be found by the name
// nested under its employee.
const bj::object *withName(const bj::array &list, std::string_view key, std::string_view value)
{
    // The key is looked for before at(), which would throw on an entry without it.
    for (const bj::value &v : list)
        if (v.as_object().contains(key) && v.as_object().at(key) == bj::value(value))
            return &v.as_object();
    return nullptr;
}

// Serves for counts as well as strings, so that two of them can be joined and compared as one text
// such as 5/0.
QString text(const bj::value &v)
{
    return json::textForm(v);
}

// Each account's balance (debit less credit) by code, the trial balance's
// two sides checked equal.
std::map<QString, double> balances(StandinProcess &s, const std::string &token)
{
    // The span is wide enough for the months of 2030 used here as well as for entries made at
    // today's date.
    const Answer tb = s.get("/accounting/reports/trial-balance?from=2000-01-01&to=2100-12-31", token);
    // QCOMPARE leaves by a bare return, which does not compile in a function that returns a value;
    // the lambda gives it a void function to leave. A failure is recorded and the work goes on.
    [&] { QCOMPARE(tb.status, 200); }();
    // Held in a variable because t refers into it.
    const bj::value answer = tb.json();
    const bj::object &t = answer.as_object();
    [&] { QCOMPARE(t.at("totalDebit").to_number<double>(), t.at("totalCredit").to_number<double>()); }();
    // An account with more credit than debit comes out negative, so a debt that grows shows as a
    // move below zero.
    std::map<QString, double> out;
    for (const bj::value &a : t.at("accounts").as_array())
        out[text(a.at("code"))] = a.at("debit").to_number<double>() - a.at("credit").to_number<double>();
    return out;
}

// Accounts and amounts, to the cent, those of no amount left out.
QString movesText(const std::map<QString, double> &moves)
{
    // Rounding to whole cents first removes the traces that sums of doubles leave, which would
    // otherwise show as moves of 0.00. The map is ordered by code, so equal moves always give
    // equal text: 2500 up and 1100 down by 1677.58 reads "1100 -1677.58, 2500 1677.58".
    QStringList out;
    for (const auto &[code, x] : moves)
        if (const long long c = std::llround(x * 100); c != 0)
            out << code + u' ' + QString::number(double(c) / 100.0, 'f', 2);
    return out.join(u", "_qs);
}

// What moved from one set of balances to the next.
QString moved(const std::map<QString, double> &before, const std::map<QString, double> &after)
{
    // operator[] starts a missing account at 0, so one that appears in only one of the two sets
    // counts with its whole balance.
    std::map<QString, double> out;
    for (const auto &[code, x] : after)
        out[code] += x;
    for (const auto &[code, x] : before)
        out[code] -= x;
    return movesText(out);
}

} // namespace

// Slots that change data start a service of their own in their own subdirectory, so counts such as
// five payslips do not depend on what ran before. The two refusal tests share m_shared instead,
// which spares a start for each data row and holds only as long as nothing they send is stored.
class TestStandinPayroll : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // One service for the refusals, which change nothing.
    std::unique_ptr<StandinProcess> m_shared;
    // From signing in to m_shared. A slot with its own service signs in there and uses that token.
    std::string m_admin;

private Q_SLOTS:
    void initTestCase()
    {
        m_shared = std::make_unique<StandinProcess>(m_dir.filePath(QStringLiteral("shared")));
        m_admin = m_shared->signIn(kDemoAdmin);
    }
    void cleanupTestCase() { QCOMPARE(m_shared->stop(), 0); }

    void onlyManagersReachPayroll()
    {
        StandinProcess s(m_dir.filePath(QStringLiteral("roles")));
        const std::string cashier = s.signIn(kDemoCashier);
        // The queries are well formed, so the answer cannot be a 400 for a bad month or day in
        // place of the 403 expected.
        for (const char *path : {"/payroll/employees", "/payroll/periods", "/payroll/payslips?period=2030-01",
                                 "/payroll/attendance?date=2030-01-02",
                                 "/payroll/attendance/summary?from=2030-01-01&to=2030-01-31"}) {
            const Answer a = s.get(path, cashier);
            QCOMPARE(a.status, 403);
            QCOMPARE(text(a.json().at("error")), u"You do not have permission to do that."_qs);
        }
        // The bodies are valid for the same reason: the role alone is what gets them refused.
        QCOMPARE(s.send("POST", "/payroll/employees", employee("Ama", 900), cashier).status, 403);
        QCOMPARE(s.send("POST", "/payroll/run", bj::object{{"period", "2030-01"}}, cashier).status, 403);
        // Without a token the caller is unknown, which is 401; a known caller without the right
        // gets 403.
        QCOMPARE(s.get("/payroll/employees").status, 401);
    }

    void employeesReadBackAsSent()
    {
        StandinProcess s(m_dir.filePath(QStringLiteral("employees")));
        const std::string admin = s.signIn(kDemoAdmin);
        // A basic salary with a fraction, so that one cut to whole units would not read back
        // equal.
        const bj::object sent = employee("Esi Nyarko", 1250.5);
        const Answer made = s.send("POST", "/payroll/employees", sent, admin);
        QCOMPARE(made.status, 201);
        const std::string id(made.json().at("id").as_string());
        const bj::array all = listOf(s.get("/payroll/employees", admin));
        const bj::object *held = withName(all, "id", id);
        QVERIFY(held);
        // Only the id may differ. Comparing the whole objects catches a field that the service
        // drops, adds or changes; Boost.JSON does not mind the order of the keys.
        bj::object withoutId = *held;
        withoutId.erase("id");
        QCOMPARE(withoutId, sent);
        QVERIFY(withName(all, "name", "Kofi Annor")); // the demo's inactive one stays listed

        // The change sends the full record again, with the hire date going from null to a day and
        // the employee from active to inactive.
        bj::object changed = sent;
        changed["active"] = false;
        changed["hireDate"] = "2024-03-15T00:00:00.000";
        QCOMPARE(s.send("PUT", "/payroll/employees/" + id, changed, admin).status, 200);
        const bj::array listed = listOf(s.get("/payroll/employees", admin));
        const bj::object *after = withName(listed, "id", id);
        QVERIFY(after);
        QCOMPARE(after->at("active"), bj::value(false));
        QCOMPARE(after->at("hireDate"), bj::value("2024-03-15T00:00:00.000"));
        // The body is the one just accepted, so the 404 comes from the id.
        QCOMPARE(s.send("PUT", "/payroll/employees/emp-nobody", changed, admin).status, 404);
    }

    // Refused with a message that says what is wrong, and nothing stored.
    void impossibleEmployeesAreRefused_data()
    {
        // Each row names one field and the JSON to put in it; the rest of the body stays valid.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // JSON
        // Two spaces, not an empty text: a name must hold more than blanks.
        QTest::newRow("blank name") << "name"
                                    << "\"  \"";
        QTest::newRow("no basic salary") << "basicSalary"
                                         << "null";
        QTest::newRow("negative basic salary") << "basicSalary"
                                               << "-1";
        QTest::newRow("basic salary in words") << "basicSalary"
                                               << "\"a lot\"";
        QTest::newRow("a line without a name") << "allowances"
                                               << R"([{"amount":5}])";
        QTest::newRow("a negative line") << "deductions"
                                         << R"([{"name":"Refund","amount":-5}])";
        QTest::newRow("lines that are no list") << "allowances"
                                                << R"({"name":"Fuel","amount":5})";
        QTest::newRow("active as text") << "active"
                                        << "\"yes\"";
        QTest::newRow("hire date as a number") << "hireDate"
                                               << "20240315";
        // Text that would read as a number is refused too; the type counts, not only the value.
        QTest::newRow("basic salary as text") << "basicSalary"
                                              << "\"12\"";
        QTest::newRow("an allowance as text") << "allowances"
                                              << R"([{"name":"Fuel","amount":"5"}])";
        QTest::newRow("hire date in words") << "hireDate"
                                            << "\"yesterday\"";
        // It has the form of a date, but there is no month 13 and no day 45, so checking the form
        // would not be enough.
        QTest::newRow("hire date on no day") << "hireDate"
                                             << "\"2026-13-45\"";
    }
    void impossibleEmployeesAreRefused()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // Counted anew for each row, and compared after the refusal to show that nothing was
        // added.
        const size_t before = listOf(m_shared->get("/payroll/employees", m_admin)).size();
        bj::object body = employee("Ama", 900);
        body[key.toStdString()] = json::parse(value);
        const Answer refused = m_shared->send("POST", "/payroll/employees", body, m_admin);
        QCOMPARE(refused.status, 400);
        // Rows whose value is a list may be refused by naming the amount inside it. The row that
        // sends an object in place of a list begins with a brace, so its message has to name the
        // field itself.
        const QString why = text(refused.json().at("error"));
        // The message names the field at fault (a line's by its amount).
        QVERIFY2(why.contains(u'"' + key + u'"') || (value.startsWith(u'[') && why.contains(u"\"amount\""_qs)),
                 qPrintable(why));
        QCOMPARE(listOf(m_shared->get("/payroll/employees", m_admin)).size(), before);
        // Nor does a change to an employee keep it.
        const bj::value first = listOf(m_shared->get("/payroll/employees", m_admin)).at(0);
        // The first employee of the shared service receives the same bad body as a change, and
        // afterwards has to read exactly as before.
        const std::string path = "/payroll/employees/" + std::string(first.at("id").as_string());
        QCOMPARE(m_shared->send("PUT", path, body, m_admin).status, 400);
        QCOMPARE(json::writeJson(listOf(m_shared->get("/payroll/employees", m_admin)).at(0)),
                 json::writeJson(first));
    }

    // One payslip per active employee and month, worked out with the bands;
    // a second run skips every one; the same client UUID again answers as
    // the first run did; an employee added later gets one from the next run.
    void payRunsMakeEachPayslipOnce()
    {
        StandinProcess s(m_dir.filePath(QStringLiteral("runs")));
        const std::string admin = s.signIn(kDemoAdmin);
        // Each call asks for the same month, so the UUID alone tells a repeated request from a new
        // run.
        const auto run = [&](const char *uuid) {
            return s.send("POST", "/payroll/run", bj::object{{"period", "2030-01"}, {"clientUuid", uuid}},
                          admin);
        };
        const Answer first = run("run-a");
        QCOMPARE(first.status, 201);
        // Created and skipped: the five active demo employees each get a payslip. The inactive
        // sixth is not counted as skipped either.
        QCOMPARE(text(first.json().at("created")) + u'/' + text(first.json().at("skipped")), u"5/0"_qs);
        const bj::array slips = listOf(s.get("/payroll/payslips?period=2030-01", admin));
        QCOMPARE(slips.size(), size_t(5));
        QVERIFY(!withName(slips, "employeeId", "emp-demo-006")); // inactive: none
        const bj::object *abena = withName(slips, "employeeId", "emp-demo-001");
        QVERIFY(abena);
        // Basic 4200, allowances 750, deductions 250: taxable 4719.
        QCOMPARE(abena->at("gross").to_number<double>(), 4950.0);
        // Both SSNIT figures are taken from the basic salary alone: 5.5% of 4200 is 231, and 13%
        // is the 546 below. Tax is then on 4950 - 231 = 4719, with the 250 of other deductions not
        // taken off first.
        QCOMPARE(abena->at("ssnitEmployee").to_number<double>(), 231.0);
        QCOMPARE(abena->at("paye").to_number<double>(), 778.25);
        QCOMPARE(abena->at("otherDeductions").to_number<double>(), 250.0);
        // 4950 - 231 - 778.25 - 250. The employer's 546 is a cost on top and does not lower the
        // net pay.
        QCOMPARE(abena->at("netPay").to_number<double>(), 3690.75);
        QCOMPARE(abena->at("ssnitEmployer").to_number<double>(), 546.0);
        QCOMPARE(text(abena->at("status")), u"DRAFT"_qs);
        QCOMPARE(text(abena->at("employee").at("name")), u"Abena Owusu"_qs);

        // A new UUID is a run of its own: it finds a payslip for each of the five and makes none.
        const Answer again = run("run-b");
        QCOMPARE(text(again.json().at("created")) + u'/' + text(again.json().at("skipped")), u"0/5"_qs);
        // The first UUID brings back the first answer, 5/0, where working the run out anew would
        // give 0/5. The status is 200 and not 201, as nothing was made this time.
        const Answer repeat = run("run-a");
        QCOMPARE(repeat.status, 200);
        QCOMPARE(text(repeat.json().at("created")) + u'/' + text(repeat.json().at("skipped")), u"5/0"_qs);
        QCOMPARE(listOf(s.get("/payroll/payslips?period=2030-01", admin)).size(), size_t(5));

        QCOMPARE(s.send("POST", "/payroll/employees", employee("Esi", 2000), admin).status, 201);
        // Only the added employee lacks a payslip for the month, so one is made and the five older
        // ones are skipped.
        const Answer later = run("run-c");
        QCOMPARE(text(later.json().at("created")) + u'/' + text(later.json().at("skipped")), u"1/5"_qs);
        // Basic 2000, allowances 500, deductions 100: taxable 2390, tax 309.
        bool found = false;
        for (const bj::value &v : listOf(s.get("/payroll/payslips?period=2030-01", admin)))
            if (text(v.at("employee").at("name")) == u"Esi") {
                found = true;
                // 2500 gross less 110 SSNIT, 309 tax and the deduction of 100.
                QCOMPARE(v.at("netPay").to_number<double>(), 1981.0);
            }
        QVERIFY(found);

        const bj::array months = listOf(s.get("/payroll/periods", admin));
        QCOMPARE(text(months.at(0)), u"2030-01"_qs);
        // It has the form of a month, but there is no month 13; the next request is not even of
        // that form.
        QCOMPARE(s.send("POST", "/payroll/run", bj::object{{"period", "2030-13"}}, admin).status, 400);
        QCOMPARE(s.get("/payroll/payslips?period=soon", admin).status, 400);
    }

    // Each stored figure is its own exact amount rounded half away from
    // zero, as the application's estimate shows it, whichever side of the
    // half the working lands; paying the payslip posts that net pay.
    void payslipsRoundEachExactAmount_data()
    {
        QTest::addColumn<double>("basic");
        QTest::addColumn<double>("allowance");
        QTest::addColumn<QString>("figures"); // gross, SSNIT, PAYE, net, employer's SSNIT
        // The net is rounded from the exact tax, not from the rounded one: 2000 - 99 - 223.425 =
        // 1677.575, stored as 1677.58. Taking off the stored tax of 223.43 would give 1677.57, so
        // the stored figures need not add up to the cent.
        QTest::newRow("net of exactly 1677.575") << 1800.0 << 200.0 << "2000.00 99.00 223.43 1677.58 234.00";
        // Here 540 - 18.70 - 1.565 = 519.735 goes up to 519.74, where the rounded tax of 1.57
        // would leave 519.73.
        QTest::newRow("tax of 1.565, net of 519.735") << 340.0 << 200.0 << "540.00 18.70 1.57 519.74 44.20";
        // And 770 - 28.60 - 20.495 = 720.905 goes up to 720.91, where the rounded tax would leave
        // 720.90.
        QTest::newRow("tax of 20.495, net of 720.905") << 520.0 << 250.0 << "770.00 28.60 20.50 720.91 67.60";
    }
    void payslipsRoundEachExactAmount()
    {
        QFETCH(double, basic);
        QFETCH(double, allowance);
        QFETCH(QString, figures);
        // The basic salary names the directory, so each row needs a different one; two rows with
        // the same would share a store.
        StandinProcess s(m_dir.filePath(u"rounding-"_qs + QString::number(basic)));
        const std::string admin = s.signIn(kDemoAdmin);
        bj::object kwesi = employee("Kwesi", basic);
        kwesi["allowances"] = bj::array{bj::object{{"name", "Fuel"}, {"amount", allowance}}};
        // Without deductions only SSNIT and tax stand between gross and net, which keeps the half
        // cent the row is about.
        kwesi["deductions"] = bj::array();
        QCOMPARE(s.send("POST", "/payroll/employees", kwesi, admin).status, 201);
        QCOMPARE(
            s.send("POST", "/payroll/run", bj::object{{"period", "2030-08"}, {"clientUuid", "run-r"}}, admin)
                .status,
            201);
        const bj::array slips = listOf(s.get("/payroll/payslips?period=2030-08", admin));
        const bj::object *slip = nullptr;
        // Searched by hand, since the name lies in the nested employee, where withName does not
        // look.
        for (const bj::value &v : slips)
            if (text(v.at("employee").at("name")) == u"Kwesi")
                slip = &v.as_object();
        QVERIFY(slip);
        QStringList got;
        // Always two decimals, so 2000 is compared as 2000.00, the way the rows write it.
        for (const char *key : {"gross", "ssnitEmployee", "paye", "netPay", "ssnitEmployer"})
            got << QString::number(slip->at(key).to_number<double>(), 'f', 2);
        QCOMPARE(got.join(u' '), figures);
        const double net = slip->at("netPay").to_number<double>();
        // Taken after the run, so the difference below holds the payment alone.
        const auto before = balances(s, admin);
        const std::string pay = "/payroll/payslips/" + std::string(slip->at("id").as_string()) + "/pay";
        QCOMPARE(s.send("POST", pay, bj::object{{"clientUuid", "pay-r"}}, admin).status, 200);
        // The debt in 2500 goes down by the net pay, a move upwards as debit less credit, and cash
        // in 1100 falls by the same. It is the stored, rounded net that must be posted, not the
        // exact amount.
        QCOMPARE(moved(before, balances(s, admin)), movesText({{u"2500"_qs, net}, {u"1100"_qs, -net}}));
    }

    // Paid once: the same payment again is answered as done, another one refused.
    void aPayslipIsPaidOnce()
    {
        StandinProcess s(m_dir.filePath(QStringLiteral("payments")));
        const std::string admin = s.signIn(kDemoAdmin);
        QCOMPARE(s.send("POST", "/payroll/run", bj::object{{"period", "2030-02"}, {"clientUuid", "r"}}, admin)
                     .status,
                 201);
        const std::string id(
            listOf(s.get("/payroll/payslips?period=2030-02", admin)).at(0).at("id").as_string());
        const std::string path = "/payroll/payslips/" + id + "/pay";
        const Answer paid = s.send("POST", path, bj::object{{"clientUuid", "pay-1"}}, admin);
        QCOMPARE(paid.status, 200);
        QCOMPARE(text(paid.json().at("status")), u"PAID"_qs);
        // The UUID of the payment already made marks this as the same request sent again, so it is
        // answered with 200 and not refused.
        QCOMPARE(s.send("POST", path, bj::object{{"clientUuid", "pay-1"}}, admin).status, 200);
        const Answer twice = s.send("POST", path, bj::object{{"clientUuid", "pay-2"}}, admin);
        QCOMPARE(twice.status, 409);
        QCOMPARE(text(twice.json().at("error")), u"This payslip is already paid."_qs);
        // Without a UUID the request cannot be known as a repeat, so a paid payslip refuses it
        // like any other second payment.
        QCOMPARE(s.send("POST", path, bj::object{}, admin).status, 409);
        QCOMPARE(s.send("POST", "/payroll/payslips/slip-none/pay", bj::object{{"clientUuid", "pay-3"}}, admin)
                     .status,
                 404);
        // A payment's client UUID is no pay run's.
        QCOMPARE(
            s.send("POST", "/payroll/run", bj::object{{"period", "2030-02"}, {"clientUuid", "pay-1"}}, admin)
                .status,
            409);
    }

    // A run books salaries and the employer's share against what is withheld
    // and owed to the authorities (2400) and the net pay owed (2500); paying
    // a payslip settles its net pay from the bank when the employee has a
    // bank account, else from cash. Each once; a rebuild keeps them as posted.
    void payrollReachesTheLedger_data()
    {
        QTest::addColumn<QString>("bankAccount");
        QTest::addColumn<QString>("paidFrom");
        QTest::newRow("no bank account") << QString() << u"1100"_qs;
        // Blanks count as no account, so this one is paid from cash too.
        QTest::newRow("a blank one") << u"  "_qs << u"1100"_qs;
        QTest::newRow("a bank account") << u"GCB 0012345"_qs << u"1200"_qs;
    }
    void payrollReachesTheLedger()
    {
        QFETCH(QString, bankAccount);
        QFETCH(QString, paidFrom);
        // The first four letters of the row's name tell the directories apart: "no b", "a bl" and
        // "a ba". A new row has to differ from these within its first four.
        StandinProcess s(m_dir.filePath(u"ledger-"_qs + QString::fromUtf8(QTest::currentDataTag()).left(4)));
        const std::string admin = s.signIn(kDemoAdmin);
        bj::object esi = employee("Esi", 2000);
        esi["bankAccount"] = bankAccount.toStdString();
        QCOMPARE(s.send("POST", "/payroll/employees", esi, admin).status, 201);

        // Read after the employee is added and before the run, so that the difference holds only
        // what the run posts.
        const auto before = balances(s, admin);
        const auto run = [&](const char *uuid) {
            return s.send("POST", "/payroll/run", bj::object{{"period", "2030-05"}, {"clientUuid", uuid}},
                          admin);
        };
        QCOMPARE(run("run-a").status, 201);
        double cost = 0;
        double net = 0;
        double esiNet = 0;
        std::string esiSlip;
        for (const bj::value &v : listOf(s.get("/payroll/payslips?period=2030-05", admin))) {
            // The expected amounts are summed from the payslips the service returns, rounded as
            // stored, so the ledger has to agree with the slips to the cent.
            cost += v.at("gross").to_number<double>() + v.at("ssnitEmployer").to_number<double>();
            net += v.at("netPay").to_number<double>();
            if (text(v.at("employee").at("name")) == u"Esi") {
                esiNet = v.at("netPay").to_number<double>();
                esiSlip = v.at("id").as_string();
            }
        }
        QVERIFY(!esiSlip.empty());
        const auto ran = balances(s, admin);
        // The three moves add up to zero. For Esi alone the cost is 2500 + 260 = 2760 and the net
        // pay 1981, which leaves 779 for 2400: 110 and 260 of SSNIT, 309 of tax and the 100
        // deducted for the loan.
        QCOMPARE(moved(before, ran), movesText({{u"6400"_qs, cost}, {u"2400"_qs, net - cost}, {u"2500"_qs, -net}}));
        // The repeated request and a run that makes nothing post nothing.
        QCOMPARE(run("run-a").status, 200);
        QCOMPARE(run("run-b").status, 201);
        // An empty text means that no account moved by a cent or more.
        QCOMPARE(moved(ran, balances(s, admin)), QString());

        const std::string pay = "/payroll/payslips/" + esiSlip + "/pay";
        QCOMPARE(s.send("POST", pay, bj::object{{"clientUuid", "pay-1"}}, admin).status, 200);
        const auto paid = balances(s, admin);
        // Measured from the state after the run, so only the payment shows: the debt falls by
        // Esi's net pay and the account the row names pays it.
        QCOMPARE(moved(ran, paid), movesText({{u"2500"_qs, esiNet}, {paidFrom, -esiNet}}));
        QCOMPARE(s.send("POST", pay, bj::object{{"clientUuid", "pay-1"}}, admin).status, 200);
        QCOMPARE(moved(paid, balances(s, admin)), QString());

        const std::string entries = "/accounting/journal-entries?from=2000-01-01&to=2100-12-31";
        // Compared as text after the rebuild, so the entries have to come back the same in every
        // field and in the same order, not only with equal balances.
        const std::string journal = json::writeJson(s.get(entries, admin).json());
        QCOMPARE(s.send("POST", "/accounting/rebuild", bj::object{}, admin).status, 200);
        QCOMPARE(json::writeJson(s.get(entries, admin).json()), journal);
        QCOMPARE(moved(paid, balances(s, admin)), QString());
    }

    void aRunCanAnswerLate()
    {
        StandinProcess s(m_dir.filePath(QStringLiteral("late")));
        const std::string admin = s.signIn(kDemoAdmin);
        // Set through the service itself, and set back to 0 once the late answer has been
        // measured.
        QCOMPARE(s.send("PUT", "/standin/payroll", bj::object{{"runDelayMs", 1200}}, admin).status, 200);
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(s.send("POST", "/payroll/run", bj::object{{"period", "2030-03"}}, admin).status, 201);
        // 100 ms less than the delay asked for, to allow for timers that are not exact. There is
        // no upper limit, so a slow machine does not fail the test.
        QVERIFY(waited.elapsed() >= 1100);
        QCOMPARE(s.send("PUT", "/standin/payroll", bj::object{{"runDelayMs", 0}}, admin).status, 200);
        // The delay holds back the answer, not the work: all five payslips are there.
        QCOMPARE(listOf(s.get("/payroll/payslips?period=2030-03", admin)).size(), size_t(5));
    }

    // A save replaces the day's records; the summary counts days by status
    // and hours from the times sent, a night shift across midnight.
    void attendanceIsKeptAndSummed()
    {
        StandinProcess s(m_dir.filePath(QStringLiteral("attendance")));
        const std::string admin = s.signIn(kDemoAdmin);
        // The day is sent apart from the records, and it is this day, not the clock times, that a
        // record is filed under.
        const auto save = [&](const char *day, bj::array records) {
            return s.send("POST", "/payroll/attendance/bulk", bj::object{{"date", day}, {"records", records}},
                          admin);
        };
        // From 22:00 to 06:00 the next morning is 8 hours, though by the time of day alone the end
        // lies before the start.
        const bj::object night{{"employeeId", "emp-demo-001"},
                               {"status", "PRESENT"},
                               {"clockIn", "2030-01-07T22:00:00.000Z"},
                               {"clockOut", "2030-01-08T06:00:00.000Z"}};
        const bj::object absent{{"employeeId", "emp-demo-002"}, {"status", "ABSENT"}};
        QCOMPARE(save("2030-01-07", bj::array{night, absent}).status, 200);
        QCOMPARE(listOf(s.get("/payroll/attendance?date=2030-01-07", admin)).size(), size_t(2));
        // The second save leaves the absent employee out, and so removes that record: the day goes
        // from two records to one.
        QCOMPARE(save("2030-01-07", bj::array{night}).status, 200);
        const bj::array day = listOf(s.get("/payroll/attendance?date=2030-01-07", admin));
        QCOMPARE(day.size(), size_t(1));
        QCOMPARE(text(day.at(0).at("clockOut")), u"2030-01-08T06:00:00.000Z"_qs);

        // 4.5 hours on the last day of the month, which shows that the summary includes its end
        // day.
        const bj::object half{{"employeeId", "emp-demo-001"},
                              {"status", "HALF_DAY"},
                              {"clockIn", "2030-01-31T08:00:00.000Z"},
                              {"clockOut", "2030-01-31T12:30:00.000Z"}};
        QCOMPARE(save("2030-01-31", bj::array{half, absent}).status, 200);
        // Saved under 1 February with clock times in January. A summary that went by the times
        // would count it and show 2 days present and 20.5 hours.
        QCOMPARE(save("2030-02-01", bj::array{night}).status, 200); // another month
        const bj::array sums =
            listOf(s.get("/payroll/attendance/summary?from=2030-01-01&to=2030-01-31", admin));
        // Only the two employees with records in the span are listed, not everyone on the payroll.
        QCOMPARE(sums.size(), size_t(2));
        const bj::object &abena = sums.at(0).as_object();
        QCOMPARE(text(abena.at("name")), u"Abena Owusu"_qs);
        // Present, absent, leave and half days: the night shift and the half day, each counted
        // once.
        QCOMPARE(text(abena.at("present")) + u'/' + text(abena.at("absent")) + u'/' +
                     text(abena.at("leave")) + u'/' + text(abena.at("halfDay")),
                 u"1/0/0/1"_qs);
        // 8 hours for the night shift and 4.5 for the half day.
        QCOMPARE(abena.at("hours").to_number<double>(), 12.5);
        // Only the absence of 31 January. The one first saved for the 7th was replaced; had the
        // second save added to the day instead, this would be 2.
        QCOMPARE(text(sums.at(1).at("absent")), u"1"_qs);
        // A span without records gives an empty list, not an error and not rows of zeros.
        QCOMPARE(listOf(s.get("/payroll/attendance/summary?from=2029-01-01&to=2029-01-31", admin)).size(),
                 size_t(0));
        QCOMPARE(listOf(s.get("/payroll/attendance?date=2029-01-01", admin)).size(), size_t(0));
    }

    void impossibleAttendanceIsRefused_data()
    {
        // The body is kept as text and sent as it stands, so a row can hold any shape, right or
        // wrong.
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        // The request is well formed but names an employee who does not exist, hence 422; rows
        // that are wrong in themselves get 400.
        QTest::newRow("no such employee")
            << R"({"date":"2030-01-07","records":[{"employeeId":"emp-none","status":"PRESENT"}]})" << 422;
        QTest::newRow("unknown status")
            << R"({"date":"2030-01-07","records":[{"employeeId":"emp-demo-001","status":"LATE"}]})" << 400;
        // Both times are on the same date here. The same hours with the end on the next day are
        // the night shift that attendanceIsKeptAndSummed has accepted.
        QTest::newRow("out before in")
            << R"({"date":"2030-01-07","records":[{"employeeId":"emp-demo-001","status":"PRESENT",
                "clockIn":"2030-01-07T22:00:00Z","clockOut":"2030-01-07T06:00:00Z"}]})"
            << 400;
        QTest::newRow("a time that is no time")
            << R"({"date":"2030-01-07","records":[{"employeeId":"emp-demo-001","status":"PRESENT","clockIn":"8am"}]})"
            << 400;
        // The list of records is empty but valid, so the day is the only thing to refuse.
        QTest::newRow("no day") << R"({"date":"07/01/2030","records":[]})" << 400;
        QTest::newRow("records not a list") << R"({"date":"2030-01-07","records":{}})" << 400;
    }
    void impossibleAttendanceIsRefused()
    {
        QFETCH(QString, body);
        QFETCH(int, status);
        QCOMPARE(m_shared->sendText("POST", "/payroll/attendance/bulk", body.toStdString(), m_admin).status,
                 status);
        // The shared service must hold no attendance for this day, so no other test may save any
        // there.
        QCOMPARE(m_shared->get("/payroll/attendance?date=2030-01-07", m_admin).body, std::string("[]"));
        // A span of 17 months is refused, although both days are valid and in order.
        QCOMPARE(m_shared->get("/payroll/attendance/summary?from=2030-01-01&to=2031-06-01", m_admin).status,
                 400);
    }
};

// The tests need no windows, so the main made here sets up a QCoreApplication and runs without a
// display.
QTEST_GUILESS_MAIN(TestStandinPayroll)

#include "tst_standin_payroll.moc"

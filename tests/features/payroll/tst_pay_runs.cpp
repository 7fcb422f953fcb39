// The Pay Runs and Summary segments against the in-process stand-in: the
// periods newest first with the current month among them, rows that always
// name their own month (loading shown, a failed load going back), the
// calendar's month, the run asked first and its message, a run past its
// long deadline, an unanswered run said on its month, "Mark paid" after a lost answer (one payment) and after a
// refusal, printing, and the summary's cards and attendance for the month
// its rows belong to.
#include "features/payroll/payruns/pay_runs_tab.h"
#include "features/payroll/summary/summary_tab.h"

#include "services/payroll/payroll_service.h"
#include "core/json_convert.h"
#include "shared/snack_bar.h"
#include "shared/ui/notice.h"
#include "shared/ui/stat_card.h"

#include "confirm_answer.h"
#include "payroll_rig.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTableView>
#include <QTest>

using namespace tandivo;
using namespace tandivo::payroll;
using namespace tandivo::test;

namespace {

std::string slips(const char *month)
{
    return std::string(R"([{"id":"s1","status":"DRAFT","employee":{"name":"Ama <Owusu>","ssnitNumber":""},"basic":2000,
        "allowanceLines":[{"name":"Fuel","amount":500}],"gross":2500,"ssnitEmployee":110,"paye":309,
        "deductionLines":[{"name":"Loan","amount":100}],"otherDeductions":100,"netPay":1981,"ssnitEmployer":260,
        "month":")") +
           month + R"("},
        {"id":"s2","status":"PAID","employee":{"name":"Yaw Darko"},"basic":"500","gross":"500","ssnitEmployee":27.5,
        "paye":0,"otherDeductions":0,"netPay":472.5,"ssnitEmployer":65}])";
}

struct RunsRig : PayrollRig
{
    explicit RunsRig(std::chrono::milliseconds runDeadline = kRunDeadline)
    {
        scope.provide<PayrollTimings>(
            [runDeadline](AppScope &) { return std::make_unique<PayrollTimings>(PayrollTimings{runDeadline}); });
        server.route("GET", "/payroll/payslips", [](const RecordedRequest &r) {
            const std::string month = r.param("period");
            return month == "2025-03" ? Reply::json(slips("2025-03")) : Reply::json("[]");
        });
    }
    void openRuns()
    {
        openLoaded();
        chooseTab("payRuns");
    }
    QComboBox *periodBox() const { return child<QComboBox>("payrollPeriod"); }
    QStringList periods() const
    {
        QStringList out;
        for (int i = 0; i < periodBox()->count(); ++i)
            out << periodBox()->itemText(i);
        return out;
    }
    void choosePeriod(const QString &period) const
    {
        const int at = periodBox()->findText(period);
        periodBox()->setCurrentIndex(at);
        Q_EMIT periodBox()->activated(at);
    }
    ui::RecordListView *list() const { return child<ui::RecordListView>("payslipList"); }
    void openRow(int row) const
    {
        QTableView *table = list()->table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, 0)).center());
    }
    QString summaryHeading() const { return child<QLabel>("summaryHeading")->text(); }
    QString card(const char *name) const { return child<ui::StatCard>(name)->figure(); }
    // Presses "Run payroll" and answers the question.
    bool run(bool yes) const
    {
        child<QPushButton>("runPayroll")->click();
        if (!QTest::qWaitFor([this] { return openConfirm(&navigator) != nullptr; }, 5000))
            return false;
        return answerConfirm(&navigator, yes);
    }
};

} // namespace

class TestPayRuns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The known periods and the current month, each once, newest first; the
    // current month chosen although the service has no payslips for it yet.
    void periodsNewestFirst()
    {
        RunsRig rig;
        rig.server.reply("GET", "/payroll/periods", Reply::json(R"(["2024-12","2025-01","2025-02"])"));
        rig.openRuns();
        QCOMPARE(rig.periods(), QStringList({"2025-03", "2025-02", "2025-01", "2024-12"}));
        QCOMPARE(rig.periodBox()->currentText(), u"2025-03"_qs);
        QCOMPARE(rig.rowsOf("payslipList"),
                 QStringList({"Ama <Owusu>||Gross GHS 2,500.00 \u00b7 Deductions GHS 519.00|GHS 1,981.00|draft",
                              "Yaw Darko||Gross GHS 500.00 \u00b7 Deductions GHS 27.50|GHS 472.50|paid"}));
    }

    // While another month loads, no row of the last one shows under it; the
    // summary and the dialog keep the month their rows are of.
    void rowsNameTheirMonth()
    {
        RunsRig rig;
        rig.openRuns();
        QCOMPARE(rig.summaryHeading(), u"Payroll summary \u00b7 2025-03"_qs);
        rig.server.reply("GET", "/payroll/payslips", Reply::json("[]").delayed(1500));
        rig.choosePeriod(u"2025-02"_qs);
        QCOMPARE(rig.list()->state(), ui::RecordListView::State::loading);
        QCOMPARE(rig.summaryHeading(), u"Payroll summary \u00b7 2025-03"_qs);
        QTRY_COMPARE(rig.list()->state(), ui::RecordListView::State::empty);
        QCOMPARE(rig.summaryHeading(), u"Payroll summary \u00b7 2025-02"_qs);
        QCOMPARE(rig.card("totalGross"), u"GHS 0.00"_qs);
        QCOMPARE(rig.child<QLabel>("payslipCount")->text(), u"0 payslip(s)"_qs);
        QStringList titles;
        for (const QLabel *l : rig.list()->findChildren<QLabel *>(QStringLiteral("emptyStateTitle")))
            if (l->isVisibleTo(rig.list()))
                titles << l->text();
        QCOMPARE(titles, QStringList{u"No payslips for 2025-02"_qs});
    }

    // A failed load says why, and the month goes back to the one the rows are of.
    void aFailedLoadGoesBack()
    {
        RunsRig rig;
        rig.openRuns();
        rig.server.reply("GET", "/payroll/payslips", Reply::json(R"({"error":"Closed for audit."})", 503));
        rig.choosePeriod(u"2024-12"_qs);
        QTRY_COMPARE(rig.snack(), u"Closed for audit."_qs);
        QCOMPARE(rig.periodBox()->currentText(), u"2025-03"_qs);
        QCOMPARE(rig.list()->state(), ui::RecordListView::State::records);
        QCOMPARE(rig.rowsOf("payslipList").size(), 2);
        QCOMPARE(rig.summaryHeading(), u"Payroll summary \u00b7 2025-03"_qs);
    }

    // The calendar opens on the month's first day; any day picks its month.
    void aMonthFromTheCalendar()
    {
        RunsRig rig;
        rig.openRuns();
        rig.child<QPushButton>("chooseMonth")->click();
        QTRY_VERIFY(rig.dialog("dayPicker"));
        auto *calendar = rig.dialog("dayPicker")->findChild<QCalendarWidget *>();
        QCOMPARE(calendar->selectedDate(), QDate(2025, 3, 1));
        QCOMPARE(calendar->minimumDate(), QDate(2022, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2026, 1, 1));
        QVERIFY(rig.pickDay(std::nullopt));
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("GET", "/payroll/payslips"), 1);
        rig.child<QPushButton>("chooseMonth")->click();
        QTRY_VERIFY(rig.dialog("dayPicker"));
        QVERIFY(rig.pickDay(QDate(2024, 7, 20)));
        QTRY_COMPARE(rig.server.countOf("GET", "/payroll/payslips"), 2);
        QCOMPARE(rig.server.requestsTo("GET", "/payroll/payslips").back().rawQuery, std::string("period=2024-07"));
        QCOMPARE(rig.periodBox()->currentText(), u"2024-07"_qs);
        QCOMPARE(rig.periods(), QStringList({"2025-02", "2024-12", "2024-07"}));
    }

    // Asked first; "Cancel" sends nothing; "Run" sends the month under a
    // client UUID, says what was made and reads the screen again.
    void aRunIsAskedFirst()
    {
        RunsRig rig;
        rig.server.reply("POST", "/payroll/run", Reply::json(R"({"created":3,"skipped":1})").delayed(300));
        rig.openRuns();
        QVERIFY(rig.run(false));
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("POST", "/payroll/run"), 0);

        rig.child<QPushButton>("runPayroll")->click();
        QDialog *question = nullptr;
        QTRY_VERIFY((question = openConfirm(&rig.navigator)));
        QCOMPARE(question->windowTitle(), u"Run payroll \u00b7 2025-03"_qs);
        QVERIFY(answerConfirm(&rig.navigator, true));
        QTRY_COMPARE(rig.server.countOf("POST", "/payroll/run"), 1);
        QVERIFY(!rig.child<QPushButton>("runPayroll")->isEnabled());
        QTRY_COMPARE(rig.snack(), u"3 payslip(s) created, 1 skipped."_qs);
        const boost::json::value body = rig.server.requestsTo("POST", "/payroll/run").back().json();
        QCOMPARE(json::textForm(body.at("period")), u"2025-03"_qs);
        QCOMPARE(json::textForm(body.at("clientUuid")).size(), 36);
        QTRY_COMPARE(rig.server.countOf("GET", "/payroll/employees"), 2);
        QTRY_VERIFY(rig.child<QPushButton>("runPayroll")->isEnabled());

        // Another run is another action; a second run that skips everyone says so.
        rig.server.reply("POST", "/payroll/run", Reply::json(R"({"created":0,"skipped":4})"));
        QTRY_COMPARE(rig.shownPage(), QStringLiteral("content"));
        QVERIFY(rig.run(true));
        QTRY_COMPARE(rig.snack(), u"0 payslip(s) created, 4 skipped."_qs);
        QVERIFY(rig.server.requestsTo("POST", "/payroll/run").back().json().at("clientUuid") != body.at("clientUuid"));
    }

    // Past its long deadline the run may have gone through: the screen says
    // so and reads what the service holds; pressed again, it is the same run.
    void aRunPastItsDeadline()
    {
        RunsRig rig(std::chrono::milliseconds(400));
        rig.server.reply("POST", "/payroll/run", Reply::hang());
        rig.openRuns();
        QVERIFY(rig.run(true));
        QTRY_COMPARE(rig.snack(), u"The server did not answer in time \u2014 reloading to show what it holds"_qs);
        QTRY_COMPARE(rig.server.countOf("GET", "/payroll/employees"), 2);
        QTRY_COMPARE(rig.shownPage(), QStringLiteral("content"));
        rig.chooseTab("payRuns");
        QVERIFY(rig.child<QPushButton>("runPayroll")->isEnabled());
        rig.server.reply("POST", "/payroll/run", Reply::json(R"({"created":0,"skipped":2})"));
        QVERIFY(rig.run(true));
        QTRY_COMPARE(rig.snack(), u"0 payslip(s) created, 2 skipped."_qs);
        const auto runs = rig.server.requestsTo("POST", "/payroll/run");
        QCOMPARE(runs.size(), size_t(2));
        QCOMPARE(runs[0].json().at("clientUuid"), runs[1].json().at("clientUuid"));
    }

    // A run that gets no answer at all, or a refusal, says why; nothing is read again.
    void aFailedRun_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("snack");
        QTest::newRow("refused") << true << "Payroll for 2025-03 is closed.";
        QTest::newRow("no connection") << false << "No connection to the server.";
    }
    void aFailedRun()
    {
        QFETCH(bool, refused);
        QFETCH(QString, snack);
        RunsRig rig;
        rig.server.reply("POST", "/payroll/run",
                         refused ? Reply::json(R"({"error":"Payroll for 2025-03 is closed."})", 409) : Reply::drop());
        rig.openRuns();
        QVERIFY(rig.run(true));
        QTRY_COMPARE(rig.snack(), snack);
        QTRY_VERIFY(rig.child<QPushButton>("runPayroll")->isEnabled());
        QCOMPARE(rig.server.countOf("GET", "/payroll/employees"), 1);
        // Unanswered, the run is kept, and the month's page says so; refused, nothing waits.
        auto *kept = rig.child<ui::Notice>("keptActions");
        if (refused) {
            QTest::qWait(100);
            QVERIFY(!kept->isVisible());
        } else {
            QTRY_VERIFY(kept->isVisible());
            QCOMPARE(kept->text(), u"pay run: the service has not answered yet. It is kept and will be recorded "
                                   "once when it answers."_qs);
        }
    }

    // No payslips: the panel's own "Run payroll", off while a run is outstanding.
    void runFromTheEmptyList()
    {
        RunsRig rig;
        rig.server.route("GET", "/payroll/payslips", [](const RecordedRequest &) { return Reply::json("[]"); });
        rig.server.reply("POST", "/payroll/run", Reply::hang());
        rig.openRuns();
        auto *again = rig.list()->findChild<QPushButton *>(QStringLiteral("emptyStateAction"));
        QVERIFY(again && again->isVisibleTo(rig.navigator.top()));
        again->click();
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QVERIFY(answerConfirm(&rig.navigator, true));
        QTRY_COMPARE(rig.server.countOf("POST", "/payroll/run"), 1);
        QVERIFY(!again->isEnabled());
        QVERIFY(!rig.child<QPushButton>("runPayroll")->isEnabled());
        rig.server.answerHung(Reply::json(R"({"created":2,"skipped":0})"));
        QTRY_COMPARE(rig.snack(), u"2 payslip(s) created, 0 skipped."_qs);
    }

    // A lost answer then a retry is one payment: the same client UUID; the
    // dialog stays open with the reason until the payment is taken.
    void markPaidAfterALostAnswer()
    {
        RunsRig rig;
        rig.server.reply("POST", "/payroll/payslips/s1/pay", Reply::drop());
        rig.openRuns();
        rig.openRow(0);
        QTRY_VERIFY(rig.dialog("payslipDialog"));
        QDialog *dialog = rig.dialog("payslipDialog");
        dialog->findChild<QPushButton *>(QStringLiteral("markPaid"))->click();
        auto *failure = dialog->findChild<QLabel *>(QStringLiteral("dialogFailure"));
        QTRY_VERIFY(failure && failure->isVisible());
        QCOMPARE(failure->text(), u"No connection to the server."_qs);
        QVERIFY(rig.dialog("payslipDialog"));
        QCOMPARE(rig.rowsOf("payslipList").at(0).section(u'|', 4), u"draft"_qs);

        rig.server.reply("POST", "/payroll/payslips/s1/pay", Reply::json(R"({"id":"s1","status":"PAID"})"));
        rig.server.route("GET", "/payroll/payslips", [](const RecordedRequest &) {
            std::string paid = slips("2025-03");
            paid.replace(paid.find("DRAFT"), 5, "PAID");
            return Reply::json(paid);
        });
        dialog->findChild<QPushButton *>(QStringLiteral("markPaid"))->click();
        QTRY_VERIFY(!rig.dialog("payslipDialog"));
        QTRY_COMPARE(rig.rowsOf("payslipList").at(0).section(u'|', 4), u"paid"_qs);
        const auto pays = rig.server.requestsTo("POST", "/payroll/payslips/s1/pay");
        QCOMPARE(pays.size(), size_t(2));
        QCOMPARE(pays[0].json().at("clientUuid"), pays[1].json().at("clientUuid"));
    }

    // A refusal says why on the dialog; the row stays a draft. Closed and
    // opened again, the payslip's next press is still the same payment.
    void markPaidRefused()
    {
        RunsRig rig;
        rig.server.reply("POST", "/payroll/payslips/s1/pay",
                         Reply::json(R"({"error":"This payslip is already paid."})", 409));
        rig.openRuns();
        rig.openRow(0);
        QTRY_VERIFY(rig.dialog("payslipDialog"));
        rig.dialog("payslipDialog")->findChild<QPushButton *>(QStringLiteral("markPaid"))->click();
        QTRY_COMPARE(rig.dialog("payslipDialog")->findChild<QLabel *>(QStringLiteral("dialogFailure"))->text(),
                     u"This payslip is already paid."_qs);
        QCOMPARE(rig.rowsOf("payslipList").at(0).section(u'|', 4), u"draft"_qs);
        rig.dialog("payslipDialog")->reject();
        QTRY_VERIFY(!rig.dialog("payslipDialog"));
        rig.openRow(0);
        QTRY_VERIFY(rig.dialog("payslipDialog"));
        rig.dialog("payslipDialog")->findChild<QPushButton *>(QStringLiteral("markPaid"))->click();
        QTRY_COMPARE(rig.server.countOf("POST", "/payroll/payslips/s1/pay"), 2);
        const auto pays = rig.server.requestsTo("POST", "/payroll/payslips/s1/pay");
        QCOMPARE(pays[0].json().at("clientUuid"), pays[1].json().at("clientUuid"));
        // A paid payslip offers no payment. (The dialog closes only once the refusal is in.)
        QTRY_VERIFY(rig.dialog("payslipDialog")->findChild<QPushButton *>(QStringLiteral("markPaid"))->isEnabled());
        rig.dialog("payslipDialog")->reject();
        QTRY_VERIFY(!rig.dialog("payslipDialog"));
        rig.openRow(1);
        QTRY_VERIFY(rig.dialog("payslipDialog"));
        QVERIFY(!rig.dialog("payslipDialog")->findChild<QPushButton *>(QStringLiteral("markPaid")));
        rig.dialog("payslipDialog")->reject();
    }

    // The page printed is the payslip of the month its row is of; a browser
    // that does not open says so, and the dialog stays.
    void printing()
    {
        RunsRig rig;
        rig.openRuns();
        rig.openRow(0);
        QTRY_VERIFY(rig.dialog("payslipDialog"));
        rig.dialog("payslipDialog")->findChild<QPushButton *>(QStringLiteral("printPayslip"))->click();
        QTRY_COMPARE(rig.devices.launcher.opened.size(), 1);
        QFile page(rig.devices.launcher.opened[0].url.toLocalFile());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(u"Period: 2025-03"_qs));
        QVERIFY(html.contains(u"Ama &lt;Owusu&gt;"_qs));
        QVERIFY(rig.dialog("payslipDialog"));

        rig.devices.launcher.succeed = false;
        QDialog *dialog = rig.dialog("payslipDialog");
        dialog->findChild<QPushButton *>(QStringLiteral("printPayslip"))->click();
        QTRY_VERIFY(SnackBar::current(dialog));
        // The failure names the page it saved, to open by hand.
        QVERIFY(SnackBar::current(dialog)->text().startsWith(
            u"Print failed: No browser opened the page to print. It is saved as "_qs));
        QVERIFY(rig.dialog("payslipDialog"));
        dialog->reject();
    }

    // The month's cards from its payslips; its attendance read each time the
    // segment is chosen, cleared when the month changes, and a failed read
    // said in a short line.
    void summary()
    {
        RunsRig rig;
        rig.server.reply("GET", "/payroll/attendance/summary",
                         Reply::json(R"([{"name":"Ama","present":20,"absent":1,"leave":0,"halfDay":0,"hours":37.5},
                                         {"name":"Yaw","present":"2"}])"));
        rig.openLoaded();
        rig.chooseTab("summary");
        QTRY_COMPARE(rig.rowsOf("attendanceSummary").size(), 2);
        QCOMPARE(rig.server.requestsTo("GET", "/payroll/attendance/summary").back().rawQuery,
                 std::string("from=2025-03-01&to=2025-03-31"));
        QCOMPARE(rig.rowsOf("attendanceSummary"),
                 QStringList({"Ama||Present 20 \u00b7 Absent 1 \u00b7 Leave 0 \u00b7 Half-day 0|37.5 h|",
                              "Yaw||Present 2 \u00b7 Absent \u2014 \u00b7 Leave \u2014 \u00b7 Half-day \u2014|0.0 h|"}));
        QCOMPARE(QStringList({rig.card("totalGross"), rig.card("totalSsnitEmployee"), rig.card("totalPaye"),
                              rig.card("totalOther"), rig.card("totalNet"), rig.card("totalSsnitEmployer"),
                              rig.card("totalCost")}),
                 QStringList({"GHS 3,000.00", "GHS 137.50", "GHS 309.00", "GHS 100.00", "GHS 2,453.50", "GHS 325.00",
                              "GHS 3,325.00"}));
        QCOMPARE(rig.child<QLabel>("payslipCount")->text(), u"2 payslip(s)"_qs);

        // Another month: the rows go at once; its read fails and says so.
        rig.chooseTab("payRuns");
        rig.server.reply("GET", "/payroll/attendance/summary", Reply::json(R"({"error":"Try later."})", 500));
        rig.choosePeriod(u"2024-12"_qs);
        QTRY_COMPARE(rig.summaryHeading(), u"Payroll summary \u00b7 2024-12"_qs);
        QCOMPARE(rig.rowsOf("attendanceSummary").size(), 0);
        rig.chooseTab("summary");
        QTRY_COMPARE(rig.child<QLabel>("attendanceSummaryError")->text(), u"Could not load the attendance: Try later."_qs);
        QCOMPARE(rig.server.requestsTo("GET", "/payroll/attendance/summary").back().rawQuery,
                 std::string("from=2024-12-01&to=2024-12-31"));
        QVERIFY(!rig.child<QLabel>("noAttendance")->isVisibleTo(rig.navigator.top()));

        rig.server.reply("GET", "/payroll/attendance/summary", Reply::json("[]"));
        rig.child<QPushButton>("refreshAttendance")->click();
        QTRY_VERIFY(rig.child<QLabel>("noAttendance")->isVisibleTo(rig.navigator.top()));
        QVERIFY(!rig.child<QLabel>("attendanceSummaryError")->isVisibleTo(rig.navigator.top()));
    }

    void closedWhileItsRunHangs()
    {
        RunsRig rig;
        rig.server.reply("POST", "/payroll/run", Reply::hang());
        rig.openRuns();
        QVERIFY(rig.run(true));
        QTRY_COMPARE(rig.server.countOf("POST", "/payroll/run"), 1);
        rig.closeTop();
        rig.server.releaseHung();
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf("GET", "/payroll/employees"), 1);
    }
};

QTEST_MAIN(TestPayRuns)

#include "tst_pay_runs.moc"

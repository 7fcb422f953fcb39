// The payroll screen against the in-process stand-in: who may open it, its
// three reads one after the other and a failure at each of them, the
// employee list with its estimated pay, each segment showing the load
// whether it is chosen at once or later, the employee form opened from it,
// and the screen closed while its read hangs.
#include "features/payroll/employees/employee_form_screen.h"

#include "payroll_rig.h"

#include "features/payroll/attendance/attendance_tab.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;

// Each test, and each data row, builds a rig with its own server, so request counts start from
// zero. The QTRY checks wait for something to happen; a short qWait followed by a plain check
// shows that something does not happen.
class TestPayrollScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Administrators and managers get in; anyone else gets the panel, and
    // nothing is asked of the service.
    void whoGetsIn_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("administrator") << "ADMIN" << true;
        QTest::newRow("manager") << "MANAGER" << true;
        QTest::newRow("cashier") << "CASHIER" << false;
    }
    void whoGetsIn()
    {
        QFETCH(QString, role);
        QFETCH(bool, admitted);
        PayrollRig rig(role);
        // Opened without waiting for the content, since a cashier never gets that far.
        rig.open<payroll::PayrollScreen>();
        if (admitted) {
            QTRY_COMPARE(rig.shownPage(), QStringLiteral("content"));
        } else {
            QCOMPARE(rig.shownPage(), QStringLiteral("notPermitted"));
            // Gives a request that was queued for a later turn the time to arrive; checked at
            // once, the count of 0 would prove little.
            QTest::qWait(50);
            QCOMPARE(rig.server.requests().size(), size_t(0));
        }
    }

    // The employees first, then the periods, then the month's payslips; the
    // spinner meanwhile.
    void readsOneAfterTheOther()
    {
        PayrollRig rig;
        // Holding back the first answer stops the chain at its first link, so the spinner and the
        // absence of the second request can both be observed.
        rig.server.reply("GET", "/payroll/employees", Reply::hang());
        rig.open<payroll::PayrollScreen>();
        // Checked without waiting: the spinner has to be there as soon as the screen is opened.
        QCOMPARE(rig.shownPage(), QStringLiteral("loading"));
        QTRY_COMPARE(rig.server.countOf("GET", "/payroll/employees"), 1);
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("GET", "/payroll/periods"), 0);
        // Letting the first read finish releases the other two, which get the rig's ordinary
        // replies.
        rig.server.answerHung(Reply::json(kStaff));
        QTRY_COMPARE(rig.shownPage(), QStringLiteral("content"));
        const auto sent = rig.server.requests();
        // The total is checked too, so a repeated read or an additional one fails the test even
        // when the order is right.
        QCOMPARE(sent.size(), size_t(3));
        QCOMPARE(sent[0].path, std::string("/payroll/employees"));
        QCOMPARE(sent[1].path, std::string("/payroll/periods"));
        QCOMPARE(sent[2].path, std::string("/payroll/payslips"));
        QCOMPARE(sent[2].rawQuery, std::string("period=2025-03"));
        // Read through the "text" property, so the test does not depend on the class of the widget
        // that shows the count.
        QCOMPARE(rig.child<QWidget>("employeeCount")->property("text").toString(), u"3 employee(s)"_qs);
    }

    // Any of the three reads failing shows the panel with the reason; "Retry"
    // reads all three again.
    void aFailedReadOffersRetry_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status"); // 0: the connection drops
        QTest::addColumn<QString>("shown");
        // Two rows for each of the three paths. A refusal carries the service's own words, which
        // appear as they are after the title; a dropped connection has none, so the reason is
        // built by the program and repeats "Could not load payroll:".
        for (const char *path : {"/payroll/employees", "/payroll/periods", "/payroll/payslips"}) {
            const QString p = QString::fromLatin1(path);
            QTest::addRow("%s refused", path)
                << p << 500 << "Could not load payroll | The books are being closed.";
            QTest::addRow("%s unanswered", path)
                << p << 0 << "Could not load payroll | Could not load payroll: No connection to the server.";
        }
        QTest::newRow("forbidden, as the stand-in answers")
            << "/payroll/employees" << 403
            << "Could not load payroll | You do not have permission to do that.";
        // A successful status with an object where a list is expected: the answer arrives, yet it
        // must count as a failed read.
        QTest::newRow("periods not a list")
            << "/payroll/periods" << 200
            << "Could not load payroll | Could not load payroll: The server sent data that is not valid.";
    }
    void aFailedReadOffersRetry()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, shown);
        PayrollRig rig;
        const std::string p = path.toStdString();
        // Turns the status column into a reply: 0 drops the connection, 403 and other error codes
        // carry an error text, and 200 sends valid JSON of the wrong shape.
        const Reply failing =
            status == 0     ? Reply::drop()
            : status == 403 ? Reply::json(R"({"error":"You do not have permission to do that."})", 403)
            : status == 200 ? Reply::json(R"({"periods":[]})")
                            : Reply::json(R"({"error":"The books are being closed."})", status);
        // Only the path under test fails; the reads before it succeed with the rig's replies, so
        // the failure happens at that very step.
        rig.server.reply("GET", p, failing);
        rig.open<payroll::PayrollScreen>();
        QTRY_COMPARE(rig.shownPage(), QStringLiteral("failed"));
        // For the malformed answer only the title and the prefix are compared, which leaves the
        // wording of the parsing error open.
        if (status != 200)
            QCOMPARE(rig.failure(), shown);
        else
            QVERIFY2(rig.failure().startsWith(u"Could not load payroll | Could not load payroll: "_qs),
                     qPrintable(rig.failure()));
        // What follows a failed read is not asked.
        if (p == "/payroll/employees")
            QCOMPARE(rig.server.countOf("GET", "/payroll/periods"), 0);

        // The same path now answers properly. An empty list is enough for the periods and the
        // payslips to load.
        rig.server.reply("GET", p, Reply::json(p == "/payroll/employees" ? kStaff : "[]"));
        // The employees were read once already, whichever read failed. One more after the click
        // shows that "Retry" starts from the first read: with the payslips failing, the count goes
        // from 1 to 2.
        const int before = rig.server.countOf("GET", "/payroll/employees");
        // Looked up within the page now showing, so that a button of the same name on another page
        // is not pressed.
        rig.child<QStackedWidget>("payrollPages")
            ->currentWidget()
            ->findChild<QPushButton *>(QStringLiteral("emptyStateAction"))
            ->click();
        QTRY_COMPARE(rig.shownPage(), QStringLiteral("content"));
        QCOMPARE(rig.server.countOf("GET", "/payroll/employees"), before + 1);
    }

    void employeeRows()
    {
        PayrollRig rig;
        rig.openLoaded();
        // Parts of a row are joined with "|", and an absent part leaves an empty place, as where
        // "(inactive)" would stand. The amounts are the net estimates to two decimals: a basic of
        // 500 alone gives 500 - 27.50 = 472.50, with no tax. An inactive employee still gets an
        // estimate.
        QCOMPARE(rig.rowsOf("employeeList"),
                 QStringList({"Ama Owusu||Cashier \u2022 Sales|GHS 1,981.00|net / month",
                              "Kofi Mensah|(inactive)||GHS 1,278.69|net / month",
                              "Yaw Darko||Driver|GHS 472.50|net / month"}));
    }

    // Whichever segment is chosen, it shows what the load brought: chosen
    // on the very turn the content shows, or not chosen at all (each then
    // takes its part on a later turn).
    void eachSegmentShowsTheLoad_data()
    {
        QTest::addColumn<QString>("tab"); // none: no segment is chosen
        QTest::newRow("employees") << "employees";
        QTest::newRow("attendance") << "attendance";
        QTest::newRow("pay runs") << "payRuns";
        QTest::newRow("summary") << "summary";
        QTest::newRow("none chosen") << "";
    }
    void eachSegmentShowsTheLoad()
    {
        QFETCH(QString, tab);
        PayrollRig rig;
        // One payslip, so that its count differs from that of a segment which has not taken the
        // load yet.
        rig.server.reply(
            "GET", "/payroll/payslips",
            Reply::json(R"([{"id":"s1","status":"DRAFT","employee":{"name":"Ama Owusu"},"gross":2500,
                             "netPay":1981,"month":"2025-03"}])"));
        auto *screen = rig.open<payroll::PayrollScreen>();
        auto *pages = rig.child<QStackedWidget>("payrollPages");
        QStringList seenAtOnce;
        // Reads one value from each of four places, in the order that the loaded list and the
        // positions in shownBy rely on; a change to one has to be made in all three.
        const auto seen = [&] {
            return QStringList{rig.child<QWidget>("employeeCount")->property("text").toString(),
                               QString::number(screen->attendanceTab()->model()->employeeCount()),
                               rig.child<QComboBox>("payrollPeriod")
                                   ->itemText(rig.child<QComboBox>("payrollPeriod")->count() - 1),
                               rig.child<QLabel>("payslipCount")->text()};
        };
        // The attendance figure is 2 and not 3, because the inactive employee is left out of the
        // register.
        const QStringList loaded{u"3 employee(s)"_qs, u"2"_qs, u"2024-12"_qs, u"1 payslip(s)"_qs};
        // The slot runs inside the page change itself, before control returns to the event loop.
        // That is the earliest moment a user could choose a segment, and what it shows then is
        // kept for the check below.
        QObject::connect(pages, &QStackedWidget::currentChanged, pages, [&] {
            if (rig.shownPage() != u"content" || tab.isEmpty())
                return;
            rig.chooseTab(tab.toLatin1().constData());
            seenAtOnce = seen();
        });
        QTRY_COMPARE(rig.shownPage(), QStringLiteral("content"));
        const QHash<QString, int> shownBy{
            {u"employees"_qs, 0}, {u"attendance"_qs, 1}, {u"payRuns"_qs, 2}, {u"summary"_qs, 3}};
        // At that moment only the chosen segment must be up to date; the others may fill on later
        // turns, so the full set is awaited afterwards.
        if (!tab.isEmpty())
            QCOMPARE(seenAtOnce.at(shownBy.value(tab)), loaded.at(shownBy.value(tab)));
        QTRY_COMPARE(seen(), loaded);
    }

    // No employees: a count of 0, the panel, and "New employee" still there.
    void noEmployeesYet()
    {
        PayrollRig rig;
        rig.server.reply("GET", "/payroll/employees", Reply::json("[]"));
        rig.openLoaded();
        QCOMPARE(rig.child<QWidget>("employeeCount")->property("text").toString(), u"0 employee(s)"_qs);
        auto *list = rig.child<ui::RecordListView>("employeeList");
        QCOMPARE(list->state(), ui::RecordListView::State::empty);
        QStringList shown;
        // The list may hold more than one title of this name, so only those visible within it are
        // collected; exactly one must remain.
        for (const QLabel *l : list->findChildren<QLabel *>(QStringLiteral("emptyStateTitle")))
            if (l->isVisibleTo(list))
                shown << l->text();
        QCOMPARE(shown, QStringList{u"No employees yet"_qs});
        auto *add = rig.child<QPushButton>("newEmployee");
        QVERIFY(add->isVisible() && add->isEnabled());
        add->click();
        QTRY_VERIFY(qobject_cast<payroll::EmployeeFormScreen *>(rig.navigator.top()));
    }

    // A row opens its employee; leaving with the back button reads nothing
    // again, a save reads the whole screen again.
    void formOpensAndReloadsAfterASave()
    {
        PayrollRig rig;
        // The employee e3 is the third row, Yaw Darko, so the save made further down goes to this
        // path and succeeds.
        rig.server.reply("PUT", "/payroll/employees/e3", Reply::json("{}"));
        auto *screen = rig.openLoaded();
        auto *table = rig.child<ui::RecordListView>("employeeList")->table();
        // The first opening goes by keyboard, with focus, current row and Return; the second one
        // below uses the mouse, so both ways in are covered.
        table->setFocus();
        table->setCurrentIndex(table->model()->index(2, 0));
        QTest::keyClick(table, Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<payroll::EmployeeFormScreen *>(rig.navigator.top()));
        QCOMPARE(rig.child<QLineEdit>("name")->text(), u"Yaw Darko"_qs);
        rig.navigator.pop();
        // The cast gives both sides the same type, which the comparison macro requires.
        QTRY_COMPARE(rig.navigator.top(), static_cast<QWidget *>(screen));
        // Time for a reload that should not come: after leaving without a save, the count of reads
        // must still be 1.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("GET", "/payroll/employees"), 1);

        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(2, 0)).center());
        QTRY_VERIFY(qobject_cast<payroll::EmployeeFormScreen *>(rig.navigator.top()));
        rig.child<QPushButton>("saveEmployee")->click();
        QTRY_COMPARE(rig.navigator.top(), static_cast<QWidget *>(screen));
        // The second read belongs to the save alone, as the count was still 1 after the form was
        // left with pop().
        QTRY_COMPARE(rig.server.countOf("GET", "/payroll/employees"), 2);
        QTRY_COMPARE(rig.shownPage(), QStringLiteral("content"));
    }

    void closedWhileItsReadHangs()
    {
        PayrollRig rig;
        rig.server.reply("GET", "/payroll/employees", Reply::hang());
        rig.open<payroll::PayrollScreen>();
        QTRY_COMPARE(rig.server.countOf("GET", "/payroll/employees"), 1);
        rig.closeTop();
        // The answer is let go only after the screen has been closed, so whatever still arrives
        // finds its receiver gone. It must neither crash nor go on to the periods.
        rig.server.releaseHung();
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf("GET", "/payroll/periods"), 0);
    }
};

// Creates the application object that widgets need, unlike the arithmetic test, which runs without
// one. No theme is applied, as these tests compare texts, states and requests and not looks.
QTEST_MAIN(TestPayrollScreen)

#include "tst_payroll_screen.moc"

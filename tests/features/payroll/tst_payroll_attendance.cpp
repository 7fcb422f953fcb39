// The attendance register driven as a user would, under a zone without
// summer time and one with it: a day without records, duplicate records,
// inactive employees left out, statuses and times changed (a cancelled
// picker clears its time, a night shift counts across midnight and goes out
// on the next date), "All present", the body in order, the keyboard, a day
// picked while a slow load runs that cannot be saved until it lands, a
// failed load and a failed save, and the screen closed while its load hangs.
#include "features/payroll/attendance/attendance_tab.h"

#include "payroll_rig.h"
#include "zone_runs.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

using namespace tandivo;
using namespace tandivo::payroll;
using namespace tandivo::test;

namespace {

struct RegisterRig : PayrollRig
{
    QTableView *table() const { return child<QTableView>("attendanceRegister"); }
    QPushButton *saveButton() const { return child<QPushButton>("saveAttendance"); }
    QString dayShown() const { return child<QPushButton>("attendanceDay")->text(); }

    void openRegister()
    {
        openLoaded();
        chooseTab("attendance");
        // The test checks what shows; this only waits for the day's load.
        (void)QTest::qWaitFor([this] { return saveButton()->isEnabled(); }, 10000);
    }
    // name|status|in|out|hours of each row.
    QStringList rows() const
    {
        QStringList out;
        const QAbstractItemModel *m = table()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join(u'|');
        }
        return out;
    }
    QModelIndex cell(int row, int column) const { return table()->model()->index(row, column); }
    void click(int row, int column) const
    {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualRect(cell(row, column)).center());
    }
    // The status drop-down open on the register, or nullptr.
    QComboBox *openStatus() const
    {
        for (QComboBox *box : table()->findChildren<QComboBox *>(QStringLiteral("attendanceStatus")))
            if (box->isVisible())
                return box;
        return nullptr;
    }
    void chooseStatus(int row, const QString &label) const
    {
        click(row, RegisterModel::statusColumn);
        QComboBox *box = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (box = openStatus()) != nullptr; }, 5000));
        box->hidePopup();
        const int at = box->findText(label);
        box->setCurrentIndex(at);
        Q_EMIT box->activated(at);
    }
    void save() const { saveButton()->click(); }
};

} // namespace

class TestPayrollAttendance : public QObject
{
    Q_OBJECT
public:
    explicit TestPayrollAttendance(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    // Every active employee, present without times when the day holds no
    // record; the save sends them so, in the register's order.
    void aDayWithoutRecords()
    {
        RegisterRig rig;
        rig.server.reply("POST", "/payroll/attendance/bulk", Reply::json(R"({"saved":2})"));
        rig.openRegister();
        QCOMPARE(rig.server.requestsTo("GET", "/payroll/attendance").back().rawQuery, std::string("date=2025-03-14"));
        QCOMPARE(rig.dayShown(), u"Fri, 14 Mar"_qs);
        QCOMPARE(rig.rows(), QStringList({"Ama Owusu|Present|In|Out|", "Yaw Darko|Present|In|Out|"}));
        rig.save();
        QTRY_COMPARE(rig.snack(), u"Attendance saved"_qs);
        QCOMPARE(rig.lastBody("POST", "/payroll/attendance/bulk"),
                 u"{\"date\":\"2025-03-14\",\"records\":[{\"employeeId\":\"e1\",\"status\":\"PRESENT\"},"
                 "{\"employeeId\":\"e3\",\"status\":\"PRESENT\"}]}"_qs);
    }

    // Of two records of one employee the later counts; an inactive
    // employee's record is neither shown nor sent; times read in UTC.
    void recordsOfTheDay()
    {
        RegisterRig rig;
        rig.server.reply("GET", "/payroll/attendance", Reply::json(R"([
            {"employeeId":"e1","status":"ABSENT"},
            {"employeeId":"e1","status":"HALF_DAY","clockIn":"2025-03-14T08:00:00.000Z","clockOut":"2025-03-14T12:30:00+00:00"},
            {"employeeId":"e2","status":"PRESENT","clockIn":"2025-03-14T08:00:00.000Z"},
            {"employeeId":"e3","status":"PRESENT","clockIn":"2025-03-14T09:00:00.000+02:00","clockOut":"bad"}])"));
        rig.server.reply("POST", "/payroll/attendance/bulk", Reply::json("{}"));
        rig.openRegister();
        QCOMPARE(rig.rows(), QStringList({"Ama Owusu|Half-day|In 08:00|Out 12:30|4.5 h", "Yaw Darko|Present|In 07:00|Out|"}));
        rig.save();
        QTRY_COMPARE(rig.snack(), u"Attendance saved"_qs);
        QCOMPARE(rig.lastBody("POST", "/payroll/attendance/bulk"),
                 u"{\"date\":\"2025-03-14\",\"records\":[{\"employeeId\":\"e1\",\"status\":\"HALF_DAY\","
                 "\"clockIn\":\"2025-03-14T08:00:00.000Z\",\"clockOut\":\"2025-03-14T12:30:00.000Z\"},"
                 "{\"employeeId\":\"e3\",\"status\":\"PRESENT\",\"clockIn\":\"2025-03-14T07:00:00.000Z\"}]}"_qs);
    }

    // Times from the picker: a night shift counts across midnight and its
    // clock-out goes out on the next date; a cancelled picker clears its
    // time; an absent entry hides its times but keeps and sends them;
    // "All present" keeps every time.
    void statusesAndTimes()
    {
        RegisterRig rig;
        rig.server.reply("POST", "/payroll/attendance/bulk", Reply::json("{}"));
        rig.openRegister();
        rig.click(0, RegisterModel::inColumn);
        QTRY_VERIFY(rig.dialog("timePicker"));
        QCOMPARE(rig.dialog("timePicker")->findChild<QTimeEdit *>()->time(), QTime(8, 0));
        QVERIFY(rig.pickTime(QTime(22, 0)));
        QTRY_COMPARE(rig.rows().at(0), u"Ama Owusu|Present|In 22:00|Out|"_qs);
        rig.click(0, RegisterModel::outColumn);
        QTRY_VERIFY(rig.dialog("timePicker"));
        QVERIFY(rig.pickTime(QTime(6, 0)));
        QTRY_COMPARE(rig.rows().at(0), u"Ama Owusu|Present|In 22:00|Out 06:00|8.0 h"_qs);

        rig.click(1, RegisterModel::inColumn);
        QTRY_VERIFY(rig.dialog("timePicker"));
        QVERIFY(rig.pickTime(QTime(9, 0)));
        QTRY_COMPARE(rig.rows().at(1), u"Yaw Darko|Present|In 09:00|Out|"_qs);
        rig.click(1, RegisterModel::inColumn);
        QTRY_VERIFY(rig.dialog("timePicker"));
        QCOMPARE(rig.dialog("timePicker")->findChild<QTimeEdit *>()->time(), QTime(9, 0));
        QVERIFY(rig.pickTime(std::nullopt));
        QTRY_COMPARE(rig.rows().at(1), u"Yaw Darko|Present|In|Out|"_qs);

        rig.chooseStatus(0, u"Leave"_qs);
        QTRY_COMPARE(rig.rows().at(0), u"Ama Owusu|Leave|||"_qs);
        rig.chooseStatus(1, u"Absent"_qs);
        rig.save();
        QTRY_COMPARE(rig.server.countOf("POST", "/payroll/attendance/bulk"), 1);
        QCOMPARE(rig.lastBody("POST", "/payroll/attendance/bulk"),
                 u"{\"date\":\"2025-03-14\",\"records\":[{\"employeeId\":\"e1\",\"status\":\"LEAVE\","
                 "\"clockIn\":\"2025-03-14T22:00:00.000Z\",\"clockOut\":\"2025-03-15T06:00:00.000Z\"},"
                 "{\"employeeId\":\"e3\",\"status\":\"ABSENT\"}]}"_qs);

        rig.child<QPushButton>("allPresent")->click();
        QCOMPARE(rig.rows(), QStringList({"Ama Owusu|Present|In 22:00|Out 06:00|8.0 h", "Yaw Darko|Present|In|Out|"}));
    }

    // Arrows move, Enter opens a cell's choice; Tab leaves the register.
    void keyboard()
    {
        RegisterRig rig;
        rig.openRegister();
        QTableView *table = rig.table();
        table->setFocus();
        table->setCurrentIndex(rig.cell(0, RegisterModel::nameColumn));
        QTest::keyClick(table, Qt::Key_Right);
        QCOMPARE(table->currentIndex().column(), int(RegisterModel::statusColumn));
        QTest::keyClick(table, Qt::Key_Return);
        QComboBox *box = nullptr;
        QTRY_VERIFY((box = rig.openStatus()));
        box->hidePopup();
        box->setCurrentIndex(box->findData(u"HALF_DAY"_qs));
        Q_EMIT box->activated(box->currentIndex());
        QTRY_COMPARE(rig.rows().at(0).section(u'|', 1, 1), u"Half-day"_qs);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Right);
        QTest::keyClick(table, Qt::Key_Return);
        QTRY_VERIFY(rig.dialog("timePicker"));
        QVERIFY(rig.pickTime(QTime(7, 45)));
        QTRY_COMPARE(rig.rows().at(0), u"Ama Owusu|Half-day|In 07:45|Out|"_qs);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Tab);
        QVERIFY(!table->hasFocus());
    }

    // A day picked while its slow load runs: the register says it loads and
    // cannot be saved; once the day's records land, the save sends that day.
    void aDayPickedWhileItsLoadRuns()
    {
        RegisterRig rig;
        rig.server.reply("POST", "/payroll/attendance/bulk", Reply::json("{}"));
        rig.openRegister();
        rig.server.reply("GET", "/payroll/attendance",
                         Reply::json(R"([{"employeeId":"e3","status":"LEAVE"}])").delayed(1500));
        rig.child<QPushButton>("attendanceDay")->click();
        QTRY_VERIFY(rig.dialog("dayPicker"));
        auto *calendar = rig.dialog("dayPicker")->findChild<QCalendarWidget *>();
        QCOMPARE(calendar->minimumDate(), QDate(2024, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2025, 3, 14));
        QVERIFY(rig.pickDay(QDate(2025, 3, 10)));
        QTRY_COMPARE(rig.dayShown(), u"Mon, 10 Mar"_qs);
        QVERIFY(!rig.saveButton()->isEnabled());
        QVERIFY(rig.child<QWidget>("attendanceLoading")->isVisibleTo(rig.navigator.top()));
        rig.save();
        QTRY_VERIFY(rig.saveButton()->isEnabled());
        QCOMPARE(rig.server.countOf("POST", "/payroll/attendance/bulk"), 0);
        QCOMPARE(rig.rows(), QStringList({"Ama Owusu|Present|In|Out|", "Yaw Darko|Leave|||"}));
        rig.save();
        QTRY_COMPARE(rig.server.countOf("POST", "/payroll/attendance/bulk"), 1);
        QVERIFY(rig.lastBody("POST", "/payroll/attendance/bulk").startsWith(u"{\"date\":\"2025-03-10\""_qs));
    }

    // A failed load says why and goes back to the day the entries are of;
    // a cancelled picker changes nothing.
    void aFailedLoadGoesBack()
    {
        RegisterRig rig;
        rig.server.reply("POST", "/payroll/attendance/bulk", Reply::json("{}"));
        rig.openRegister();
        rig.chooseStatus(0, u"Absent"_qs);
        rig.child<QPushButton>("attendanceDay")->click();
        QTRY_VERIFY(rig.dialog("dayPicker"));
        QVERIFY(rig.pickDay(std::nullopt));
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("GET", "/payroll/attendance"), 1);

        rig.server.reply("GET", "/payroll/attendance", Reply::json(R"({"error":"Register locked."})", 423));
        rig.child<QPushButton>("attendanceDay")->click();
        QTRY_VERIFY(rig.dialog("dayPicker"));
        QVERIFY(rig.pickDay(QDate(2025, 3, 3)));
        QTRY_COMPARE(rig.snack(), u"Register locked."_qs);
        QCOMPARE(rig.dayShown(), u"Fri, 14 Mar"_qs);
        QTRY_VERIFY(rig.saveButton()->isEnabled());
        QCOMPARE(rig.rows().at(0), u"Ama Owusu|Absent|||"_qs);
        rig.save();
        QTRY_COMPARE(rig.server.countOf("POST", "/payroll/attendance/bulk"), 1);
        QVERIFY(rig.lastBody("POST", "/payroll/attendance/bulk").startsWith(u"{\"date\":\"2025-03-14\""_qs));
    }

    void aFailedSaveSaysWhy()
    {
        RegisterRig rig;
        rig.server.reply("POST", "/payroll/attendance/bulk", Reply::json(R"({"error":"No employee e9."})", 422));
        rig.openRegister();
        rig.save();
        QVERIFY(!rig.saveButton()->isEnabled());
        QTRY_COMPARE(rig.snack(), u"No employee e9."_qs);
        QTRY_VERIFY(rig.saveButton()->isEnabled());
        QCOMPARE(rig.rows().size(), 2);
    }

    void noActiveEmployees()
    {
        RegisterRig rig;
        rig.server.reply("GET", "/payroll/employees", Reply::json(R"([{"id":"e2","name":"Kofi","active":false}])"));
        rig.openLoaded();
        rig.chooseTab("attendance");
        QTRY_VERIFY(rig.child<QWidget>("noActiveEmployees")->isVisibleTo(rig.navigator.top()));
        QVERIFY(!rig.saveButton()->isVisibleTo(rig.navigator.top()));
    }

    void closedWhileItsLoadHangs()
    {
        RegisterRig rig;
        rig.server.reply("GET", "/payroll/attendance", Reply::hang());
        rig.openLoaded();
        rig.chooseTab("attendance");
        QTRY_COMPARE(rig.server.countOf("GET", "/payroll/attendance"), 1);
        rig.closeTop();
        rig.server.releaseHung();
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf("POST", "/payroll/attendance/bulk"), 0);
    }

private:
    QString m_zone;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return test::runInEachZone<TestPayrollAttendance>(argc, argv);
}

#include "tst_payroll_attendance.moc"

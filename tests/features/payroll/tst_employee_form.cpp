// The employee form driven as a user would, under a zone without summer time
// and one with it: the body of a new and of an edited employee in key order
// (texts trimmed, lines as the rules take them, the hire date picked or kept
// as it came, a type the form does not offer sent back), what blocks a save
// and where it says so, the estimate as amounts are typed, leaving with
// unsaved changes, a failed save that keeps the form, the keyboard, and the
// form closed while its save hangs.
#include "features/payroll/employees/employee_form_screen.h"
#include "features/payroll/employees/pay_lines_editor.h"

#include "shared/ui/line_table.h"

#include "confirm_answer.h"
#include "payroll_rig.h"
#include "screen_shot.h"
#include "zone_runs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

using namespace tandivo;
using namespace tandivo::payroll;
using namespace tandivo::test;

namespace {

// The %1 takes the hire date as raw JSON, so callers bring their own quotes: "\"2023-06-12\""
// makes a string, a bare null makes a null. The slash in the id forces the save to escape its
// path, and "Seasonal" is a type the form does not offer. Phone, bank fields and deductions are
// left out on purpose of the record, and an edit is expected to send them back as empty texts and
// an empty list.
const char *kRecord = R"({"id":"e/1","name":"Ama Owusu","jobTitle":"Cashier","department":"Sales",
    "employmentType":"Seasonal","email":"ama@shop.gh","hireDate":%1,"basicSalary":2500.5,
    "allowances":[{"name":"Fuel","amount":300}],"active":true})";

// Opens the form on the in-process server and drives it by object name, so renaming a widget
// breaks these helpers rather than the form. Typing and adding lines go through real key clicks,
// which means validation and the estimate react to each key as they would for a user.
struct FormRig : PayrollRig
{
    // Counts the form's saved callback. Tests wait for 1 to know a save went through, and check
    // for 0 where it must not have run.
    int saved = 0;

    // Without a record the form opens for a new employee; with one, the text must be a JSON
    // object, since as_object() throws on anything else. The plain widget pushed first gives the
    // navigator something to fall back to, so a test can see the form leave by looking at top().
    EmployeeFormScreen *openForm(std::optional<QString> record = std::nullopt)
    {
        navigator.push(new QWidget); // the payroll screen below it
        std::optional<Employee> existing;
        if (record)
            existing = Employee::fromJson(json::parse(*record).as_object());
        return open<EmployeeFormScreen>(existing, [this] { ++saved; });
    }
    QLineEdit *field(const char *name) const { return child<QLineEdit>(name); }
    // Selecting everything first makes the first key replace the old text: "20x" typed over "2000"
    // leaves "20x", not "200020x". An empty text sends no key and therefore leaves the field as it
    // was; use spaces to try a blank.
    void type(const char *name, const QString &text) const
    {
        QLineEdit *edit = field(name);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Adds a line to the editor and types its name and amount.
    void addLine(const char *editor, const QString &name, const QString &amount) const
    {
        // The button is named after its editor, as in "allowancesAdd". The row is worked out after
        // the click because the new line is taken to be the last one; column 0 is the name and
        // column 1 the amount.
        child<QPushButton>((std::string(editor) + "Add").c_str())->click();
        ui::LineTable *table = child<PayLinesEditor>(editor)->table();
        const int row = table->model()->rowCount() - 1;
        QTest::keyClicks(qobject_cast<QLineEdit *>(table->editorAt(row, 0)), name);
        QTest::keyClicks(qobject_cast<QLineEdit *>(table->editorAt(row, 1)), amount);
    }
    // Gives the text of the label named after the field, as in "nameError". A missing or hidden
    // label counts as no error, so a text left in a hidden label cannot pass for a message.
    // Visibility is asked relative to the top screen, not to the desktop.
    QString errorOf(const char *name) const
    {
        auto *line = maybeChild<QLabel>((std::string(name) + "Error").c_str());
        return line && line->isVisibleTo(navigator.top()) ? line->text() : QString();
    }
    QString figure(const char *name) const { return child<QLabel>(name)->text(); }
    void save() const { child<QPushButton>("saveEmployee")->click(); }
};

} // namespace

// The constructor takes a zone, so QTEST_MAIN cannot build this class; main hands it to
// runInEachZone instead. As Q_OBJECT stands in a .cpp, the .moc include at the end of the file has
// to stay.
class TestEmployeeForm : public QObject
{
    Q_OBJECT
public:
    explicit TestEmployeeForm(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    void newEmployeeBody()
    {
        FormRig rig;
        // The 200 ms delay keeps the request in flight long enough to see the Save button disabled
        // right after the click. With an immediate answer that check would race the reply.
        rig.server.reply("POST", "/payroll/employees", Reply::json(R"({"id":"e9"})", 201).delayed(200));
        rig.openForm();
        QVERIFY(!rig.maybeChild<QCheckBox>("active")); // only for an existing employee
        rig.type("name", u"  Ama Owusu "_qs);
        rig.type("jobTitle", u" Cashier"_qs);
        rig.type("phone", u" 024 555 0101 "_qs);
        auto *type = rig.child<QComboBox>("employmentType");
        QCOMPARE(type->currentText(), u"Full-time"_qs);
        // Four types are on offer to a new employee; an edited record with an unlisted type shows
        // five. The choice below goes by the item's data, which is what the body carries.
        QCOMPARE(type->count(), 4);
        type->setCurrentIndex(type->findData(u"Contract"_qs));
        QCOMPARE(rig.child<QPushButton>("hireDate")->text(), u"Not set"_qs);
        // The click has to return while the picker is still open, or the test could never reach
        // the lines that look into it and pick a day.
        rig.child<QPushButton>("hireDate")->click();
        QTRY_VERIFY(rig.dialog("dayPicker"));
        // With no hire date yet, the picker starts on today, which is the rig's fixed 14 March
        // 2025 and not the machine's date.
        QCOMPARE(rig.dialog("dayPicker")->findChild<QCalendarWidget *>()->selectedDate(), QDate(2025, 3, 14));
        QCOMPARE(rig.dialog("dayPicker")->findChild<QCalendarWidget *>()->minimumDate(), QDate(1985, 1, 1));
        QCOMPARE(rig.dialog("dayPicker")->findChild<QCalendarWidget *>()->maximumDate(), QDate(2026, 1, 1));
        QVERIFY(rig.pickDay(QDate(2024, 3, 15)));
        QTRY_COMPARE(rig.child<QPushButton>("hireDate")->text(), u"2024-03-15"_qs);
        rig.type("basicSalary", u"2,000.50"_qs);
        // Three allowance lines go in and two come out: " Fuel " is trimmed and sent with 300,
        // "Bonus" without an amount is sent as 0, and the line with neither name nor amount is
        // dropped.
        rig.addLine("allowances", u" Fuel "_qs, u"300"_qs);
        rig.addLine("allowances", u"Bonus"_qs, QString());
        rig.addLine("allowances", QString(), QString());
        rig.addLine("deductions", u" Loan"_qs, u"100"_qs);
        rig.save();
        // Checked before the event loop runs again, so the button must be disabled within the
        // click itself; that is what keeps a second click from posting the employee twice.
        QVERIFY(!rig.child<QPushButton>("saveEmployee")->isEnabled());
        QTRY_COMPARE(rig.saved, 1);
        QCOMPARE(rig.server.countOf("POST", "/payroll/employees"), 1);
        // Compared as text, so key order and number form count as well as values: "2,000.50"
        // becomes 2000.5, untouched fields go as empty texts, and active is true although a new
        // employee has no checkbox for it. The picked day is sent as its midnight with no zone,
        // whatever zone the test runs under.
        QCOMPARE(rig.lastBody("POST", "/payroll/employees"),
                 u"{\"name\":\"Ama "
                 u"Owusu\",\"jobTitle\":\"Cashier\",\"department\":\"\",\"employmentType\":\"Contract\","
                 "\"phone\":\"024 555 "
                 "0101\",\"email\":\"\",\"bankName\":\"\",\"bankAccount\":\"\",\"ssnitNumber\":\"\","
                 "\"hireDate\":\"2024-03-15T00:00:00.000\",\"basicSalary\":2000.5,"
                 "\"allowances\":[{\"name\":\"Fuel\",\"amount\":300.0},{\"name\":\"Bonus\",\"amount\":0.0}],"
                 "\"deductions\":[{\"name\":\"Loan\",\"amount\":100.0}],\"active\":true}"_qs);
        // A successful save also closes the form, so the top screen is no longer one.
        QVERIFY(!qobject_cast<EmployeeFormScreen *>(rig.navigator.top()));
    }

    // An edit sends the record back as the form holds it: a type it does not
    // offer as it came, the hire date as it was held.
    void editedEmployeeBody_data()
    {
        // The first and third columns hold JSON, quotes included, because they are pasted into the
        // record and into the expected body. The middle one is the plain text on the hire date
        // button.
        QTest::addColumn<QString>("hireDate");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent");
        QTest::newRow("with a zone") << "\"2023-06-12T00:00:00.000Z\""
                                     << "2023-06-12"
                                     << "\"2023-06-12T00:00:00.000Z\"";
        // An offset is turned into UTC: 00:30 at +01:00 is 23:30 on the day before, so the button
        // shows the 11th and the body carries that moment with a Z. The expectation is the same in
        // each zone the test runs under.
        QTest::newRow("with an offset") << "\"2023-06-12T00:30:00+01:00\""
                                        << "2023-06-11"
                                        << "\"2023-06-11T23:30:00.000Z\"";
        QTest::newRow("without a zone") << "\"2023-06-12T00:00:00\""
                                        << "2023-06-12"
                                        << "\"2023-06-12T00:00:00.000\"";
        // A text that is no date shows as "Not set" yet is sent back unchanged, so saving another
        // field does not wipe what the record held.
        QTest::newRow("not a date") << "\"June last year\""
                                    << "Not set"
                                    << "\"June last year\"";
        QTest::newRow("null") << "null"
                              << "Not set"
                              << "null";
    }
    void editedEmployeeBody()
    {
        QFETCH(QString, hireDate);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        FormRig rig;
        rig.server.reply("PUT", "/payroll/employees/e/1", Reply::json("{}"));
        rig.openForm(QString::fromLatin1(kRecord).arg(hireDate));
        QCOMPARE(rig.child<QPushButton>("hireDate")->text(), shown);
        QCOMPARE(rig.field("basicSalary")->text(), u"2500.5"_qs);
        auto *type = rig.child<QComboBox>("employmentType");
        // The four offered types plus the record's own "Seasonal". Without the fifth entry the box
        // could not show the record's type, and a save would replace it.
        QCOMPARE(type->count(), 5);
        QCOMPARE(type->currentText(), u"Seasonal"_qs);
        auto *active = rig.child<QCheckBox>("active");
        QVERIFY(active->isChecked());
        // The only change to the checkbox: the record came active, so the body below must end in
        // "active":false.
        active->click();
        rig.type("name", u"Ama Boateng "_qs);
        rig.save();
        QTRY_COMPARE(rig.saved, 1);
        QCOMPARE(rig.server.requestsTo("PUT", "/payroll/employees/e/1").back().rawPath,
                 std::string("/payroll/employees/e%2F1"));
        QCOMPARE(rig.lastBody("PUT", "/payroll/employees/e/1"),
                 u"{\"name\":\"Ama Boateng\",\"jobTitle\":\"Cashier\",\"department\":\"Sales\","
                 "\"employmentType\":\"Seasonal\",\"phone\":\"\",\"email\":\"ama@shop.gh\",\"bankName\":\"\","
                 "\"bankAccount\":\"\",\"ssnitNumber\":\"\",\"hireDate\":"_qs +
                     sent +
                     u",\"basicSalary\":2500.5,\"allowances\":[{\"name\":\"Fuel\",\"amount\":300.0}],"
                     "\"deductions\":[],\"active\":false}"_qs);
    }

    // A kept hire date gives way to a picked one; the picker opens on it.
    void pickedOverKept()
    {
        FormRig rig;
        rig.server.reply("PUT", "/payroll/employees/e/1", Reply::json("{}"));
        rig.openForm(QString::fromLatin1(kRecord).arg(u"\"2023-06-12T00:00:00.000Z\""_qs));
        rig.child<QPushButton>("hireDate")->click();
        QTRY_VERIFY(rig.dialog("dayPicker"));
        QCOMPARE(rig.dialog("dayPicker")->findChild<QCalendarWidget *>()->selectedDate(), QDate(2023, 6, 12));
        QVERIFY(rig.pickDay(std::nullopt)); // cancelled: nothing changes
        // The first picker must be gone before the second click, otherwise the later wait could
        // find the cancelled one.
        QTRY_VERIFY(!rig.dialog("dayPicker"));
        QCOMPARE(rig.child<QPushButton>("hireDate")->text(), u"2023-06-12"_qs);
        rig.child<QPushButton>("hireDate")->click();
        QTRY_VERIFY(rig.dialog("dayPicker"));
        // European clocks went forward on 26 March 2023, a day on which careless conversion can
        // shift a midnight. The body must still say 00:00:00.000 on the picked day, and without
        // the Z that the kept value had.
        QVERIFY(rig.pickDay(QDate(2023, 3, 26)));
        QTRY_COMPARE(rig.child<QPushButton>("hireDate")->text(), u"2023-03-26"_qs);
        rig.save();
        QTRY_COMPARE(rig.saved, 1);
        QVERIFY(rig.lastBody("PUT", "/payroll/employees/e/1")
                    .contains(u"\"hireDate\":\"2023-03-26T00:00:00.000\""_qs));
    }

    // What blocks a save says so where it is, and nothing is sent.
    void blockedSaves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("basic");
        QTest::addColumn<QString>("lineName");
        QTest::addColumn<QString>("lineAmount");
        QTest::addColumn<QString>("where"); // a field's error, or "snack"
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "   "
                                 << "100"
                                 << ""
                                 << ""
                                 << "name"
                                 << "Required";
        QTest::newRow("no basic salary") << "Ama"
                                         << "  "
                                         << ""
                                         << ""
                                         << "basicSalary"
                                         << "Required";
        QTest::newRow("basic salary in letters") << "Ama"
                                                 << "two thousand"
                                                 << ""
                                                 << ""
                                                 << "basicSalary"
                                                 << "Enter an amount such as 1,234.50";
        QTest::newRow("negative basic salary") << "Ama"
                                               << "-5"
                                               << ""
                                               << ""
                                               << "basicSalary"
                                               << "Enter an amount of 0 or more";
        QTest::newRow("a line amount in letters") << "Ama"
                                                  << "100"
                                                  << "Fuel"
                                                  << "lots"
                                                  << "snack"
                                                  << "Enter an amount such as 1,234.50";
        QTest::newRow("a negative line") << "Ama"
                                         << "100"
                                         << "Refund"
                                         << "-20"
                                         << "snack"
                                         << "Enter an amount of 0 or more";
        QTest::newRow("an amount without a name") << "Ama"
                                                  << "100"
                                                  << "  "
                                                  << "20"
                                                  << "snack"
                                                  << "Name each allowance or deduction, or clear its amount";
    }
    void blockedSaves()
    {
        QFETCH(QString, name);
        QFETCH(QString, basic);
        QFETCH(QString, lineName);
        QFETCH(QString, lineAmount);
        QFETCH(QString, where);
        QFETCH(QString, message);
        FormRig rig;
        rig.openForm();
        rig.type("name", name);
        rig.type("basicSalary", basic);
        // Rows without an amount add no line at all, which leaves the field errors to be tested
        // alone. The case with a blank name does add one, since its amount is "20".
        if (!lineAmount.isEmpty())
            rig.addLine("deductions", lineName, lineAmount);
        rig.save();
        if (where == u"snack") {
            QTRY_COMPARE(rig.snack(), message);
            // The line that blocks holds the focus.
            ui::LineTable *table = rig.child<PayLinesEditor>("deductions")->table();
            // Works out the cell to blame in the only line: column 0 when the name is blank and
            // the message is not about the amount, otherwise column 1. So "  " with "20" expects
            // the name cell, and "Fuel" with "lots" the amount cell.
            QWidget *cell =
                table->editorAt(0, lineName.trimmed().isEmpty() && !message.startsWith(u"Enter") ? 0 : 1);
            QTRY_VERIFY(cell->hasFocus());
        } else {
            QTRY_COMPARE(rig.errorOf(where.toLatin1().constData()), message);
        }
        // A request that should not happen cannot be waited for, so this gives a wrongly sent one
        // 50 ms to arrive before the count is taken.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("POST", "/payroll/employees"), 0);
        QCOMPARE(rig.saved, 0);
        QVERIFY(qobject_cast<EmployeeFormScreen *>(rig.navigator.top()));
    }

    // The form's estimate rounds each exact figure as the payslip stores it:
    // a tax of 1.565 and a net of 519.735, both worked out a hair below.
    void estimateRoundsAsThePayslip()
    {
        // Gross is 540 and SSNIT 5.5% of 340, or 18.70, so the net is 540 - 18.70 - 1.565 =
        // 519.735, shown as 519.74. Subtracting the already rounded tax of 1.57 would give 519.73,
        // so this also proves that the net comes from exact figures.
        FormRig rig;
        rig.openForm();
        rig.type("basicSalary", u"340"_qs);
        rig.addLine("allowances", u"Fuel"_qs, u"200"_qs);
        QCOMPARE(QStringList({rig.figure("estimatePaye"), rig.figure("estimateNet")}),
                 QStringList({"- GHS 1.57", "GHS 519.74"}));
        if (test::shootingScreens()) {
            auto *card = rig.child<QWidget>("estimateCard");
            // Climbs through all the parents because the card sits some levels below its scroll
            // area; the card has to be scrolled into view before the picture is taken.
            for (QWidget *w = card->parentWidget(); w; w = w->parentWidget())
                if (auto *scroll = qobject_cast<QScrollArea *>(w))
                    scroll->ensureWidgetVisible(card);
            test::shootScreen(rig.navigator.window(), u"payroll-estimate-rounded"_qs);
        }
    }

    void estimateFollowsTheTyping()
    {
        FormRig rig;
        rig.openForm();
        QCOMPARE(rig.figure("estimateNet"), u"GHS 0.00"_qs);
        rig.type("basicSalary", u"2000"_qs);
        // SSNIT is 5.5% of the basic salary alone: 2000 gives 110, and the figure stays 110 below
        // once 500 of allowances is added.
        QCOMPARE(rig.figure("estimateSsnit"), u"- GHS 110.00"_qs);
        rig.addLine("allowances", u"Fuel"_qs, u"500"_qs);
        rig.addLine("deductions", u"Loan"_qs, u"100"_qs);
        // The net follows from the other rows: 2500 - 110 - 309 - 100 = 1981.
        QCOMPARE(
            QStringList({rig.figure("estimateGross"), rig.figure("estimateSsnit"), rig.figure("estimatePaye"),
                         rig.figure("estimateOther"), rig.figure("estimateNet")}),
            QStringList({"GHS 2,500.00", "- GHS 110.00", "- GHS 309.00", "- GHS 100.00", "GHS 1,981.00"}));
        // An amount that cannot be taken is never counted as 0.
        rig.type("basicSalary", u"20x"_qs);
        QCOMPARE(rig.figure("estimateNet"), QStringLiteral("\u2014"));
        QVERIFY(rig.child<QLabel>("estimateNote")->isVisibleTo(rig.navigator.top()));
        rig.type("basicSalary", u"2000"_qs);
        QCOMPARE(rig.figure("estimateNet"), u"GHS 1,981.00"_qs);
        // An unnamed line counts in the estimate until the save says so.
        rig.addLine("allowances", QString(), u"100"_qs);
        // 2000 basic, 500 for Fuel and the unnamed 100 make 2600. Saving this same line would be
        // blocked for its missing name.
        QCOMPARE(rig.figure("estimateGross"), u"GHS 2,600.00"_qs);
    }

    // Leaving with changes asks; a "no" keeps the form, a "yes" leaves
    // without sending. An unchanged form is left at once.
    void leavingWithChangesAsks()
    {
        FormRig rig;
        auto *form = rig.openForm(QString::fromLatin1(kRecord).arg(u"null"_qs));
        // pop() only asks to leave. The form may still be on top when it returns, hence the wait
        // here and the question that comes up further down.
        rig.navigator.pop();
        QTRY_VERIFY(rig.navigator.top() != form);
        QVERIFY(!openConfirm(&rig.navigator));

        form = rig.openForm(QString::fromLatin1(kRecord).arg(u"null"_qs));
        rig.addLine("allowances", u"Rent"_qs, u"50"_qs);
        rig.navigator.pop();
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QVERIFY(answerConfirm(&rig.navigator, false));
        QTRY_VERIFY(!openConfirm(&rig.navigator));
        QCOMPARE(rig.navigator.top(), static_cast<QWidget *>(form));
        QTest::qWait(50); // the first question's end reaches its guard
        // Escape in a field takes the same way out as pop() and must raise the question again
        // after an earlier "no".
        QTest::keyClick(rig.field("name"), Qt::Key_Escape);
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QVERIFY(answerConfirm(&rig.navigator, true));
        QTRY_VERIFY(rig.navigator.top() != form);
        // Counts everything this rig's server received over both forms, so it also shows that
        // opening the form fetches nothing: it works from the record it is given.
        QCOMPARE(rig.server.requests().size(), size_t(0));
    }

    // A refusal or no answer says why; everything typed stays and Save works again.
    void aFailedSaveKeepsTheForm_data()
    {
        QTest::addColumn<int>("status");
        // A status of 0 stands for a connection dropped without an answer; other values are sent
        // as the reply's status along with an error text, which the snack must then repeat.
        QTest::addColumn<QString>("snack");
        QTest::newRow("refused") << 422 << "An employee of that name exists.";
        QTest::newRow("unanswered") << 0 << "No connection to the server.";
    }
    void aFailedSaveKeepsTheForm()
    {
        QFETCH(int, status);
        QFETCH(QString, snack);
        FormRig rig;
        rig.server.reply("POST", "/payroll/employees",
                         status ? Reply::json(R"({"error":"An employee of that name exists."})", status)
                                : Reply::drop());
        rig.openForm();
        rig.type("name", u"Ama"_qs);
        rig.type("basicSalary", u"900"_qs);
        rig.addLine("allowances", u"Fuel"_qs, u"50"_qs);
        rig.save();
        QTRY_COMPARE(rig.snack(), snack);
        // Both ways to save, this button and the tool button named "save", must come back; one
        // left disabled would strand the user with unsaved input.
        QTRY_VERIFY(rig.child<QPushButton>("saveEmployee")->isEnabled());
        QVERIFY(rig.child<QToolButton>("save")->isEnabled());
        QCOMPARE(rig.field("name")->text(), u"Ama"_qs);
        QCOMPARE(rig.field("basicSalary")->text(), u"900"_qs);
        // The lines are compared as typed texts, so the amount is "50" and not a number: a failed
        // save must not tidy up the editor.
        QCOMPARE(rig.child<PayLinesEditor>("allowances")->lines(),
                 (QList<LineInput>{{u"Fuel"_qs, u"50"_qs}}));
        QCOMPARE(rig.saved, 0);
        QVERIFY(qobject_cast<EmployeeFormScreen *>(rig.navigator.top()));
    }

    // Tab walks the fields in reading order; Enter in a field saves.
    void keyboard()
    {
        FormRig rig;
        rig.server.reply("POST", "/payroll/employees", Reply::json("{}"));
        // A widget only gets the keyboard focus in an active window, and the Tab walk below
        // depends on focus.
        rig.navigator.window()->activateWindow();
        rig.openForm();
        QLineEdit *name = rig.field("name");
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        QTest::keyClicks(name, u"Ama"_qs);
        QStringList order;
        // Each Tab goes to whichever widget has the focus at that moment, so the names collected
        // are the real chain. It starts from "name", which is why that one is not in the list.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, QStringList({"jobTitle", "department", "employmentType", "hireDate", "phone"}));
        rig.field("basicSalary")->setFocus();
        QTest::keyClicks(rig.field("basicSalary"), u"1200"_qs);
        QTest::keyClick(rig.field("basicSalary"), Qt::Key_Return);
        QTRY_COMPARE(rig.saved, 1);
    }

    void closedWhileItsSaveHangs()
    {
        FormRig rig;
        rig.server.reply("POST", "/payroll/employees", Reply::hang());
        rig.openForm();
        rig.type("name", u"Ama"_qs);
        rig.type("basicSalary", u"900"_qs);
        rig.save();
        // The request must have reached the server before the form closes, or the test would cover
        // a save that never started.
        QTRY_COMPARE(rig.server.countOf("POST", "/payroll/employees"), 1);
        rig.closeTop();
        // Lets go of the held request only after the form is gone, then waits 100 ms for any late
        // effect. The saved callback must not run for a form that was closed.
        rig.server.releaseHung();
        QTest::qWait(100);
        QCOMPARE(rig.saved, 0);
    }

private:
    QString m_zone;
};

// Written out because each zone needs its own test object; the application is created once, before
// any of them, and outlives them all.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return test::runInEachZone<TestEmployeeForm>(argc, argv);
}

#include "tst_employee_form.moc"

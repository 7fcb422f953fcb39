// The payroll screens at 1366x768 in the application's theme, as a fuller
// business shows them (the employee list, an empty list, the form with lines
// and its estimate, the register, the summary, the pay runs, a payslip and
// its printed page): each is checked to show what it is for, and with
// TANDIVO_SHOTS_DIR set it is also pictured there, to look at. Run under Xvfb
// with QT_QPA_PLATFORM=xcb for the screen's own fonts; the whole display is
// grabbed, so that a dialog shows over its page.
#include "features/payroll/employees/employee_form_screen.h"
#include "features/payroll/employees/employees_tab.h"
#include "features/payroll/payruns/pay_runs_tab.h"

#include "shared/ui/theme.h"

#include "payroll_rig.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QScrollBar>
#include <QScreen>
#include <QTableView>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;

namespace {

// Seven employees with uneven detail: some lack a department, some have no allowance or deduction
// lines, and e6 is inactive. The counts in the tests follow from this: the employee list shows all
// 7 and the register 6. The first one carries two allowances and a deduction, so the form opened
// for it has lines to show.
const std::string kTeam = R"([
    {"id":"e1","name":"Abena Owusu","jobTitle":"Store Manager","department":"Operations","basicSalary":4200,
     "allowances":[{"name":"Transport","amount":300},{"name":"Responsibility","amount":450}],
     "deductions":[{"name":"Staff loan","amount":250}],"employmentType":"Full-time","hireDate":"2021-02-01T00:00:00.000",
     "phone":"+233 24 555 0001","bankName":"GCB Bank","bankAccount":"1021 0001 0045","ssnitNumber":"C001 7712345"},
    {"id":"e2","name":"Kwame Boateng","jobTitle":"Cashier","department":"Sales","basicSalary":1800,
     "allowances":[{"name":"Transport","amount":200}]},
    {"id":"e3","name":"Efua Mensah","jobTitle":"Cashier","department":"Sales","basicSalary":1100,
     "deductions":[{"name":"Welfare dues","amount":20}]},
    {"id":"e4","name":"Yaw Darko","jobTitle":"Storekeeper","department":"Warehouse","basicSalary":2300,
     "allowances":[{"name":"Overtime","amount":180}]},
    {"id":"e5","name":"Akua Asante","jobTitle":"Cleaner","basicSalary":650},
    {"id":"e6","name":"Kofi Annor","jobTitle":"Driver","department":"Deliveries","basicSalary":1500,"active":false},
    {"id":"e7","name":"Esi Nyarko","jobTitle":"Night guard","basicSalary":950}])";

// Five slips whose figures add up, so that a picture shows a believable sum. For s1 the gross is
// 4200 + 300 + 450 = 4950, and 4950 - 231 - 778.25 - 250 gives the net of 3690.75. The order
// matters as well: payRuns() takes row 0 for a paid slip and row 1 for a draft.
std::string payslips()
{
    return R"([
    {"id":"s1","status":"PAID","employee":{"name":"Abena Owusu","jobTitle":"Store Manager","ssnitNumber":"C001 7712345",
     "bankName":"GCB Bank","bankAccount":"1021 0001 0045"},"basic":4200,
     "allowanceLines":[{"name":"Transport","amount":300},{"name":"Responsibility","amount":450}],"gross":4950,
     "ssnitEmployee":231,"paye":778.25,"deductionLines":[{"name":"Staff loan","amount":250}],"otherDeductions":250,
     "netPay":3690.75,"ssnitEmployer":546},
    {"id":"s2","status":"DRAFT","employee":{"name":"Kwame Boateng"},"basic":1800,
     "allowanceLines":[{"name":"Transport","amount":200}],"gross":2000,"ssnitEmployee":99,"paye":186.68,
     "otherDeductions":0,"netPay":1714.32,"ssnitEmployer":234},
    {"id":"s3","status":"DRAFT","employee":{"name":"Efua Mensah"},"basic":1100,"gross":1100,"ssnitEmployee":60.5,
     "paye":63.66,"deductionLines":[{"name":"Welfare dues","amount":20}],"otherDeductions":20,"netPay":955.84,
     "ssnitEmployer":143},
    {"id":"s4","status":"PAID","employee":{"name":"Yaw Darko"},"basic":2300,"gross":2480,"ssnitEmployee":126.5,
     "paye":285.99,"otherDeductions":0,"netPay":2067.51,"ssnitEmployer":299},
    {"id":"s5","status":"DRAFT","employee":{"name":"Akua Asante"},"basic":650,"gross":650,"ssnitEmployee":35.75,
     "paye":6.21,"otherDeductions":0,"netPay":608.04,"ssnitEmployer":84.5}])";
}

// A small logo: the shop's initials on a round badge.
std::string logo()
{
    QImage image(120, 48, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so it is cleared first; otherwise the corners
    // outside the rounded badge would show noise.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x71, 0x4b, 0x67));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(image.rect(), 12, 12);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("A&S"));
    // Painting is ended before the image is saved, as the painter would otherwise stay active on
    // it until the function returns.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named here, since a buffer has no file name whose suffix could tell it.
    image.save(&buffer, "PNG");
    return png.toBase64().toStdString();
}

// The common rig with the fuller business loaded into its server. The replies are in place before
// a screen opens, and a test that wants another answer sets it after construction, as
// noEmployees() does.
struct PictureRig : PayrollRig
{
    // Empty when the variable is not set, which turns off both shoot() and the copying at the end
    // of printedPage(); the checks run either way.
    QString dir = qEnvironmentVariable("TANDIVO_SHOTS_DIR");

    PictureRig()
    {
        server.reply("GET", "/payroll/employees", Reply::json(kTeam));
        server.reply("GET", "/payroll/payslips", Reply::json(payslips()));
        // One day's register with the different statuses in it. The inactive e6 has no entry, e3
        // and e5 have no clock times, and the shift of e7 runs past midnight, from 22:00 to 06:00
        // on the next day, which makes 8 hours.
        server.reply("GET", "/payroll/attendance", Reply::json(R"([
            {"employeeId":"e1","status":"PRESENT","clockIn":"2025-03-14T08:00:00.000Z","clockOut":"2025-03-14T17:00:00.000Z"},
            {"employeeId":"e2","status":"PRESENT","clockIn":"2025-03-14T08:10:00.000Z","clockOut":"2025-03-14T16:20:00.000Z"},
            {"employeeId":"e3","status":"ABSENT"},
            {"employeeId":"e4","status":"HALF_DAY","clockIn":"2025-03-14T08:00:00.000Z","clockOut":"2025-03-14T12:30:00.000Z"},
            {"employeeId":"e5","status":"LEAVE"},
            {"employeeId":"e7","status":"PRESENT","clockIn":"2025-03-14T22:00:00.000Z","clockOut":"2025-03-15T06:00:00.000Z"}])"));
        // Five lines for a staff of seven, so the row count in summary() follows this reply and
        // not the employee list.
        server.reply("GET", "/payroll/attendance/summary", Reply::json(R"([
            {"name":"Abena Owusu","present":10,"absent":0,"leave":0,"halfDay":0,"hours":90},
            {"name":"Kwame Boateng","present":9,"absent":1,"leave":0,"halfDay":0,"hours":73.5},
            {"name":"Efua Mensah","present":7,"absent":2,"leave":1,"halfDay":0,"hours":56},
            {"name":"Yaw Darko","present":8,"absent":0,"leave":0,"halfDay":2,"hours":72.5},
            {"name":"Esi Nyarko","present":10,"absent":0,"leave":0,"halfDay":0,"hours":80}])"));
        // A shop name with markup characters and a small logo, for the printed page.
        server.reply("GET", "/settings",
                     Reply::json(R"({"shopName":"Ama & Sons <Ltd>","currency":"GHS","logoData":"data:image/png;base64,)" +
                                 logo() + R"("})"));
        // Loaded only once the reply above is set, so that the shop's name and logo are there
        // before a payslip is printed.
        wait(scope.settings().load());
        // Puts the window at the display's top left corner, where shoot() cuts out its 1366x768
        // rectangle.
        navigator.move(0, 0);
    }
    // Opens the first payslip and presses its print button. The pay runs segment must have been
    // chosen before. If the dialog does not appear within 5 seconds nothing is pressed, and the
    // caller notices because no page reaches the launcher.
    void openRowAndPrint()
    {
        auto *table = child<ui::RecordListView>("payslipList")->table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
        (void)QTest::qWaitFor([this] { return dialog("payslipDialog") != nullptr; }, 5000);
        if (QDialog *d = dialog("payslipDialog"))
            d->findChild<QPushButton *>(QStringLiteral("printPayslip"))->click();
    }
    // Only with a folder for the pictures.
    void shoot(const char *name)
    {
        if (dir.isEmpty())
            return;
        // Runs the event loop for a moment, so that pending layout and painting reach the display
        // before it is grabbed.
        QTest::qWait(300);
        QDir().mkpath(dir);
        // Window id 0 means the screen itself, so a dialog, being a window of its own, is caught
        // along with the page beneath it.
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1366, 768);
        // A picture that cannot be written gives a warning and does not fail the test; the checks
        // made before the shot decide the result.
        if (!shot.save(dir + u'/' + QLatin1String(name)))
            qWarning("could not save %s", name);
    }
};

} // namespace

// Each test builds its own rig, so replies and request counts do not carry over. The state is
// checked before the shot, and as a failed check leaves the test function, no picture is taken of
// a wrong state.
class TestPayrollPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void employees()
    {
        PictureRig rig;
        rig.openLoaded();
        QCOMPARE(rig.shownPage(), QStringLiteral("content"));
        QCOMPARE(rig.rowsOf("employeeList").size(), 7);
        rig.shoot("payroll-1-employees.png");
    }

    void noEmployees()
    {
        PictureRig rig;
        rig.server.reply("GET", "/payroll/employees", Reply::json("[]"));
        rig.openLoaded();
        QCOMPARE(rig.shownPage(), QStringLiteral("content"));
        // With no employees the screen still reaches its content page; it is the list inside that
        // turns to its empty state.
        QCOMPARE(rig.child<ui::RecordListView>("employeeList")->state(), ui::RecordListView::State::empty);
        rig.shoot("payroll-2-no-employees.png");
    }

    void form()
    {
        PictureRig rig;
        rig.openLoaded();
        auto *tab = rig.navigator.top()->findChild<payroll::EmployeesTab *>();
        // The tab's own signal is raised instead of clicking a row, which leads to the form
        // without depending on where the row is drawn.
        Q_EMIT tab->employeeChosen(tab->employees().at(0));
        QTRY_VERIFY(qobject_cast<payroll::EmployeeFormScreen *>(rig.navigator.top()));
        rig.shoot("payroll-3-form.png");
        // Further down: the lines and the estimate.
        auto *estimate = rig.child<QWidget>("estimateCard");
        estimate->setFocus();
        auto *area = rig.navigator.top()->findChild<QAbstractScrollArea *>();
        QVERIFY(area);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        // The visible region is empty while the card is scrolled out of view, so this waits until
        // at least a part of it is on the screen.
        QTRY_VERIFY(!estimate->visibleRegion().isEmpty());
        rig.shoot("payroll-4-form-lines.png");
    }

    // The underscore is needed because "register" is a reserved word in C++.
    void register_()
    {
        PictureRig rig;
        rig.openLoaded();
        rig.chooseTab("attendance");
        // The register asks for its attendance once the segment is chosen, so the request is
        // awaited before the rows are counted.
        QTRY_COMPARE(rig.server.countOf("GET", "/payroll/attendance"), 1);
        auto *sheet = rig.child<QTableView>("attendanceRegister");
        QTRY_COMPARE(sheet->model()->rowCount(), 6); // the active staff
        rig.shoot("payroll-5-register.png");
    }

    void summary()
    {
        PictureRig rig;
        rig.openLoaded();
        rig.chooseTab("summary");
        QTRY_COMPARE(rig.server.countOf("GET", "/payroll/attendance/summary"), 1);
        QTRY_COMPARE(rig.rowsOf("attendanceSummary").size(), 5);
        rig.shoot("payroll-6-summary.png");
    }

    void payRuns()
    {
        PictureRig rig;
        rig.openLoaded();
        rig.chooseTab("payRuns");
        QTRY_COMPARE(rig.rowsOf("payslipList").size(), 5);
        rig.shoot("payroll-7-pay-runs.png");
        auto *table = rig.child<ui::RecordListView>("payslipList")->table();
        // A paid slip and a draft, each whole on the screen.
        for (const auto &[row, picture] :
             {std::pair{0, "payroll-8-payslip.png"}, std::pair{1, "payroll-9-payslip-draft.png"}}) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(row, 0)).center());
            QTRY_VERIFY(rig.dialog("payslipDialog"));
            QDialog *slip = rig.dialog("payslipDialog");
            // A slip larger than the 1366x768 screen would be cut off in the picture, so its size
            // is checked first.
            QVERIFY(slip->height() <= 768 && slip->width() <= 1366);
            rig.shoot(picture);
            slip->reject();
            // The first slip must be gone before the next row is clicked; otherwise the lookup by
            // name could find the old dialog and picture it again.
            QTRY_VERIFY(!rig.dialog("payslipDialog"));
        }
    }

    // The printed page as the browser gets it, for a headless browser to picture.
    void printedPage()
    {
        PictureRig rig;
        rig.openLoaded();
        rig.chooseTab("payRuns");
        rig.openRowAndPrint();
        // The launcher of the rig keeps what it was asked to open, so the printed page can be read
        // back from the local file its address points to.
        QTRY_COMPARE(rig.devices.launcher.opened.size(), 1);
        const QString page = rig.devices.launcher.opened[0].url.toLocalFile();
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        // The shop's name as text, not markup, and its logo.
        QVERIFY(html.contains(u"Ama &amp; Sons &lt;Ltd&gt;"));
        // The logo is embedded in the page as data, so the page copied below shows it without a
        // second file beside it.
        QVERIFY(html.contains(u"data:image/png;base64,"));
        if (rig.dir.isEmpty())
            return;
        QDir().mkpath(rig.dir);
        // QFile::copy does not overwrite an existing file, so the page left by an earlier run is
        // removed first.
        QFile::remove(rig.dir + u"/payroll-10-payslip-page.html");
        QVERIFY(QFile::copy(page, rig.dir + u"/payroll-10-payslip-page.html"));
    }
};

// Written out instead of using QTEST_MAIN, because the theme has to be applied to the application
// before the first rig creates its widgets. The value of qExec becomes the exit code, which is 0
// when all tests pass.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::applyTheme(app);
    TestPayrollPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_payroll_pictures.moc"

// A sales journey through the application window, made as main() makes it,
// on the virtual display when there is one (TANDIVO_TEST_DISPLAY), against
// the stand-in service running as its own process: sign in, open Sales from
// home, write a new invoice for a customer with three lines and a part
// payment, save; the service then holds exactly that document. With
// TANDIVO_SHOTS_DIR set, a new invoice of five lines is also pictured there.
#include "app/app_services.h"
#include "app/main_window.h"
#include "app/pos_app.h"
#include "platform/memory_credential_store.h"
#include "platform/preferences.h"
#include "services/scope/app_scope.h"
#include "services/sync/sync_service.h"
#include "shared/navigation/navigator.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/theme.h"

#include "data/remote/api_client.h"

#include "standin_process.h"
#include "task_wait.h"
#include "test_home.h"

#include "features/sales/editor/sales_line_table.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Members are initialised from top to bottom, and several need the one above: the service runs in
// serviceDir, token needs the running service, and prefs writes into home. Keep that order when
// adding a member. The three pointers stay empty until the constructor body fills them.
struct Journey
{
    QTemporaryDir serviceDir;
    StandinProcess service{serviceDir.path()};
    // The test's own sign-in, made apart from the one typed on screen. It lets the test ask the
    // service what it holds without going through the application.
    std::string token = service.signIn(kDemoAdmin);
    TestHome home;
    platform::SettingsPreferences prefs{home.preferencesFile()};
    platform::MemoryCredentialStore store;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<PosApp> root;

    Journey()
    {
        // start() gives a task, and wait() runs it to its end, because everything below needs the
        // finished services.
        services = wait(AppServices::start(prefs, store, service.baseUrl()));
        window = std::make_unique<MainWindow>();
        window->resize(1366, 768);
        // The root is built on both the scope and the window, so those two must exist first and
        // must outlive it.
        root = std::make_unique<PosApp>(services->scope(), *window, QUrl());
        window->show();
        // Typing goes to the focused field only in the active window.
        window->activateWindow();
        // An inactive window only warns. If typed text then goes missing, this line in the log
        // points to the reason.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the window did not become active");
        root->start();
    }
    // Takes things down in the reverse of their making: the root before the window it was built
    // on, and both before the services. Sync is stopped first, and then up to 30 seconds are given
    // for open requests to finish. A destructor cannot fail a test through QVERIFY, so a request
    // that never ends aborts the run with qFatal.
    ~Journey()
    {
        root.reset();
        window.reset();
        services->syncService().stop();
        if (!QTest::qWaitFor(
                [this] { return services->api().unfinished() == 0 && !services->syncService().isBusy(); },
                30000))
            qFatal("requests still under way at the end of the journey");
    }

    QWidget *top() const { return window->navigator()->top(); }
    // Searches only the page now on top, at any depth, so a widget of the same name on a page
    // beneath is not found. Gives null when there is no page or no such child; callers that use
    // the result at once must first have waited for the page.
    template <typename T> T *find(const char *name) const
    {
        QWidget *page = top();
        return page ? page->findChild<T *>(QLatin1String(name)) : nullptr;
    }

    // Asks the service itself, not the application, for its sales orders. The array is returned by
    // value, so it outlives the parsed answer it came from.
    bj::array documents() const
    {
        const bj::value answer = service.get("/sync/documents?entity=sales_order", token).json();
        return answer.at("documents").as_array();
    }
};

// The product's code typed into a line's picker and taken with Enter.
void pick(QWidget *picker, const QString &typed)
{
    // The cast is unchecked: the widget passed in must really be a SearchPickerField, and not
    // null.
    auto *edit = static_cast<SearchPickerField *>(picker)->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The editor sitting in a table cell, or null when the cell has no widget or one of another kind.
// The tests here use column 1 for quantity and column 3 for discount.
QLineEdit *cell(QTableView *table, int row, int column)
{
    return qobject_cast<QLineEdit *>(table->indexWidget(table->model()->index(row, column)));
}

} // namespace

class TestSalesJourney : public QObject
{
    Q_OBJECT

private:
    // Signs in on screen and opens a new invoice from the Sales tile.
    bool openNewInvoice(Journey &j)
    {
        // Failures are reported by returning false and checked by the caller's QVERIFY, since that
        // macro's bare return would not compile in a function with a result.
        if (!QTest::qWaitFor([&] { return j.find<QLineEdit>("email") != nullptr; }, 15000))
            return false;
        QTest::keyClicks(j.find<QLineEdit>("email"), QString::fromStdString(kDemoAdmin));
        QTest::keyClicks(j.find<QLineEdit>("password"), QStringLiteral("demo1234"));
        QTest::mouseClick(j.find<QPushButton>("login"), Qt::LeftButton);
        QPushButton *salesTile = nullptr;
        // The tiles share one object name, so the right one is told by the text of its title
        // label. They are looked up afresh on each poll, because the home page may appear before
        // its tiles do.
        const bool home = QTest::qWaitFor(
            [&] {
                if (!j.top() || j.top()->objectName() != u"homeScreen")
                    return false;
                for (auto *tile : j.top()->findChildren<QPushButton *>(QStringLiteral("homeTile"))) {
                    auto *title = tile->findChild<QLabel *>(QStringLiteral("homeTileTitle"));
                    if (title && title->text() == u"Sales")
                        salesTile = tile;
                }
                return salesTile != nullptr;
            },
            15000);
        if (!home)
            return false;
        QTest::mouseClick(salesTile, Qt::LeftButton);
        // The sales list, on its invoices.
        if (!QTest::qWaitFor([&] { return j.find<QAbstractButton>("salesTabs_INVOICE") != nullptr; }, 5000))
            return false;
        // The invoice tab is chosen before the new-document button is pressed; the first test
        // later checks that the saved type is INVOICE.
        QTest::mouseClick(j.find<QAbstractButton>("salesTabs_INVOICE"), Qt::LeftButton);
        QTest::mouseClick(j.find<QPushButton>("salesNewDocument"), Qt::LeftButton);
        // Products and customers come from the service.
        return QTest::qWaitFor(
            [&] {
                // A visible table is not enough: the requests for products and customers must also
                // have ended, or the pickers could be used before there is anything to pick.
                auto *table = j.find<QTableView>("lineTable");
                return table && table->isVisible() && j.services->api().unfinished() == 0;
            },
            15000);
    }

private Q_SLOTS:
    // Qt Test runs this once, before the first test function, so the address is set before any
    // Journey is built.
    void initTestCase()
    {
        // The owner's cash reminder is armed at sign-in: no bus answers here, never the user's.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tandivo-test-bus");
    }
    void newInvoiceForACustomerIsHeldByTheService();
    void fiveLineInvoicePictured();
};

void TestSalesJourney::newInvoiceForACustomerIsHeldByTheService()
{
    Journey j;
    QVERIFY(openNewInvoice(j));
    QCOMPARE(j.top()->objectName(), QStringLiteral("salesEditor"));
    // Read straight from the service to give the expected values: row 0 takes product 0, row 1
    // product 1 and so on, which lets the saved lines be compared by index.
    const bj::value products = j.service.get("/products", j.token).json();
    const bj::array &all = products.as_array();

    pick(j.find<QWidget>("customerPicker"), QStringLiteral("Kwame"));
    auto *table = j.find<QTableView>("lineTable");
    // The pickers offer the catalogue once their rows were made off the interface thread.
    auto *lineTable = qobject_cast<sales::SalesLineTable *>(table);
    QVERIFY(lineTable);
    QTRY_VERIFY_WITH_TIMEOUT(!lineTable->products().isEmpty() && !lineTable->preparing(), 15000);
    for (int row = 0; row < 3; ++row) {
        if (row > 0)
            QTest::mouseClick(j.find<QPushButton>("addLine"), Qt::LeftButton);
        // A new invoice already has one row, so the button is pressed only for the second and
        // third. The count is checked before the row's picker is fetched, as the picker does not
        // exist until the row does.
        QTRY_COMPARE(table->model()->rowCount(), row + 1);
        pick(table->indexWidget(table->model()->index(row, 0)),
             QString::fromUtf8(std::string_view(all.at(size_t(row)).at("sku").as_string())));
    }
    QLineEdit *qty = cell(table, 1, 1);
    qty->setFocus();
    // Selecting first makes the typed 2 replace what the field holds instead of joining it.
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("2"));
    QTest::keyClicks(j.find<QLineEdit>("amountPaid"), QStringLiteral("10"));
    QTest::mouseClick(j.find<QPushButton>("saveDocument"), Qt::LeftButton);
    // The return to the list marks the end of the save. The service is read straight after, with
    // no further wait, so the document must have reached it by then.
    QTRY_VERIFY_WITH_TIMEOUT(j.top() && j.top()->objectName() == u"salesListScreen", 15000);

    const bj::array docs = j.documents();
    QCOMPARE(docs.size(), size_t(1));
    const bj::object &doc = docs.at(0).at("payload").as_object();
    QCOMPARE(doc.at("type").as_string(), "INVOICE");
    QCOMPARE(doc.at("customerId").as_string(), "cust-001");
    QCOMPARE(doc.at("branchId").as_string(), "br-accra");
    // as_double does not convert from an integer, so this checks the stored kind of number as well
    // as its value.
    QCOMPARE(doc.at("amountPaid").as_double(), 10.0);
    QCOMPARE(doc.at("method").as_string(), "cash");
    const bj::array &lines = doc.at("lines").as_array();
    QCOMPARE(lines.size(), size_t(3));
    for (size_t i = 0; i < 3; ++i) {
        QCOMPARE(lines.at(i).at("productId"), all.at(i).at("id"));
        // Only row 1 had its quantity typed, so it holds 2 and the others keep the 1 they began
        // with.
        QCOMPARE(lines.at(i).at("quantity").as_double(), i == 1 ? 2.0 : 1.0);
    }
}

void TestSalesJourney::fiveLineInvoicePictured()
{
    const QString shots = qEnvironmentVariable("TANDIVO_SHOTS_DIR");
    // Skipped before the Journey is made, so an ordinary run starts no service or window for this.
    if (shots.isEmpty())
        QSKIP("TANDIVO_SHOTS_DIR is not set");
    Journey j;
    QVERIFY(openNewInvoice(j));
    const bj::value products = j.service.get("/products", j.token).json();
    const bj::array &all = products.as_array();
    pick(j.find<QWidget>("customerPicker"), QStringLiteral("Makola"));
    auto *table = j.find<QTableView>("lineTable");
    // Places in the service's product list, not row numbers. The highest is 30, so the list must
    // hold at least 31 products or at() throws.
    const size_t picks[] = {0, 4, 9, 17, 30};
    for (int row = 0; row < 5; ++row) {
        if (row > 0)
            QTest::mouseClick(j.find<QPushButton>("addLine"), Qt::LeftButton);
        QTRY_COMPARE(table->model()->rowCount(), row + 1);
        pick(table->indexWidget(table->model()->index(row, 0)),
             QString::fromUtf8(std::string_view(all.at(picks[row]).at("sku").as_string())));
    }
    QLineEdit *qty = cell(table, 2, 1);
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("3"));
    // The fourth line gets a discount of 10 and the third a quantity of 3, so the picture shows
    // more than default values.
    QLineEdit *disc = cell(table, 3, 3);
    disc->selectAll();
    QTest::keyClicks(disc, QStringLiteral("10"));
    QTest::keyClicks(j.find<QLineEdit>("amountPaid"), QStringLiteral("50"));
    // Runs the event loop for a moment so that pending layout and painting are done before the
    // window is grabbed.
    QTest::qWait(300);
    QDir().mkpath(shots);
    QVERIFY(j.window->grab().save(shots + QStringLiteral("/sales-invoice-five-lines.png")));
    // Scrolled to the totals and payment block.
    j.find<QScrollArea>("formScroll")->ensureWidgetVisible(j.find<QPushButton>("saveDocument"));
    QTest::qWait(300);
    QVERIFY(j.window->grab().save(shots + QStringLiteral("/sales-invoice-five-lines-totals.png")));
}

int main(int argc, char **argv)
{
    // On the virtual display when the test script gives one.
    const QByteArray display = qgetenv("TANDIVO_TEST_DISPLAY");
    // Both variables must be set before the QApplication below, which picks its platform plugin as
    // it is constructed.
    if (!display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tandivo"));
    ui::applyTheme(app);
    TestSalesJourney test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sales_journey.moc"

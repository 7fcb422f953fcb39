// A confirmed action survives the death of the application on its way. The
// application (made as main() makes it, its window on the virtual display or
// offscreen) runs in a child process against the stand-in process, through
// a pass-through server that holds the action's request: before the service
// reads it, or once the service took it and before its answer goes back.
// The user confirms the action on its screen; the child is killed with
// SIGKILL while the request is held; restarted, the user signs in again and
// the application sends what it had written down under its own clientUuid.
// The service then holds the action's effect exactly once (the repeat of a
// request it took is answered as done), and the user is told
// ("Recorded after restart: expense GHS 33.25"). With TANDIVO_SHOTS_DIR set,
// the window as the user is told is pictured there.

#include "app/app_services.h"
#include "app/main_window.h"
#include "app/pos_app.h"
#include "features/accounting/accounting_screen.h"
#include "features/hotel/desk/desk_actions.h"
#include "features/hotel/desk/hotel_screen.h"
#include "features/hotel/stay/money_dialogs.h"
#include "features/manufacturing/production_screen.h"
#include "features/payroll/payruns/pay_runs_tab.h"
#include "features/rentals/booking/rental_form_dialog.h"
#include "platform/memory_credential_store.h"
#include "platform/preferences.h"
#include "services/catalog/catalog_provider.h"
#include "services/manufacturing/production_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/sync/sync_engine.h"
#include "services/sync/sync_service.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/till_route_types.h"
#include "shared/snack_bar.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/theme.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "data/remote/api_client.h"

#include "standin_process.h"
#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include <boost/json.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <mutex>
#include <regex>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// As the first argument it turns this test binary into the application: the test starts its own
// executable with it, and main() looks for it.
constexpr const char *appArgument = "--app";

// The child's application, as main() makes it.
struct App
{
    // The folder comes from the environment, which both runs of the child inherit from the test
    // process, so the restarted one opens the same settings file.
    platform::SettingsPreferences prefs{QString::fromLocal8Bit(qgetenv("TANDIVO_HOME")) +
                                        QStringLiteral("/till.ini")};
    platform::MemoryCredentialStore store;
    // Members are destroyed from the last one up: root goes before the window and the scope it was
    // given, and the services go before prefs and store.
    std::unique_ptr<AppServices> services;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<PosApp> root;

    explicit App(const QString &url)
    {
        // Starting the services is asynchronous; this blocks for up to two minutes until they are
        // there, as the scope handed to PosApp comes from them. The url is the pass-through
        // server's, not the service's, so that the action's request can be held.
        services = wait(AppServices::start(prefs, store, url), std::chrono::minutes(2));
        window = std::make_unique<MainWindow>();
        window->resize(1366, 768);
        root = std::make_unique<PosApp>(services->scope(), *window, QUrl());
        window->show();
        root->start();
    }

    AppScope &scope() const { return services->scope(); }
    Navigator *navigator() const { return window->navigator(); }
    // Null while no such widget exists yet, which is why the helpers below poll for it rather than
    // ask once.
    template <typename T> T *find(const QString &name) const { return window->findChild<T *>(name); }
    // The widget of that type, wherever it is in the window (dialogs included).
    template <typename T> T *any() const { return window->findChild<T *>(); }

    // Signs in on the sign-in screen, as the user does.
    bool signIn(const QString &email)
    {
        // The sign-in page may come some time after start(). Without this wait the lookups below
        // could return null and be dereferenced.
        if (!QTest::qWaitFor([this] { return find<QLineEdit>(QStringLiteral("email")) != nullptr; }, 60000))
            return false;
        find<QLineEdit>(QStringLiteral("email"))->setText(email);
        find<QLineEdit>(QStringLiteral("password"))->setText(QStringLiteral("demo1234"));
        find<QAbstractButton>(QStringLiteral("login"))->click();
        // Being signed in is not enough: the wait also lasts until the API client has no request
        // open, so that the action starts from a quiet application.
        return QTest::qWaitFor(
            [this] { return scope().session().signedIn() && services->api().unfinished() == 0; }, 60000);
    }
    QWidget *push(QWidget *page)
    {
        // The page is handed back so that a case can cast it to its own screen type.
        navigator()->push(page);
        return page;
    }
    QWidget *module(Module module)
    {
        return push(scope().shared<RouteRegistry>().modulePage(module, scope()));
    }
    // An empty name takes the first widget of the type. The lookup is repeated at each poll, and
    // *out is left null when the time runs out.
    template <typename T> bool waitFor(T **out, const QString &name = QString(), int ms = 60000)
    {
        return QTest::qWaitFor(
            [&] {
                *out = name.isEmpty() ? any<T>() : find<T>(name);
                return *out != nullptr;
            },
            ms);
    }
    bool click(const QString &name, int ms = 60000)
    {
        // The button has to be enabled as well as present: click() does nothing on a disabled
        // button, and the case would go on as if it had been pressed.
        QAbstractButton *b = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    b = find<QAbstractButton>(name);
                    return b && b->isEnabled();
                },
                ms)) {
            // The child's standard error is forwarded to the test's own, so this line in the test
            // output names the step that stopped.
            std::fprintf(stderr, "no button \"%s\" to press\n", qPrintable(name));
            return false;
        }
        b->click();
        return true;
    }
    bool type(const QString &name, const QString &text)
    {
        QLineEdit *edit = nullptr;
        if (!waitFor(&edit, name)) {
            // What the snack bar says is printed too, as it may tell why the dialog with the field
            // did not open.
            const SnackBar *bar = SnackBar::current(navigator());
            std::fprintf(stderr, "no field \"%s\" to type in (%s)\n", qPrintable(name),
                         qPrintable(bar ? bar->text() : QString()));
            return false;
        }
        // Replaces what the field held. setText() emits textChanged but not textEdited, so a
        // screen that listens only for the latter would not notice the text.
        edit->setText(text);
        return true;
    }
};

// One action of the table: how it is prepared at the service, confirmed on
// its screen, held on its way, and read back at the service.
struct Case
{
    // Passed to the service as --business when the row starts it.
    QString business;
    // Used by the test at the service and by the child on its sign-in screen, so both act as the
    // same user.
    std::string email = kDemoAdmin;
    std::string method = "POST";
    // It has to match the whole path: "/rentals" catches the booking but not a longer path that
    // begins the same way.
    std::string path; // a regular expression over the decoded path
    // At the service, before the application starts: what the screen acts on (an id).
    std::function<std::string(const StandinProcess &, const std::string &token)> prepare =
        [](const StandinProcess &, const std::string &) { return std::string(); };
    // In the child, signed in: the user confirms the action.
    std::function<bool(App &, const QString &prepared)> act;
    // At the service: the effect, as a figure.
    std::function<double(const StandinProcess &, const std::string &token, const std::string &prepared)>
        effect;
    // How much the action, done once, adds to effect: 1 for a counted record, 100 for an amount
    // paid, 10 for goods made. The test compares with the figure read beforehand, so records
    // already at the service do not disturb it.
    double expected = 1;
    // Compared from its beginning but not to its end, so a text may stop early: "pay run" leaves
    // out whatever the application adds behind it.
    QString told;
};

// An answer that is not an array gives -1 and not 0, so that it cannot pass for an empty list.
double listSize(const Answer &a)
{
    return a.json().is_array() ? double(a.json().as_array().size()) : -1;
}

double documentsOf(const StandinProcess &s, const std::string &token, const std::string &entity)
{
    // Reads the count from the service's own list of documents of one kind. An answer without
    // "documents" throws here instead of counting as none.
    return double(s.get("/sync/documents?entity=" + entity, token).json().at("documents").as_array().size());
}

// Empty when the key is missing or its value is not a string, so the searches below pass over such
// a record instead of throwing.
std::string textOf(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

// Built afresh at each call, in both processes. Functions cannot be handed to a child process, so
// the child gets only the case's name on its command line and looks up act in a table of its own;
// the test uses the other members. A key is therefore part of the command line as well as of the
// row's title.
std::map<QString, Case> cases()
{
    std::map<QString, Case> c;
    c[QStringLiteral("expense")] = Case{
        .business = QStringLiteral("retail"),
        .path = "/accounting/expenses",
        .act =
            [](App &app, const QString &) {
                // The cast is unchecked: it relies on the route registry making an
                // AccountingScreen for this module.
                auto *books = static_cast<accounting::AccountingScreen *>(app.module(Module::accounting));
                // Each view shows once it is loaded (the accounts with the first).
                const auto shown = [books] {
                    const bool ok =
                        QTest::qWaitFor([books] { return !books->isLoading() && books->shown(); }, 60000);
                    if (!ok)
                        std::fprintf(stderr, "the accounting view did not load\n");
                    return ok;
                };
                // Each step needs the one before it, and && stops at the first that fails, whose
                // helper has then printed why. shown() is asked a second time because the expenses
                // view loads after its button is pressed.
                return shown() && app.click(QStringLiteral("accountingViews_expenses")) && shown() &&
                       app.click(QStringLiteral("recordExpense")) &&
                       app.type(QStringLiteral("expenseAmount"), QStringLiteral("33.25")) &&
                       app.click(QStringLiteral("saveExpense"));
            },
        .effect =
            [](const StandinProcess &s, const std::string &token, const std::string &) {
                // Counts the matching expenses, each true comparison adding 1. Comparing with ==
                // is exact here, since 33.25 is 33 + 1/4 and has an exact binary form.
                double n = 0;
                const bj::value list = s.get("/accounting/expenses", token).json();
                for (const bj::value &e : list.as_array())
                    n += json::numberOr(e.as_object(), "amount", 0) == 33.25;
                return n;
            },
        .told = QStringLiteral("Recorded after restart: expense GHS 33.25")};
    c[QStringLiteral("hotel payment")] =
        Case{.business = QStringLiteral("hotel"),
             .path = "/hotel/reservations/[^/]+/payment",
             .prepare =
                 [](const StandinProcess &s, const std::string &token) {
                     // Takes the first reservation that is checked in. Its id goes to the child on
                     // the command line and to effect below, so the payment is made and read back
                     // on the same stay.
                     const bj::value list = s.get("/hotel/reservations", token).json();
                     for (const bj::value &r : list.as_array())
                         if (textOf(r.as_object(), "status") == "CHECKED_IN")
                             return textOf(r.as_object(), "id");
                     return std::string();
                 },
             .act =
                 [](App &app, const QString &id) {
                     auto *desk = static_cast<hotel::HotelScreen *>(
                         app.push(new hotel::HotelScreen(app.scope(), false)));
                     // The reservation has to be loaded first, as the next step dereferences the
                     // optional.
                     if (!QTest::qWaitFor([&] { return desk->data().reservation(id).has_value(); }, 60000))
                         return false;
                     // Asks the desk's actions for the payment directly, without choosing the
                     // reservation on the screen; type() then waits for the field to appear.
                     desk->actions().recordPayment(*desk->data().reservation(id));
                     return app.type(QStringLiteral("paymentAmount"), QStringLiteral("100")) &&
                            app.click(QStringLiteral("savePayment"));
                 },
             .effect =
                 [](const StandinProcess &s, const std::string &token, const std::string &id) {
                     const bj::value list = s.get("/hotel/reservations", token).json();
                     for (const bj::value &r : list.as_array())
                         if (textOf(r.as_object(), "id") == id)
                             return json::numberOr(r.as_object(), "amountPaid", 0);
                     // A reservation that is no longer listed gives -1, which differs from one
                     // with nothing paid.
                     return -1.0;
                 },
             .expected = 100,
             .told = QStringLiteral("Recorded after restart: hotel payment GHS 100.00")};
    c[QStringLiteral("pay run")] =
        Case{.business = QStringLiteral("retail"),
             .path = "/payroll/run",
             .act =
                 [](App &app, const QString &) {
                     // The page returned is not needed: the tab is found by its type anywhere in
                     // the window.
                     app.module(Module::payroll);
                     payroll::PayRunsTab *tab = nullptr;
                     return app.waitFor(&tab) && app.click(QStringLiteral("runPayroll")) &&
                            app.click(QStringLiteral("confirmAccept"));
                 },
             .effect = [](const StandinProcess &s, const std::string &token,
                          const std::string &) { return documentsOf(s, token, "payroll_run"); },
             .told = QStringLiteral("Recorded after restart: pay run")};
    c[QStringLiteral("shift close")] =
        Case{.business = QStringLiteral("retail"),
             .email = kDemoCashier,
             .path = "/shifts/[^/]+/close",
             .prepare =
                 [](const StandinProcess &s, const std::string &token) {
                     // Opens the shift at the service directly, as the same cashier who signs in
                     // later, so that the application finds one to close. It does not pass through
                     // the proxy, and its clientUuid has nothing to do with that of the closing.
                     const Answer opened =
                         s.send("POST", "/shifts/open",
                                bj::object{{"openingFloat", 50.0}, {"clientUuid", "kill-open"}}, token);
                     return textOf(opened.json().as_object(), "id");
                 },
             .act =
                 [](App &app, const QString &) {
                     openRoute(app.navigator()->top(), app.scope(), ShiftRoute{});
                     // The open shift shown: its figures came.
                     QWidget *open = nullptr;
                     // waitFor() is content once the widget exists, which can be before it is
                     // shown, hence the second wait for isVisible().
                     return app.waitFor(&open, QStringLiteral("shiftOpen")) &&
                            QTest::qWaitFor([open] { return open->isVisible(); }, 60000) &&
                            app.click(QStringLiteral("countAndClose")) &&
                            app.type(QStringLiteral("countedCash"), QStringLiteral("150")) &&
                            app.click(QStringLiteral("closeShift"));
                 },
             .effect = [](const StandinProcess &s, const std::string &token,
                          const std::string &) { return documentsOf(s, token, "shift_close"); },
             .told = QStringLiteral("Recorded after restart: shift closing GHS 150.00")};
    c[QStringLiteral("rental booking")] = Case{
        .business = QStringLiteral("rental"),
        .path = "/rentals",
        .act =
            [](App &app, const QString &) {
                // The items hired out are the catalogue's: once the pull brought them.
                auto &catalogue = app.scope().shared<catalog::CatalogProvider>();
                if (!QTest::qWaitFor(
                        [&app] {
                            return app.scope().syncService().pullState() == SyncService::PullState::landed;
                        },
                        60000))
                    return false;
                // Finished before the rentals page is made, so that the form opened from it can
                // offer the items the pull brought.
                wait(catalogue.load());
                app.module(Module::rentals);
                rentals::RentalFormDialog *form = nullptr;
                if (!app.click(QStringLiteral("newRental")) || !app.waitFor(&form))
                    return false;
                QComboBox *item = nullptr;
                // An empty box has no data at index 0, and the form would be given an empty
                // product id.
                if (!app.waitFor(&item, QStringLiteral("lineItem0")) || item->count() < 1)
                    return false;
                form->chooseItem(0, item->itemData(0).toString());
                return app.click(QStringLiteral("createRental"));
            },
        .effect = [](const StandinProcess &s, const std::string &token,
                     const std::string &) { return listSize(s.get("/rentals", token)); },
        .told = QStringLiteral("Recorded after restart: rental booking")};
    c[QStringLiteral("production completion")] = Case{
        .business = QStringLiteral("manufacturing"),
        .path = "/manufacturing/runs/[^/]+/complete",
        .prepare =
            [](const StandinProcess &s, const std::string &token) {
                // Only the completion is left to the screen. The run makes 10 good pieces and
                // wastes none, which is the 10 expected below. The stock is first read after this
                // draft is made, so the difference belongs to the completion alone.
                const bj::object draft{{"productId", "prod-025"}, {"recipeId", "recipe-white"},
                                       {"plannedQty", 10.0},      {"goodQty", 10.0},
                                       {"wasteQty", 0.0},         {"labourCost", 1.0},
                                       {"overheadCost", 1.0}};
                return textOf(s.send("POST", "/manufacturing/runs", draft, token).json().as_object(), "id");
            },
        .act =
            [](App &app, const QString &id) {
                auto *screen = static_cast<manufacturing::ProductionScreen *>(app.module(Module::production));
                // Searched anew at each use, because an index kept from an earlier poll could
                // point at another run once the list has been loaded again. It gives -1 while the
                // run is not listed.
                const auto row = [&] {
                    const QList<ProductionRun> &runs = screen->runs();
                    for (int i = 0; i < runs.size(); ++i)
                        if (runs[i].id == id)
                            return i;
                    return -1;
                };
                ui::RecordListView *list = nullptr;
                if (!app.waitFor(&list, QStringLiteral("runsList")) ||
                    !QTest::qWaitFor([&] { return row() >= 0; }, 60000))
                    return false;
                // Emitted from here in place of a mouse click, so no position of the row on the
                // screen has to be worked out.
                Q_EMIT list->recordActivated(row()); // the run's row chosen
                return app.click(QStringLiteral("completeRun"));
            },
        .effect =
            [](const StandinProcess &s, const std::string &token, const std::string &) {
                // Adds up only the stock of the product the draft makes, in one branch and without
                // a variant, so that other stock lines stay out of the figure. variantId has to be
                // present, if only as null, or at() throws.
                double onShelf = 0;
                const bj::value items = s.get("/stock/items", token).json();
                for (const bj::value &v : items.as_array())
                    if (textOf(v.as_object(), "productId") == "prod-025" &&
                        textOf(v.as_object(), "branchId") == "br-accra" &&
                        v.as_object().at("variantId").is_null())
                        onShelf += json::numberOr(v.as_object(), "quantity", 0);
                return onShelf;
            },
        .expected = 10,
        .told = QStringLiteral("Recorded after restart: production completion")};
    return c;
}

// The child: the application signs in, then either confirms the case's
// action (and waits, to be killed) or, restarted, waits until what it kept
// is sent and the user told, and prints what was told.
int runApp(const QString &url, const QString &email, const QString &name, const QString &phase,
           const QString &prepared)
{
    // The exit code tells how far the child came: 2 when the sign-in failed, 3 when the action
    // could not be confirmed, 4 when nobody killed it, 1 when it was not sent and told in time, 0
    // when all went well.
    App app(url);
    if (!app.signIn(email)) {
        std::fprintf(stderr, "the sign-in did not end\n");
        return 2;
    }
    // Whatever phase is not "act" counts as the restart.
    if (phase == u"act") {
        if (!cases().at(name).act(app, prepared)) {
            std::fprintf(stderr, "the action could not be confirmed on its screen\n");
            return 3;
        }
        // qWait() keeps the event loop running, which a plain sleep would not, so work the click
        // started can go on. The longest int, in milliseconds, is nearly 25 days.
        QTest::qWait(std::numeric_limits<int>::max()); // killed while its request is held
        return 4;
    }
    SyncService &sync = app.scope().syncService();
    QString told;
    const bool sent = QTest::qWaitFor(
        [&] {
            // The text is kept as soon as it is seen, since the bar may be gone again before
            // keptActions() falls to 0. Both have to come about within the 90 seconds.
            if (SnackBar *bar = SnackBar::current(app.navigator()))
                if (bar->text().contains(QStringLiteral("after restart")))
                    told = bar->text();
            return !told.isEmpty() && sync.keptActions() == 0;
        },
        90000);
    // The test reads this line from standard output. It is printed even when the time ran out, so
    // that a failed row shows what was told, if anything.
    std::printf("told: %s\n", qPrintable(told));
    std::fflush(stdout);
    // With TANDIVO_SHOTS_DIR set, the window as the user is told.
    if (const QString shots = qEnvironmentVariable("TANDIVO_SHOTS_DIR"); !shots.isEmpty() && sent) {
        // "hotel payment" becomes kept-hotel-payment.png. Both rows of an action use the same
        // name, so the later picture replaces the earlier.
        QDir().mkpath(shots);
        app.window->grab().save(shots + QStringLiteral("/kept-") + QString(name).replace(u' ', u'-') +
                                QStringLiteral(".png"));
    }
    // The services are destroyed when this function returns. Open requests get up to 30 seconds to
    // end first; should they take longer, the exit code stays the same.
    sync.stop();
    (void)QTest::qWaitFor([&] { return app.services->api().unfinished() == 0 && !sync.isBusy(); }, 30000);
    return sent ? 0 : 1;
}

} // namespace

// Three parties take part in a row: the service in a process of its own, the proxy inside this
// one, and the application as a child that is started twice. The proxy keeps its address
// throughout, so what the restarted child sends passes through it again and is recorded beside the
// held request.
class TestActionKill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aKilledActionMovesOnceAndIsTold_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("reached"); // the service took it before the kill
        // Six cases make twelve rows. The first of each pair tests an action the service knows
        // nothing of, the second one it has already recorded while the application had no answer.
        for (const auto &[name, c] : cases()) {
            QTest::newRow(qPrintable(name + QStringLiteral(", held before the service read it")))
                << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", its answer held"))) << name << true;
        }
    }
    void aKilledActionMovesOnceAndIsTold()
    {
        QFETCH(QString, action);
        QFETCH(bool, reached);
        // A copy, because the map it comes from is a temporary that ends with this statement.
        const Case c = cases().at(action);
        QTemporaryDir serviceDir;
        // Each row has a service with an empty directory of its own, so it does not see what an
        // earlier row recorded.
        StandinProcess service(serviceDir.path(), {QStringLiteral("--business"), c.business});
        const std::string token = service.signIn(c.email);
        const std::string prepared = c.prepare(service, token);
        // Read after prepare, so that what prepare set up is already in the figure, and straight
        // from the service, so that the proxy's record stays the application's alone.
        const double before = c.effect(service, token, prepared);

        // Shared by the proxy's handler and the test. The first matching request clears holding,
        // so the repeat after the restart is passed on; held tells the test that it may kill the
        // child.
        std::atomic<bool> holding{true};
        std::atomic<bool> held{false};
        std::mutex heldMutex;
        std::string heldBody;
        const std::regex heldPath(c.path);
        StandinServer proxy;
        proxy.setFallback([&](const RecordedRequest &r) {
            // The raw path and query go on as they came, so that escapes are not decoded on the
            // way. The decoded path serves only to find the action.
            const std::string target = r.rawPath + (r.rawQuery.empty() ? "" : "?" + r.rawQuery);
            std::string auth = r.header("Authorization");
            const std::string bearer = "Bearer ";
            // Cuts off the scheme, as the service helpers take the bare token: "Bearer abc"
            // becomes "abc", and a header of another form gives an empty token.
            auth = auth.rfind(bearer, 0) == 0 ? auth.substr(bearer.size()) : std::string();
            const auto forward = [&] {
                const Answer a = r.method == "GET" ? service.get(target, auth)
                                                   : service.sendText(r.method, target, r.body, auth);
                return Reply::json(a.body, a.status);
            };
            if (holding && r.method == c.method && std::regex_match(r.path, heldPath)) {
                holding = false;
                // Here the service carries the action out, but its answer is dropped: the
                // application cannot know that it was done.
                if (reached)
                    forward();
                {
                    std::lock_guard lock(heldMutex);
                    heldBody = r.body;
                }
                // Set last. Once the test sees it, the service has taken the request where the row
                // wants that, and heldBody is filled, so the kill cannot come too early.
                held = true;
                return Reply::hang();
            }
            return forward();
        });

        // Lives until the row ends, over both runs of the child, because the second needs what the
        // first wrote down.
        TestHome home;
        const QString self = QCoreApplication::applicationFilePath();
        // With the program's name in front and the phase and prepared id behind, these make the
        // seven arguments main() asks for. The restart passes an empty string as its last to keep
        // that number.
        const QStringList common{QString::fromLatin1(appArgument), proxy.baseUrl(),
                                 QString::fromStdString(c.email), action};
        QProcess app;
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(self, common + QStringList{QStringLiteral("act"), QString::fromStdString(prepared)});
        QVERIFY(app.waitForStarted());
        // Also ends when the child exits by itself, so a step that failed there does not cost the
        // full three minutes. The check below then tells the two endings apart.
        QTRY_VERIFY_WITH_TIMEOUT(held || app.state() == QProcess::NotRunning, 180000);
        QVERIFY2(held, "the action never left the application");
        ::kill(pid_t(app.processId()), SIGKILL);
        // SIGKILL cannot be caught, so no destructor or exit handler ran in the child: what the
        // restarted one knows of the action was written down before.
        QVERIFY(app.waitForFinished(10000));
        // Qt reports a death by signal as CrashExit; a normal exit would mean that the child ended
        // on its own before the kill.
        QCOMPARE(app.exitStatus(), QProcess::CrashExit);
        // For the hotel payment the figure is up by 100 if the service took the request, and
        // unchanged if the proxy kept it back.
        QCOMPARE(c.effect(service, token, prepared), before + (reached ? c.expected : 0));

        QProcess restarted;
        // Only standard error is forwarded this time, as standard output is read below for the
        // "told: " line.
        restarted.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        restarted.start(self, common + QStringList{QStringLiteral("resume"), QString()});
        QVERIFY(restarted.waitForFinished(240000));
        const QString out = QString::fromLocal8Bit(restarted.readAllStandardOutput());
        QCOMPARE(restarted.exitStatus(), QProcess::NormalExit);
        // Checked before the exit code, so that a failure shows the child's output and not just a
        // number.
        QVERIFY2(out.contains(QStringLiteral("told: ") + c.told), qPrintable(out));
        QCOMPARE(restarted.exitCode(), 0);

        // Exactly once, under the clientUuid the killed application sent.
        QCOMPARE(c.effect(service, token, prepared), before + c.expected);
        std::string heldUuid;
        {
            std::lock_guard lock(heldMutex);
            heldUuid = std::string(json::parse(heldBody).at("clientUuid").as_string());
        }
        int sentAgain = 0;
        for (const RecordedRequest &r : proxy.requests())
            sentAgain += r.method == c.method && std::regex_match(r.path, heldPath) &&
                         std::string(r.json().at("clientUuid").as_string()) == heldUuid;
        // One is the held request, the other its single repeat. Both kinds of row give 2, as
        // requests are counted where they reach the proxy, whether or not they were passed on. A
        // repeat under a new clientUuid would leave the count at 1.
        QCOMPARE(sentAgain, 2);
        // Lets go of the reply that was left hanging before the proxy is destroyed.
        proxy.releaseHung();
    }
};

int main(int argc, char **argv)
{
    const QByteArray display = qgetenv("TANDIVO_TEST_DISPLAY");
    // The variables are set before the QApplication is made, because it chooses its platform
    // plugin and display while it is constructed. Without a test display the platform stays as the
    // environment gives it.
    if (!display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display);
    }
    // The owner's cash reminder is armed at sign-in: no bus answers here, never the user's.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tandivo-test-bus");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tandivo"));
    ui::applyTheme(app);
    // The child's branch. It comes after the application object and the theme, so the child has
    // both, and it returns before any test is run.
    if (argc == 7 && qstrcmp(argv[1], appArgument) == 0)
        return runApp(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                      QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]),
                      QString::fromLocal8Bit(argv[6]));
    TestActionKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_action_kill.moc"

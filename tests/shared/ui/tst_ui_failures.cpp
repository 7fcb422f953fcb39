// Failures as users read them, and the await helper that reports them once,
// only to a widget that still exists.
#include "gate.h"
#include "task_wait.h"

#include "shared/empty_state.h"
#include "shared/file_io_native.h"
#include "shared/snack_bar.h"
#include "shared/ui/guarded.h"
#include "shared/ui/user_message.h"

#include "data/local/db_error.h"
#include "data/remote/api_exception.h"
#include "data/remote/offline_exception.h"

#include "core/json.h"
#include "core/user_error.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace tandivo;
using namespace tandivo::ui;

using ErrorMaker = std::function<std::exception_ptr()>;
// Data columns keep their cells in a QVariant, and Qt has no metatype for a std::function of this
// kind until it is declared. The macro has to stand at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(ErrorMaker)

namespace {

// Copies the exception and keeps its concrete type E, so failureFrom can tell the classes apart.
// Passing it on as a base type would slice it.
template <typename E> ErrorMaker thrown(E e)
{
    // Each call makes a new exception_ptr, so one row can raise its error several times.
    return [e] { return std::make_exception_ptr(e); };
}

// Three cases in one body: a field with two messages, one with an empty list and one with a single
// message. Only "is taken" and "too short" are expected to come out.
const QString kFieldErrorsBody = QStringLiteral(
    R"({"error":{"fieldErrors":{"email":["is taken","is odd"],"name":[],"phone":["too short"]}}})");

// A missing snack bar reads as a null QString, which compares equal to "". Rows can therefore
// write "" for "nothing was shown".
QString snackText(const QWidget &window)
{
    const SnackBar *bar = SnackBar::current(&window);
    return bar ? bar->text() : QString();
}

} // namespace

class TestUiFailures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs an error with the text, offline flag and HTTP status expected of its Failure.
    // A status of -1 means that the Failure carries none.
    void userMessage_data()
    {
        QTest::addColumn<ErrorMaker>("error");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<int>("status");
        // Taken from the code under test rather than spelled out, so rewording the generic text
        // does not break the rows that only need "no details leaked".
        const QString generic = genericFailureText();
        QTest::newRow("refusal without body")
            << thrown(ApiException(404, QString())) << "Not found." << false << 404;
        QTest::newRow("refusal with an error text")
            << thrown(ApiException(400, QStringLiteral(R"({"error":"Shop is closed"})"))) << "Shop is closed"
            << false << 400;
        // With no single error text, the message is built from the fields: "name: first message",
        // joined by commas. The empty list of "name" adds nothing.
        QTest::newRow("refusal with field errors") << thrown(ApiException(422, kFieldErrorsBody))
                                                   << "email: is taken, phone: too short" << false << 422;
        QTest::newRow("no answer") << thrown(OfflineException()) << "No connection to the server." << true
                                   << -1;
        QTest::newRow("malformed answer")
            << thrown(json::FormatError("Unexpected data: \"id\" must be text."))
            << "Unexpected data: \"id\" must be text." << false << -1;
        QTest::newRow("file") << thrown(FileIoError(QStringLiteral("The file is not UTF-8 text.")))
                              << "The file is not UTF-8 text." << false << -1;
        QTest::newRow("written for users") << thrown(UserError(QStringLiteral("The drawer is locked.")))
                                           << "The drawer is locked." << false << -1;
        // A write this computer's database refused says why and that nothing was kept.
        QTest::newRow("disk full")
            << thrown(db::WriteFailure(db::WriteRefusal::diskFull,
                                       QStringLiteral("Local database error: database or disk is full")))
            << "Could not save on this computer: its disk is full. Nothing was recorded." << false << -1;
        QTest::newRow("database cannot be written")
            << thrown(db::WriteFailure(
                   db::WriteRefusal::notWritable,
                   QStringLiteral("Local database error: attempt to write a readonly database")))
            << "Could not save on this computer: its database cannot be written. Nothing was recorded."
            << false << -1;
        // A plain DatabaseError, unlike the two WriteFailure rows above, has no reason a user
        // could act on, so its SQL wording must not show.
        QTest::newRow("another local database error")
            << thrown(db::DatabaseError(QStringLiteral("Local database error: UNIQUE constraint failed")))
            << generic << false << -1;
        QTest::newRow("library internals")
            << thrown(std::runtime_error("boost/json/impl/parse.ipp:42 syntax error")) << generic << false
            << -1;
        // An int has no std::exception base and no what(), so it only reaches a catch-all. The
        // lambda is wrapped in ErrorMaker because the cell's type must match the column's.
        QTest::newRow("not even std::exception") << ErrorMaker([] {
            try {
                throw 42;
            } catch (...) {
                return std::current_exception();
            }
        }) << generic << false << -1;
    }

    void userMessage()
    {
        QFETCH(ErrorMaker, error);
        QFETCH(QString, message);
        QFETCH(bool, offline);
        QFETCH(int, status);
        const Failure f = failureFrom(error());
        QCOMPARE(f.message, message);
        QCOMPARE(ui::userMessage(error()), message);
        // The shared controls word failures through the same function.
        QCOMPARE(errorText(error()), message);
        QCOMPARE(f.offline, offline);
        // An empty optional becomes -1 here, to match the rows of errors that have no HTTP status.
        QCOMPARE(f.status.value_or(-1), status);
    }

    void fieldErrorsTakeEachFieldsFirstMessage()
    {
        const ApiException e(422, kFieldErrorsBody);
        const QMap<QString, QString> expected{{QStringLiteral("email"), QStringLiteral("is taken")},
                                              {QStringLiteral("phone"), QStringLiteral("too short")}};
        // The maps are compared whole, so an entry for "name" with an empty text would fail too.
        QCOMPARE(e.fieldErrors(), expected);
        QCOMPARE(failureFrom(std::make_exception_ptr(e)).fieldErrors, expected);
        // An "error" that is a string and a body that is not JSON both give an empty map. An
        // exception thrown while parsing would fail the test.
        QVERIFY(ApiException(400, QStringLiteral(R"({"error":"x"})")).fieldErrors().isEmpty());
        QVERIFY(ApiException(500, QStringLiteral("<html>")).fieldErrors().isEmpty());
    }

    // The result type follows the task: a task with a value gives an optional of it, a task
    // without one gives a bool that is true on success.
    void guardedGivesTheValueOfASuccess()
    {
        QWidget window;
        test::Gate gate;
        // A zero timer fires only once the event loop runs, so the gate opens after the guarded
        // task has begun to wait for it.
        QTimer::singleShot(0, &gate, &test::Gate::open);
        QCOMPARE(test::wait(guarded(&window, test::after(&gate, 7))), std::optional<int>(7));
        QTimer::singleShot(0, &gate, &test::Gate::open);
        QCOMPARE(test::wait(guarded(&window, test::after(&gate))), true);
        QCOMPARE(snackText(window), QString());
    }

    // The route is a name and not an OnFailure, because the line routes need a label that exists
    // only once the test body runs.
    void guardedReportsAFailureWhereAsked_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<ErrorMaker>("error");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QString>("line");
        const ErrorMaker refusal = thrown(ApiException(404, QString()));
        const ErrorMaker offline = thrown(OfflineException());
        QTest::newRow("snack bar") << "snack" << refusal << "Not found."
                                   << "";
        QTest::newRow("snack bar with a phrase") << "snackPrefix" << refusal << "Could not save: Not found."
                                                 << "";
        QTest::newRow("red line with a phrase") << "line" << refusal << ""
                                                << "Login failed: Not found.";
        // The same route is tried with two errors: a refusal (404) drops the phrase "Sign up
        // failed: ", while a missing answer keeps it.
        QTest::newRow("phrase but not for a refusal: refusal") << "lineExceptRefusals" << refusal << ""
                                                               << "Not found.";
        QTest::newRow("phrase but not for a refusal: no answer")
            << "lineExceptRefusals" << offline << ""
            << "Sign up failed: No connection to the server.";
        QTest::newRow("silent") << "silent" << refusal << ""
                                << "";
    }

    void guardedReportsAFailureWhereAsked()
    {
        QFETCH(QString, route);
        QFETCH(ErrorMaker, error);
        QFETCH(QString, snack);
        QFETCH(QString, line);
        QWidget window;
        window.resize(600, 400);
        auto *errorLine = new QLabel(&window);
        // Without this, window.show() would show the label along with its parent, and the check
        // that it stays hidden on the other routes would fail.
        errorLine->hide();
        window.show();
        // Turns the row's name into the real policy; "silent" matches none of the comparisons and
        // takes the last return.
        const auto routeOf = [errorLine](const QString &r) {
            if (r == QLatin1String("snack"))
                return OnFailure::snackBar();
            if (r == QLatin1String("snackPrefix"))
                return OnFailure::snackBar(QStringLiteral("Could not save: "));
            if (r == QLatin1String("line"))
                return OnFailure::line(errorLine, QStringLiteral("Login failed: "));
            if (r == QLatin1String("lineExceptRefusals"))
                return OnFailure::line(errorLine, QStringLiteral("Sign up failed: "), Prefix::exceptRefusals);
            return OnFailure::silent();
        };
        test::Gate gate;
        QTimer::singleShot(0, &gate, [&gate, error] { gate.fail(error()); });
        // The failure ends as an empty optional and is not thrown on to the caller; the value 1 is
        // never delivered.
        QCOMPARE(test::wait(guarded(&window, test::after(&gate, 1), routeOf(route))), std::nullopt);
        QCOMPARE(snackText(window), snack);
        // isVisible() also needs the window to be shown. The label must appear just for the rows
        // that expect a text in it.
        QCOMPARE(errorLine->isVisible(), !line.isEmpty());
        QCOMPARE(errorLine->text(), line);
    }

    void aHandlerGetsTheWholeFailure()
    {
        QWidget window;
        // Stays empty unless the handler runs, so it records both the call and what was passed.
        std::optional<Failure> got;
        test::Gate gate;
        QTimer::singleShot(
            0, &gate, [&gate] { gate.fail(std::make_exception_ptr(ApiException(422, kFieldErrorsBody))); });
        const bool ok = test::wait(
            guarded(&window, test::after(&gate), OnFailure::handle([&got](const Failure &f) { got = f; })));
        // Handling a failure does not turn it into a success: the caller still gets false.
        QVERIFY(!ok);
        QVERIFY(got);
        QCOMPARE(got->status, std::optional<int>(422));
        QCOMPARE(got->fieldErrors.value(QStringLiteral("phone")), QStringLiteral("too short"));
    }

    void aWidgetClosedWhileItsTaskHangsGetsNothing_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("answer after close") << false;
        QTest::newRow("failure after close") << true;
    }

    // The order matters: the screen is deleted on the first turn of the event loop, and the gate
    // settles 20 ms later, so the task always ends after its widget has gone.
    void aWidgetClosedWhileItsTaskHangsGetsNothing()
    {
        QFETCH(bool, fails);
        QWidget window;
        window.resize(600, 400);
        window.show();
        // Only this child is guarded and deleted. The window lives on, so a snack bar shown by
        // mistake could still be found on it.
        auto *screen = new QWidget(&window);
        bool handled = false;
        test::Gate gate;
        QTimer::singleShot(0, screen, [screen] { delete screen; });
        QTimer::singleShot(20, &gate, [&gate, fails] {
            if (fails)
                gate.fail(std::make_exception_ptr(OfflineException()));
            else
                gate.open();
        });
        const std::optional<int> r =
            test::wait(guarded(screen, test::after(&gate, 5),
                               OnFailure::handle([&handled](const Failure &) { handled = true; })));
        // Even the row whose task succeeds with 5 gives no value, so the caller cannot go on to
        // use a widget that is gone.
        QCOMPARE(r, std::nullopt);
        QVERIFY(!handled);
        QCOMPARE(snackText(window), QString());
    }
};

// Runs the private slots, feeding each test the rows of the slot with the same name plus "_data".
// The .moc include after it is needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestUiFailures)
#include "tst_ui_failures.moc"

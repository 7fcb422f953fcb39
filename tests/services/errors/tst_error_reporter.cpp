// The error reporter on a GuardedApplication: exceptions out of event
// handlers and out of detached tasks reach "/errors/report" once per distinct
// error, only while signed in, cut to their limits, after the toolkit's own
// log; a failing report stays silent.
#include "data/remote/api_client.h"
#include "services/errors/error_reporter.h"
#include "services/errors/guarded_application.h"

#include "standin_server.h"
#include "task_wait.h"

#include <QCoro/QCoroTimer>

#include <QEvent>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

// A type from the user range, so the toolkit's own events don't set off the throw.
const QEvent::Type raiseEvent = QEvent::Type(QEvent::User + 1);

// Throws its message out of the event handler.
template <typename Base> class Thrower : public Base
{
public:
    explicit Thrower(std::string message) : m_message(std::move(message)) {}

protected:
    // Other events go on to Base. The choice of Base also decides the place the tests expect in
    // the report: QtCore for QObject, QtGui for QWindow, QtWidgets for QWidget.
    bool event(QEvent *e) override
    {
        if (e->type() == raiseEvent)
            throw std::runtime_error(m_message);
        return Base::event(e);
    }

private:
    std::string m_message;
};

// sendEvent delivers before it returns, so the event can live on the stack. Nothing is caught
// here: the tests rely on the application object to stop the exception during delivery.
void raiseIn(QObject *receiver)
{
    QEvent e(raiseEvent);
    QCoreApplication::sendEvent(receiver, &e);
}

// Every report received, as "where|message".
QStringList reports(const StandinServer &server)
{
    QStringList out;
    for (const RecordedRequest &r : server.requestsTo("POST", "/errors/report")) {
        const boost::json::object o = r.json().as_object();
        out << json::toQString(o.at("where").as_string()) + QLatin1Char('|') +
                   json::toQString(o.at("message").as_string());
    }
    return out;
}

// Member order matters: the client needs the server's address and the reporter needs the client.
// Destruction runs the other way, so the reporter goes first and the server last.
struct Reporting
{
    Reporting()
    {
        server.reply("POST", "/errors/report", Reply::json(R"({"ok":true})"));
        client.setToken(QStringLiteral("t0k"));
        reporter.listen();
    }
    // The client must outlive its requests: let the reports still under way end.
    ~Reporting()
    {
        // qWaitFor keeps the event loop running, which the requests need to finish. Running out of
        // time only warns.
        if (!QTest::qWaitFor([this] { return client.unfinished() == 0; }))
            qWarning("reports still under way");
    }
    StandinServer server;
    ApiClient client{server.baseUrl()};
    ErrorReporter reporter{client};
};

// A message handler is a plain function without captures, so the lines it collects live in a
// static. Tests share it and must clear it first.
QStringList &captured()
{
    static QStringList lines;
    return lines;
}

void captureLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    captured() << text;
}

// The message is taken by value so that the coroutine keeps its own copy across the suspension.
// The sleep makes the throw happen later, out of the event loop, and not inside the call that
// starts the task.
QCoro::Task<int> failLater(std::string message)
{
    co_await QCoro::sleepFor(1ms);
    throw std::runtime_error(message);
}

} // namespace

class TestErrorReporter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void frameworkErrorIsReportedOncePerRun()
    {
        Reporting r;
        Thrower<QObject> core("boom");
        for (int i = 0; i < 5; ++i)
            raiseIn(&core);
        raiseIn(&core); // a sixth time, after the first report may have gone
        // A different message is a new error and must get through. With it as the second report,
        // the six "boom" throws can account for only one.
        Thrower<QObject> last("last");
        raiseIn(&last);
        QTRY_COMPARE(reports(r.server).size(), 2);
        // The two reports travel on their own connections: either may land first.
        QStringList got = reports(r.server);
        got.sort();
        QCOMPARE(got, QStringList({QStringLiteral("QtCore|boom"), QStringLiteral("QtCore|last")}));
    }

    void sameMessageFromThreePlacesIsReportedThrice()
    {
        // The message alone doesn't make a repeat: the same text from another place counts as
        // another error.
        Reporting r;
        Thrower<QObject> core("same");
        Thrower<QWidget> widget("same");
        Thrower<QWindow> window("same");
        raiseIn(&core);
        raiseIn(&widget);
        raiseIn(&window);
        QTRY_COMPARE(reports(r.server).size(), 3);
        QStringList got = reports(r.server);
        got.sort();
        QCOMPARE(got, QStringList({QStringLiteral("QtCore|same"), QStringLiteral("QtGui|same"),
                                   QStringLiteral("QtWidgets|same")}));
    }

    void errorBeforeSignInIsNeverReported()
    {
        Reporting r;
        r.client.setToken(std::nullopt);
        Thrower<QObject> early("early");
        raiseIn(&early);
        r.client.setToken(QStringLiteral("t0k"));
        // Signed in by now, yet still unsent: the first occurrence, while signed out, already used
        // up this error's one report. The "later" report then shows that sending itself works.
        raiseIn(&early);
        r.reporter.report(QStringLiteral("later"), QStringLiteral("app"));
        QTRY_COMPARE(reports(r.server).size(), 1);
        QCOMPARE(reports(r.server), QStringList{QStringLiteral("app|later")});
    }

    void reportIsCut_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("sentMessage");
        QTest::addColumn<QString>("sentWhere");
        const QString a5000(5000, QLatin1Char('a'));
        QTest::newRow("5000 characters")
            << a5000 << QStringLiteral("app") << a5000.left(2000) << QStringLiteral("app");
        const QString w300(300, QLatin1Char('w'));
        QTest::newRow("long place") << QStringLiteral("m") << w300 << QStringLiteral("m") << w300.left(200);
        // The emoji takes two UTF-16 units, at positions 1999 and 2000. A cut at 2000 would keep
        // half of it, so the text is expected to stop at 1999.
        const QString emoji =
            QString(1999, QLatin1Char('b')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("tail");
        QTest::newRow("character across the limit")
            << emoji << QStringLiteral("app") << emoji.left(1999) << QStringLiteral("app");
        // The limit is inclusive: 2000 units go out uncut.
        QTest::newRow("exactly 2000")
            << a5000.left(2000) << QStringLiteral("app") << a5000.left(2000) << QStringLiteral("app");
    }

    void reportIsCut()
    {
        QFETCH(QString, message);
        QFETCH(QString, where);
        QFETCH(QString, sentMessage);
        QFETCH(QString, sentWhere);
        Reporting r;
        r.reporter.report(message, where);
        QTRY_COMPARE(reports(r.server).size(), 1);
        QCOMPARE(reports(r.server).front(), sentWhere + QLatin1Char('|') + sentMessage);
        // boost::json objects keep their keys in the order received, so the first entry shows
        // which key was written first.
        const boost::json::object body =
            r.server.requestsTo("POST", "/errors/report").front().json().as_object();
        QCOMPARE(std::string(body.begin()->key()), std::string("where"));
    }

    void toolkitLogsBeforeTheReport()
    {
        Reporting r;
        captured().clear();
        // Installed only after the reporter is listening, so messages from the setup aren't
        // counted. It is taken out again before the checks, as a failing one would return with it
        // still in place.
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        Thrower<QWidget> widget("drawing failed");
        raiseIn(&widget);
        qInstallMessageHandler(previous);
        QCOMPARE(captured().size(), 1);
        QVERIFY(captured().front().contains(QStringLiteral("drawing failed")));
        QVERIFY(captured().front().contains(QStringLiteral("QtWidgets")));
        QTRY_COMPARE(reports(r.server), QStringList{QStringLiteral("QtWidgets|drawing failed")});
    }

    void escapedTaskErrorIsReportedAsApp()
    {
        Reporting r;
        // Two tasks fail with the same message and must give one report between them. The sentinel
        // is the second one awaited, and may arrive first.
        startDetached(failLater("async failure"));
        startDetached(failLater("async failure"));
        r.reporter.report(QStringLiteral("sentinel"), QStringLiteral("app"));
        QTRY_COMPARE(reports(r.server).size(), 2);
        QStringList got = reports(r.server);
        got.sort();
        QCOMPARE(got, QStringList({QStringLiteral("app|async failure"), QStringLiteral("app|sentinel")}));
    }

    void errorOnAnotherThreadIsHandedToTheApplication()
    {
        Reporting r;
        QThread worker;
        worker.start();
        auto *obj = new Thrower<QObject>("worker failure");
        // The object has no parent, which moveToThread requires. The posted event is then
        // delivered by the worker's event loop, so the exception is thrown on that thread;
        // postEvent takes ownership of the event.
        obj->moveToThread(&worker);
        QCoreApplication::postEvent(obj, new QEvent(raiseEvent));
        QTRY_COMPARE(reports(r.server), QStringList{QStringLiteral("QtCore|worker failure")});
        // The object is deleted on the thread it lives in, and the call blocks until that is done.
        // It has to come before quit(): without a running event loop there, the call would wait
        // forever.
        QMetaObject::invokeMethod(
            obj, [obj] { delete obj; }, Qt::BlockingQueuedConnection);
        worker.quit();
        // A QThread must not be destroyed while it is still running.
        worker.wait();
    }

    void failingReportStaysSilent_data()
    {
        QTest::addColumn<int>("fate"); // 0 no answer, 1 refusal, 2 401
        QTest::newRow("no answer") << 0;
        QTest::newRow("refusal") << 1;
        QTest::newRow("401 signs out") << 2;
    }

    void failingReportStaysSilent()
    {
        QFETCH(int, fate);
        Reporting r;
        int signedOut = 0;
        r.client.setOnUnauthorized([&] { ++signedOut; });
        // Indexed by fate, so the order has to match the numbers in the data table.
        const Reply replies[] = {Reply::drop(), Reply::json(R"({"error":"no"})", 500),
                                 Reply::json(R"({"error":"expired"})", 401)};
        r.server.reply("POST", "/errors/report", replies[fate]);
        r.reporter.report(QStringLiteral("first"), QStringLiteral("app"));
        QTRY_VERIFY(!reports(r.server).isEmpty());
        // Leaves time for a second report to turn up, which the wait for the first one would miss.
        spin(100);
        // No error of the report itself was reported in turn.
        for (const QString &sent : reports(r.server))
            QCOMPARE(sent, QStringLiteral("app|first"));
        // Only the 401 calls the unauthorized handler, and just once.
        QCOMPARE(signedOut, fate == 2 ? 1 : 0);
    }

    void destroyedReporterTakesItsHooksAway()
    {
        {
            // Built and destroyed at once, so the throw below happens with no reporter left.
            Reporting r;
        }
        captured().clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        Thrower<QObject> core("after");
        raiseIn(&core);
        qInstallMessageHandler(previous);
        QCOMPARE(captured().size(), 1); // the toolkit's own log alone
    }
};

int main(int argc, char **argv)
{
    // The test brings its own main because the exceptions must pass through a GuardedApplication,
    // which also has to exist before any widget is made.
    GuardedApplication app(argc, argv);
    TestErrorReporter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_error_reporter.moc"

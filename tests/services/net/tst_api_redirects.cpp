// The REST client follows no redirect: a 3xx answer is a refusal with its
// status, on the same origin or another, so a POST is never re-sent as a GET
// and taken for done, and a server that moved is reachable, not offline.
#include "data/local/app_database.h"
#include "data/remote/api_client.h"
#include "platform/preferences.h"
#include "services/sync/submit_or_queue.h"
#include "services/sync/sync_engine.h"

#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

// Where the redirect points: back to the server that sent it, or to a second one.
enum class Origin { Same, Other };
enum class Call { Get, SubmitOrQueue };

// Turns the result of a call into one comparable word. A null pointer means nothing was thrown and
// gives "done"; a refusal carries its status, so a 302 reads "refused 302".
QString outcomeOf(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const ApiException &a) {
        return QStringLiteral("refused %1").arg(a.statusCode());
    } catch (const OfflineException &) {
        return QStringLiteral("offline");
    } catch (...) {
        return QStringLiteral("other");
    }
    return QStringLiteral("done");
}

// The engine and the flag are held by reference and pointer, so both must outlive the task. If
// submitOrQueue throws, the flag keeps the value the caller gave it.
QCoro::Task<> submit(SyncEngine &engine, bool *queued)
{
    boost::json::object body{{"amount", 20.0}};
    const SubmitOutcome out = co_await submitOrQueue(engine, documents::payment, std::move(body));
    *queued = out.how == Submitted::queued;
}

} // namespace

// Lets the test table hold these enums in its columns and QFETCH read them back.
Q_DECLARE_METATYPE(Origin)
Q_DECLARE_METATYPE(Call)

class TestApiRedirects : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void redirectIsARefusal_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Call>("call");
        QTest::addColumn<Origin>("origin");
        // Five statuses, two calls and two origins make 20 rows.
        for (const int status : {301, 302, 303, 307, 308}) {
            for (const Call call : {Call::Get, Call::SubmitOrQueue}) {
                for (const Origin origin : {Origin::Same, Origin::Other}) {
                    QTest::addRow("%d %s, %s origin", status, call == Call::Get ? "GET" : "POST",
                                  origin == Origin::Same ? "same" : "other")
                        << status << call << origin;
                }
            }
        }
    }
    void redirectIsARefusal()
    {
        QFETCH(int, status);
        QFETCH(Call, call);
        QFETCH(Origin, origin);
        TestHome home;
        StandinServer server;
        StandinServer moved; // the shop server's new address
        // With the same origin the second server still runs, but nothing points to it.
        StandinServer &target = origin == Origin::Same ? server : moved;
        const std::string location = target.baseUrl().toStdString() + "/elsewhere";
        server.reply("GET", "/payments", Reply::redirect(status, location));
        server.reply("POST", "/payments", Reply::redirect(status, location));
        // What a followed redirect would have taken for the answer.
        for (StandinServer *s : {&server, &moved}) {
            // Both servers would answer a followed redirect with success, for GET and for POST.
            // The call would then end as "done" instead of "refused", whichever method the client
            // had kept.
            s->reply("GET", "/elsewhere", Reply::json(R"({"id":"p-1"})"));
            s->reply("POST", "/elsewhere", Reply::json(R"({"id":"p-1"})", 201));
        }

        db::AppDatabase database{db::openConnection()};
        platform::SettingsPreferences preferences{home.preferencesFile()};
        ApiClient client(server.baseUrl());
        client.setTimeout(10s);
        client.setToken(QStringLiteral("t0k"));
        std::vector<bool> reach;
        // Records each report in order, so that a wrong "offline" followed by a correction would
        // also show.
        client.setOnReachability([&](bool r) { reach.push_back(r); });
        SyncEngine engine(client, database, preferences);

        bool queued = false;
        // Only the chosen branch is evaluated, so a GET row never touches the queue.
        const std::exception_ptr e = call == Call::Get ? failureOf(client.get(QStringLiteral("/payments")))
                                                       : failureOf(submit(engine, &queued));
        QCOMPARE(outcomeOf(e), QStringLiteral("refused %1").arg(status));
        QVERIFY(!queued);
        // The flag tells what the caller was told; this count tells what the engine still holds to
        // send later. A refused payment must appear in neither.
        QCOMPARE(wait(engine.pendingCount()), 0);
        // Exactly one report, and it is true: a server that answers 3xx was reached.
        QCOMPARE(reach, std::vector<bool>{true});
        QCOMPARE(server.countOf("GET", "/elsewhere") + server.countOf("POST", "/elsewhere"), 0);
        QCOMPARE(moved.requests().size(), size_t(0));
    }
};

QTEST_GUILESS_MAIN(TestApiRedirects)
#include "tst_api_redirects.moc"

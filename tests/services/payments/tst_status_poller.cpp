// The poll state machine of the waiting dialogs, with scripted checks and
// intervals of milliseconds.
#include "services/payments/status_poller.h"

#include "task_wait.h"

#include <QCoro/QCoroTimer>

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace tandivo;
using namespace tandivo::payments;
using namespace tandivo::test;
using namespace std::chrono_literals;

// Lets an Outcome travel inside a QVariant: the data tables hold it in a column, and the tests
// take it back out with QFETCH and with value() on the spy's argument.
Q_DECLARE_METATYPE(tandivo::payments::StatusPoller::Outcome)

namespace {

// The service's side: answers in order (the last one repeats), each after a
// delay; "fail" throws as a request without answer does. Counts the checks
// and the most under way at once.
struct Desk
{
    QStringList answers;
    std::chrono::milliseconds delay{0};
    int asked = 0;
    int underWay = 0;
    int mostAtOnce = 0;

    StatusPoller::Check check()
    {
        // The lambda hands its pointer to a static coroutine, whose frame keeps its own copy of
        // it. A check under way can therefore outlive the lambda, and the poller that holds it,
        // but not the Desk.
        return [this]() -> QCoro::Task<QString> { return answer(this); };
    }

    static QCoro::Task<QString> answer(Desk *desk)
    {
        // The place in the script is taken before the coroutine suspends, so each check keeps its
        // own answer even if another one starts during the delay.
        const int n = desk->asked++;
        // Raised before the delay and lowered after it, so two overlapping checks would leave
        // mostAtOnce at 2.
        desk->mostAtOnce = std::max(desk->mostAtOnce, ++desk->underWay);
        co_await QCoro::sleepFor(desk->delay);
        --desk->underWay;
        // The index is held at the last answer: with PENDING, APPROVED the checks 0, 1 and 2 get
        // PENDING, APPROVED, APPROVED.
        const QString a = desk->answers.value(std::min<qsizetype>(n, desk->answers.size() - 1));
        if (a == QLatin1String("fail"))
            throw std::runtime_error("no answer");
        co_return a;
    }
};

} // namespace

class TestStatusPoller : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<StatusPoller::Outcome>(); }

    void decidesOnceAndStops_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<StatusPoller::Outcome>("outcome");
        QTest::addColumn<int>("checks");
        QTest::newRow("pending, pending, approved")
            << QStringList{"PENDING", "PENDING", "APPROVED"} << StatusPoller::Outcome::approved << 3;
        QTest::newRow("declined") << QStringList{"PENDING", "DECLINED"} << StatusPoller::Outcome::declined
                                  << 2;
        QTest::newRow("error") << QStringList{"ERROR"} << StatusPoller::Outcome::failed << 1;
        QTest::newRow("failed checks are ignored")
            << QStringList{"fail", "PENDING", "fail", "APPROVED"} << StatusPoller::Outcome::approved << 4;
        // The lower-case "approved" is no verdict, so only the fourth check decides.
        QTest::newRow("unknown words wait")
            << QStringList{"", "PROCESSING", "approved", "APPROVED"} << StatusPoller::Outcome::approved << 4;
    }

    void decidesOnceAndStops()
    {
        QFETCH(QStringList, answers);
        QFETCH(StatusPoller::Outcome, outcome);
        QFETCH(int, checks);
        Desk desk{answers};
        StatusPoller poller(desk.check(), 5ms);
        QSignalSpy decided(&poller, &StatusPoller::decided);
        poller.start();
        // Runs the event loop until the signal comes; the timer and the delayed answers need it to
        // move at all.
        QTRY_COMPARE(decided.count(), 1);
        QCOMPARE(decided.at(0).at(0).value<StatusPoller::Outcome>(), outcome);
        QCOMPARE(poller.outcome(), outcome);
        // No check after the verdict, from the timer or by hand.
        poller.checkNow();
        // Sixty milliseconds are a dozen intervals of 5 ms, enough for a timer that still ran to
        // raise the count.
        spin(60);
        QCOMPARE(desk.asked, checks);
        QCOMPARE(decided.count(), 1);
    }

    // The timer and "check now" together never have two checks under way.
    void checksNeverOverlap()
    {
        // One check lasts 40 ms against a 2 ms timer and a call by hand about every 10 ms, so both
        // sources keep falling into a running check.
        Desk desk{{"PENDING"}, 40ms};
        StatusPoller poller(desk.check(), 2ms);
        QList<bool> states;
        connect(&poller, &StatusPoller::checkingChanged, this, [&](bool c) { states << c; });
        poller.start();
        for (int i = 0; i < 20; ++i) {
            poller.checkNow();
            spin(10);
        }
        poller.stop();
        // A check may still be under way after stop(). Its coroutine writes to desk, so it has to
        // end before desk goes out of scope.
        QTRY_COMPARE(desk.underWay, 0);
        QCOMPARE(desk.mostAtOnce, 1);
        // Twenty rounds of 10 ms leave room for about five checks of 40 ms; asking for three
        // leaves slack on a slow machine.
        QVERIFY(desk.asked >= 3);
        // Every check is announced as it starts and as it ends, in turn.
        for (qsizetype i = 0; i < states.size(); ++i)
            QCOMPARE(states[i], i % 2 == 0);
    }

    // Cancelling looks once more: a payment approved at that moment is paid.
    void lastLook_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("checkUnderWay");
        QTest::addColumn<StatusPoller::Outcome>("outcome");
        QTest::addColumn<int>("checks");
        QTest::newRow("approved at the last look")
            << QStringList{"PENDING", "APPROVED"} << false << StatusPoller::Outcome::approved << 2;
        QTest::newRow("the check under way approves")
            << QStringList{"APPROVED"} << true << StatusPoller::Outcome::approved << 1;
        QTest::newRow("the check under way is stale, the last look approves")
            << QStringList{"PENDING", "APPROVED"} << true << StatusPoller::Outcome::approved << 2;
        QTest::newRow("still pending")
            << QStringList{"PENDING"} << false << StatusPoller::Outcome::waiting << 2;
        QTest::newRow("no answer at the last look")
            << QStringList{"PENDING", "fail"} << false << StatusPoller::Outcome::waiting << 2;
    }

    void lastLook()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, checkUnderWay);
        QFETCH(StatusPoller::Outcome, outcome);
        QFETCH(int, checks);
        Desk desk{answers, 30ms};
        // With an interval of an hour the timer cannot fire during the test, so it adds nothing to
        // the counted checks.
        StatusPoller poller(desk.check(), 1h);
        QSignalSpy decided(&poller, &StatusPoller::decided);
        poller.start();
        // Either the first check has ended before the last look, or it is still within its 30 ms
        // delay when the look begins.
        if (!checkUnderWay) {
            poller.checkNow();
            QTRY_VERIFY(!poller.isChecking() && desk.asked == 1);
        } else {
            poller.checkNow();
            QVERIFY(poller.isChecking());
        }
        QCOMPARE(wait(poller.lastLook()), outcome);
        QCOMPARE(desk.asked, checks);
        // Waiting is no verdict, so it is returned by lastLook() but not signalled.
        QCOMPARE(decided.count(), outcome == StatusPoller::Outcome::waiting ? 0 : 1);
        // Stopped: nothing more is asked.
        spin(50);
        QCOMPARE(desk.asked, checks);
    }

    void lastLookWhenThePollerGoes()
    {
        Desk desk{{"PENDING"}, 30ms};
        // Held by a plain pointer so that the test can delete it while the look is still
        // suspended.
        auto *poller = new StatusPoller(desk.check(), 1h);
        poller->checkNow();
        QCoro::Task<StatusPoller::Outcome> look = poller->lastLook();
        delete poller;
        // The look has to finish although its poller is gone, and it then reports waiting.
        QCOMPARE(wait(std::move(look)), StatusPoller::Outcome::waiting);
        spin(60); // the check under way ends without its poller
        QCOMPARE(desk.asked, 1);
    }
};

QTEST_GUILESS_MAIN(TestStatusPoller)
#include "tst_status_poller.moc"

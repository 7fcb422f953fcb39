// A task awaited to its end: a value, a failure kept with its type, a void
// task; the first failure of several in the order given.
#include "core/outcome.h"

#include "task_wait.h"

#include <QTest>

#include <stdexcept>

using namespace tandivo;
using namespace tandivo::test;

namespace {

// Drives small coroutines to their end with wait() and checks what outcomeOf makes of them: an
// Outcome that tests true and holds a value, or tests false and holds the exception. The failing
// tasks throw known types and texts, which messageOf reads back by rethrowing. The last test hands
// failureOf a plain callable, with no task to wait for.
QCoro::Task<int> gives(int value)
{
    co_return value;
}

QCoro::Task<int> fails(const char *what)
{
    throw std::runtime_error(what);
    // Never reached, but it makes the function a coroutine. Without it the exception would leave
    // the call itself instead of ending up in the task.
    co_return 0;
}

QCoro::Task<> failsVoid()
{
    throw std::logic_error("void");
    co_return;
}

QString messageOf(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception &x) {
        return QString::fromUtf8(x.what());
    }
}

} // namespace

class TestOutcome : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void awaitsToTheEnd()
    {
        const Outcome<int> ok = wait(outcomeOf(gives(7)));
        QVERIFY(ok);
        QCOMPARE(ok.value, std::optional<int>(7));

        const Outcome<int> bad = wait(outcomeOf(fails("first")));
        QVERIFY(!bad);
        QVERIFY(!bad.value);
        QCOMPARE(messageOf(bad.error), QStringLiteral("first"));

        const Outcome<void> badVoid = wait(outcomeOf(failsVoid()));
        QVERIFY(!badVoid);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, std::rethrow_exception(badVoid.error));
    }

    void firstFailureInTheOrderGiven()
    {
        const Outcome<int> ok = wait(outcomeOf(gives(1)));
        const Outcome<int> a = wait(outcomeOf(fails("a")));
        const Outcome<int> b = wait(outcomeOf(fails("b")));
        QVERIFY(!firstFailure(ok, ok));
        // b ran after a but is listed before it, so position decides, not time.
        QCOMPARE(messageOf(firstFailure(ok, b, a)), QStringLiteral("b"));
        QCOMPARE(messageOf(firstFailure(a, ok, b)), QStringLiteral("a"));
    }

    void aCallThatDoesNotWait()
    {
        int ran = 0;
        QVERIFY(!failureOf([&] { ++ran; }));
        QCOMPARE(messageOf(failureOf([&] {
                     ++ran;
                     throw std::runtime_error("thrown");
                 })),
                 QStringLiteral("thrown"));
        QCOMPARE(ran, 2);
    }
};

QTEST_GUILESS_MAIN(TestOutcome)
#include "tst_outcome.moc"

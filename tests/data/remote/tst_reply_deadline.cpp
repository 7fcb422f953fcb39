// Waiting for a reply with a deadline: an answer in time, none, one already
// there, and one that arrives in the very turn the deadline passes (where a
// queued "finished" once outlived the wait that had given up on it).
#include "data/remote/reply_deadline.h"

#include "task_wait.h"

#include <QNetworkReply>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>

using namespace tandivo;
using namespace std::chrono_literals;

namespace {

class FakeReply final : public QNetworkReply
{
public:
    FakeReply() { open(QIODevice::ReadOnly); }
    void answer()
    {
        setFinished(true);
        Q_EMIT finished();
    }
    void abort() override
    {
        if (isFinished())
            return;
        ++aborts;
        setError(OperationCanceledError, QStringLiteral("cut"));
        setFinished(true);
        Q_EMIT errorOccurred(OperationCanceledError);
        Q_EMIT finished();
    }
    int aborts = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

// A finished reply with its whole body already received.
class WholeBodyReply final : public QNetworkReply
{
public:
    explicit WholeBodyReply(QByteArray body) : m_body(std::move(body))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setFinished(true);
    }
    qint64 bytesAvailable() const override { return m_body.size() - m_at; }
    void abort() override {}

protected:
    qint64 readData(char *data, qint64 most) override
    {
        const qint64 n = std::min(most, bytesAvailable());
        std::memcpy(data, m_body.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_at = 0;
};

} // namespace

class TestReplyDeadline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void waits_data()
    {
        QTest::addColumn<int>("answerAfterMs"); // -1 never, -2 before the wait
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<bool>("inTime");
        QTest::newRow("answer in time") << 5 << 5000 << true;
        QTest::newRow("no answer") << -1 << 20 << false;
        QTest::newRow("answered before the wait") << -2 << 20 << true;
    }

    void waits()
    {
        QFETCH(int, answerAfterMs);
        QFETCH(int, deadlineMs);
        QFETCH(bool, inTime);
        FakeReply reply;
        if (answerAfterMs == -2)
            reply.answer();
        else if (answerAfterMs >= 0)
            QTimer::singleShot(answerAfterMs, &reply, [&reply] { reply.answer(); });
        const ReceivedReply received =
            test::wait(receiveWithin(&reply, std::chrono::milliseconds(deadlineMs), 1024));
        QCOMPARE(received.end == ReplyEnd::Finished, inTime);
        QVERIFY(reply.isFinished());
        QCOMPARE(reply.aborts, inTime ? 0 : 1);
        QCOMPARE(reply.error(), inTime ? QNetworkReply::NoError : QNetworkReply::OperationCanceledError);
    }

    // The answer and the deadline come due in one turn (the answer's timer
    // first): the answer stands, and nothing runs after the wait is over.
    void answerInTheTurnOfTheDeadline()
    {
        for (int round = 0; round < 50; ++round) {
            auto reply = std::make_unique<FakeReply>();
            QTimer::singleShot(1ms, Qt::PreciseTimer, reply.get(), [r = reply.get()] { r->answer(); });
            QCoro::Task<ReceivedReply> waiting = receiveWithin(reply.get(), 1ms, 1024);
            QCOMPARE(test::wait(std::move(waiting)).end, ReplyEnd::Finished);
            QCOMPARE(reply->aborts, 0);
            reply.release()->deleteLater();
            test::spin(2);
        }
    }

    // The reply is deleted while a streamed read waits on it (its manager
    // went): the read ends, and neither its wake nor the stall timer reach
    // the dead reply.
    void streamedReplyDeletedMeanwhile_data()
    {
        QTest::addColumn<int>("stallMs");
        QTest::newRow("stall timer fires after") << 20;
        QTest::newRow("stall timer far off") << 600000; // the deletion itself ends the wait
    }

    void streamedReplyDeletedMeanwhile()
    {
        QFETCH(int, stallMs);
        auto *reply = new FakeReply;
        QTimer::singleShot(5, reply, [reply] { delete reply; });
        const BodySink sink = [](QByteArray) -> QCoro::Task<> { co_return; };
        const StreamedReply received =
            test::wait(streamWithin(reply, std::chrono::milliseconds(stallMs), 1024, 1024, sink));
        QVERIFY(received.end == ReplyEnd::TimedOut);
        QVERIFY(received.body.isEmpty());
    }

    // Much received at once (the network thread runs ahead of a busy
    // interface thread) reaches the sink in pieces of at most 1 MiB, whole.
    void streamedInBoundedPieces()
    {
        QByteArray body(5 * 1024 * 1024 + 17, Qt::Uninitialized);
        for (qsizetype i = 0; i < body.size(); ++i)
            body[i] = char('a' + i % 23);
        WholeBodyReply reply(body);
        QByteArray got;
        qsizetype largest = 0;
        const BodySink sink = [&](QByteArray chunk) -> QCoro::Task<> {
            largest = std::max(largest, chunk.size());
            got += chunk;
            co_return;
        };
        const StreamedReply received = test::wait(streamWithin(&reply, 5s, body.size(), 1024, sink));
        QVERIFY(received.end == ReplyEnd::Finished);
        QVERIFY(got == body);
        QCOMPARE_LE(largest, qsizetype(1024 * 1024));
    }
};

QTEST_GUILESS_MAIN(TestReplyDeadline)
#include "tst_reply_deadline.moc"

#include "data/remote/reply_deadline.h"

#include "data/remote/reply_wake.h"

#include <QCoro/QCoroNetworkReply>

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

namespace tandivo {

namespace {

constexpr qint64 readChunkBytes = qint64(1024) * 1024;

void startDeadline(QTimer &timer, std::chrono::milliseconds deadline)
{
    // A coarse timer may fire up to 5 % early.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(deadline);
}

// Ends what a streamed read set up, whichever way it ends: its callbacks
// point into the reading coroutine's frame. The wake is deleted later, since
// a queued wake may still be on its way to it.
struct WakeGuard
{
    QPointer<QNetworkReply> reply; // may go with its manager meanwhile
    ReplyWake *wake;
    QTimer *stall;
    ~WakeGuard()
    {
        stall->stop();
        if (reply)
            QObject::disconnect(reply, nullptr, wake, nullptr);
        QObject::disconnect(stall, nullptr, wake, nullptr);
        wake->deleteLater();
    }
};

// Lets the network thread read on only as this thread takes. A reply that
// sends a body starts in a later turn and misses this first setting: the
// queued one comes right after that start, the headers repeat it once more.
void boundReadBuffer(QNetworkReply *reply)
{
    reply->setReadBufferSize(readChunkBytes);
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(readChunkBytes); }, Qt::QueuedConnection);
}

// Whether the headers are in and name a status outside 200..299.
bool isRefusal(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return false;
    const int code = status.toInt();
    return code < 200 || code > 299;
}

// Takes what is left of a refusal's first refusalKeepBytes; true once those
// are in: the rest, if any, need not be read (nor waited for).
bool keepRefusalStart(QNetworkReply *reply, QByteArray &kept)
{
    kept += reply->read(std::max<qint64>(0, refusalKeepBytes - kept.size()));
    return kept.size() >= refusalKeepBytes;
}

// Why a reply was aborted; Finished while it was not. The reply goes with its
// network manager: a deadline that outlives both must not touch it.
class ReplyCut
{
public:
    ReplyCut(QNetworkReply *reply, qint64 maxBytes) : m_reply(reply), m_alive(reply), m_maxBytes(maxBytes) {}

    ReplyEnd end() const { return m_end; }
    bool isCut() const { return m_end != ReplyEnd::Finished; }

    // The reply went (with its manager) before it finished: nothing more
    // comes, and it must not be touched.
    bool isGone() const { return !m_alive; }
    void lose()
    {
        if (!isCut())
            m_end = ReplyEnd::TimedOut;
    }

    void stop(ReplyEnd why)
    {
        // A reply that finished in this same turn keeps its answer.
        if (!m_alive || isCut() || (why == ReplyEnd::TimedOut && m_reply->isFinished()))
            return;
        m_end = why;
        if (!m_reply->isFinished())
            m_reply->abort();
    }

    // Stops a reply whose declared length is above the cap, as soon as the
    // headers are in. A refusal's length does not matter: little of it is read.
    void checkDeclaredLength()
    {
        m_reply->setReadBufferSize(readChunkBytes);
        if (isRefusal(m_reply))
            return;
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_maxBytes)
            stop(ReplyEnd::TooLarge);
    }

private:
    QNetworkReply *m_reply;
    QPointer<QNetworkReply> m_alive;
    qint64 m_maxBytes;
    ReplyEnd m_end = ReplyEnd::Finished;
};

} // namespace

QByteArray joined(const QByteArrayList &pieces)
{
    if (pieces.size() == 1)
        return pieces.front();
    QByteArray out;
    qsizetype size = 0;
    for (const QByteArray &p : pieces)
        size += p.size();
    out.reserve(size);
    for (const QByteArray &p : pieces)
        out += p;
    return out;
}

QCoro::Task<ReceivedReply> receiveWithin(QNetworkReply *reply, std::chrono::milliseconds deadline,
                                         qint64 maxBytes)
{
    ReceivedPieces received = co_await receivePiecesWithin(reply, deadline, maxBytes);
    co_return ReceivedReply{received.end, joined(received.pieces)};
}

QCoro::Task<ReceivedPieces> receivePiecesWithin(QNetworkReply *reply, std::chrono::milliseconds deadline,
                                                qint64 maxBytes)
{
    // Without a bound the network thread reads the socket as fast as it can
    // and queues what it read for this thread, which takes none of it while
    // more keeps coming (an endless answer grew to gigabytes unseen).
    boundReadBuffer(reply);
    ReceivedPieces out;
    QByteArray refusal;
    ReplyCut cut(reply, maxBytes);
    const auto take = [reply, maxBytes, &cut, &out, &refusal] {
        if (cut.isCut())
            return;
        if (isRefusal(reply)) {
            if (keepRefusalStart(reply, refusal))
                cut.stop(ReplyEnd::Refused);
            return;
        }
        const qint64 available = reply->bytesAvailable();
        if (available <= 0)
            return;
        if (available > maxBytes - out.size) {
            cut.stop(ReplyEnd::TooLarge);
            return;
        }
        // Kept as it came: a body grown piece by piece to megabytes was
        // copied again and again, into fresh pages, on this thread.
        out.pieces.push_back(reply->read(available));
        out.size += out.pieces.back().size();
    };

    if (!reply->isFinished()) {
        QObject listening; // the connections end with the wait
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &listening,
                         [&cut] { cut.checkDeclaredLength(); });
        QObject::connect(reply, &QNetworkReply::readyRead, &listening, take);
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, &listening, [&cut] { cut.stop(ReplyEnd::TimedOut); });
        cut.checkDeclaredLength();
        take();
        startDeadline(timer, deadline);
        co_await qCoro(reply).waitForFinished();
    }
    cut.checkDeclaredLength();
    take();
    out.end = cut.end();
    if (cut.isCut() && out.end != ReplyEnd::Refused) {
        out.pieces.clear();
        out.size = 0;
    } else if (!refusal.isEmpty()) {
        out.pieces = {refusal};
        out.size = refusal.size();
    }
    co_return out;
}

QCoro::Task<StreamedReply> streamWithin(QNetworkReply *reply, std::chrono::milliseconds stallLimit,
                                        qint64 maxBytes, qint64 keepBytes, BodySink sink)
{
    boundReadBuffer(reply);
    StreamedReply out;
    ReplyCut cut(reply, maxBytes);

    auto *const wake = new ReplyWake;
    auto *const stall = new QTimer(wake);
    const WakeGuard guard{reply, wake, stall};
    stall->setTimerType(Qt::PreciseTimer);
    stall->setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, wake, [&cut] { cut.checkDeclaredLength(); });
    QObject::connect(reply, &QNetworkReply::readyRead, wake, &ReplyWake::raise);
    QObject::connect(reply, &QNetworkReply::finished, wake, &ReplyWake::raise);
    QObject::connect(reply, &QObject::destroyed, wake, &ReplyWake::raise);
    QObject::connect(stall, &QTimer::timeout, wake, [&cut, wake] {
        cut.stop(ReplyEnd::TimedOut);
        wake->raise();
    });
    cut.checkDeclaredLength();
    stall->start(stallLimit);

    qint64 taken = 0;
    std::optional<bool> accepted; // known once the first bytes are in
    try {
        while (!cut.isCut()) {
            // Checked after every wait: a wake (the stall timer's) may come
            // after the reply was deleted under this read.
            if (cut.isGone()) {
                cut.lose();
                break;
            }
            const qint64 available = reply->bytesAvailable();
            if (available <= 0) {
                if (reply->isFinished())
                    break;
                co_await wake->next();
                continue;
            }
            if (!accepted)
                accepted = !isRefusal(reply);
            if (!*accepted) {
                if (keepRefusalStart(reply, out.body)) {
                    cut.stop(ReplyEnd::Refused);
                    break;
                }
                stall->start(stallLimit);
                continue;
            }
            if (available > maxBytes - taken) {
                cut.stop(ReplyEnd::TooLarge);
                break;
            }
            // A bounded piece per turn: the network thread may have queued
            // far more than the read buffer's size, and copying it all at once
            // held the interface thread for tens of milliseconds.
            QByteArray chunk = reply->read(std::min(available, readChunkBytes));
            taken += chunk.size();
            if (taken <= keepBytes)
                out.body += chunk;
            else
                out.body.clear();
            // Only silence on the line counts against the limit.
            stall->stop();
            co_await sink(std::move(chunk));
            stall->start(stallLimit);
        }
    } catch (...) {
        if (!cut.isGone() && !reply->isFinished())
            reply->abort();
        throw;
    }
    out.end = cut.end();
    out.bodyWhole = !cut.isCut() && taken <= keepBytes;
    if (out.end != ReplyEnd::Refused && (cut.isCut() || (accepted.value_or(true) && !out.bodyWhole)))
        out.body.clear();
    co_return out;
}

} // namespace tandivo

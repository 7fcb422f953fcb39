#include "data/remote/reply_deadline.h"

#include <QCoro/QCoroNetworkReply>

#include <QNetworkReply>
#include <QTimer>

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

} // namespace

QCoro::Task<ReceivedReply> receiveWithin(QNetworkReply *reply, std::chrono::milliseconds deadline,
                                         qint64 maxBytes)
{
    // Without a bound the network thread reads the socket as fast as it can
    // and queues what it read for this thread, which takes none of it while
    // more keeps coming (an endless answer grew to gigabytes unseen); with
    // one it reads on only as this thread takes. A reply that sends a body
    // starts in a later turn and misses this first setting: the queued one
    // comes right after that start, the headers repeat it once more.
    reply->setReadBufferSize(readChunkBytes);
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(readChunkBytes); }, Qt::QueuedConnection);
    ReceivedReply out;
    // Why the reply was aborted; Finished while it was not.
    ReplyEnd cut = ReplyEnd::Finished;
    const auto stop = [reply, &cut](ReplyEnd why) {
        // A reply that finished in this same turn keeps its answer.
        if (cut != ReplyEnd::Finished || (why == ReplyEnd::TimedOut && reply->isFinished()))
            return;
        cut = why;
        if (!reply->isFinished())
            reply->abort();
    };
    const auto checkDeclaredLength = [reply, maxBytes, &stop] {
        reply->setReadBufferSize(readChunkBytes);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            stop(ReplyEnd::TooLarge);
    };
    const auto take = [reply, maxBytes, &cut, &out, &stop] {
        if (cut != ReplyEnd::Finished)
            return;
        if (reply->bytesAvailable() > maxBytes - out.body.size()) {
            stop(ReplyEnd::TooLarge);
            return;
        }
        out.body += reply->readAll();
    };

    if (!reply->isFinished()) {
        QObject listening; // the connections end with the wait
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &listening, checkDeclaredLength);
        QObject::connect(reply, &QNetworkReply::readyRead, &listening, take);
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, &listening, [&stop] { stop(ReplyEnd::TimedOut); });
        checkDeclaredLength();
        take();
        startDeadline(timer, deadline);
        co_await qCoro(reply).waitForFinished();
    }
    checkDeclaredLength();
    take();
    out.end = cut;
    if (cut != ReplyEnd::Finished)
        out.body.clear();
    co_return out;
}

} // namespace tandivo

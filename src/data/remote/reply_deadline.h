#pragma once

// Waiting for a network reply with a total deadline, and reading its body
// under a size cap.
//
// QCoro's waitForFinished(timeout) must not be used: its "finished" slot is a
// queued call, so when the reply finishes in the same turn as the deadline
// the call already in the queue still runs after the timed-out coroutine has
// freed its awaiter (a crash seen under load). Here the deadline aborts the
// reply instead, and the coroutine only ever resumes on "finished". The
// deadline is a precise timer: it never ends a wait early.

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QByteArrayList>

#include <chrono>
#include <functional>

class QNetworkReply;

namespace tandivo {

// How a reply read by receiveWithin ended.
enum class ReplyEnd {
    Finished, // on its own; the body is complete
    TimedOut, // aborted by the deadline (finished with OperationCanceledError)
    TooLarge, // aborted: its declared length, or what came, was above the cap
    Refused,  // a status outside 200..299 whose body reached refusalKeepBytes:
              // aborted once those were in, and only those kept
};

// The most of a refusal's body that is kept (64 KiB): its message is near
// the start, and a refusal may come with an answer of any size.
inline constexpr qint64 refusalKeepBytes = qint64(64) * 1024;

struct ReceivedReply
{
    ReplyEnd end = ReplyEnd::Finished;
    // The whole body when Finished, the first refusalKeepBytes when Refused, else empty.
    QByteArray body;
};

// Reads the body of `reply` as it arrives (so nothing beyond the cap is ever
// held) and waits at most `deadline` for its end. A declared length above
// `maxBytes` aborts it as soon as the headers are in; so does the first byte
// beyond `maxBytes`. A refusal (status outside 200..299) is held to no cap
// but refusalKeepBytes: once it has sent those, it is aborted as Refused.
QCoro::Task<ReceivedReply> receiveWithin(QNetworkReply *reply, std::chrono::milliseconds deadline,
                                         qint64 maxBytes);

// The same, the body left in the pieces it came in (one when it came at
// once): joining megabytes is left to whoever reads them, off this thread.
struct ReceivedPieces
{
    ReplyEnd end = ReplyEnd::Finished;
    QByteArrayList pieces; // as ReceivedReply::body
    qint64 size = 0;       // of all pieces
};
QCoro::Task<ReceivedPieces> receivePiecesWithin(QNetworkReply *reply, std::chrono::milliseconds deadline,
                                                qint64 maxBytes);

// The pieces as one array (the piece itself when there is one).
QByteArray joined(const QByteArrayList &pieces);

// Takes one chunk of a streamed body; the next chunk waits until its task ends.
using BodySink = std::function<QCoro::Task<>(QByteArray chunk)>;

struct StreamedReply
{
    ReplyEnd end = ReplyEnd::Finished;
    // A refusal's body (its first refusalKeepBytes when Refused); for an
    // accepted answer, the whole body when it was under the size asked to
    // keep, else empty.
    QByteArray body;
    bool bodyWhole = false;
};

// Reads `reply` as it arrives: the body of a status 200..299 answer goes to
// `sink` chunk by chunk, never held whole; a refusal is read as by
// receiveWithin, up to refusalKeepBytes. `stallLimit` ends only a wait in which nothing arrives (the
// time the sink takes does not count), so an answer that keeps coming may
// take longer. `maxBytes` caps the body as in receiveWithin. An exception from
// the sink aborts the reply and reaches the caller. A reply deleted during
// the read (its manager went) ends it as TimedOut, untouched.
QCoro::Task<StreamedReply> streamWithin(QNetworkReply *reply, std::chrono::milliseconds stallLimit,
                                        qint64 maxBytes, qint64 keepBytes, BodySink sink);

} // namespace tandivo

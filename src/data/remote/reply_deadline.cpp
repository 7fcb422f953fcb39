#include "data/remote/reply_deadline.h"

#include <QCoro/QCoroNetworkReply>

#include <QNetworkReply>
#include <QTimer>

namespace tandivo {

QCoro::Task<bool> finishedWithin(QNetworkReply *reply, std::chrono::milliseconds deadline)
{
    if (reply->isFinished())
        co_return true;
    bool cut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [reply, &cut] {
        // A reply that finished in this same turn keeps its answer.
        if (!reply->isFinished()) {
            cut = true;
            reply->abort();
        }
    });
    timer.start(deadline);
    co_await qCoro(reply).waitForFinished();
    co_return !cut;
}

} // namespace tandivo

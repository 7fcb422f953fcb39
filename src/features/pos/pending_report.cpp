/*
 * Turns the counts of an upload run into one message. waitingPart() words what was synced or still
 * waits, and pendingReport() adds the refused sales after it, or gives them alone when the first
 * part is empty.
 */
#include "features/pos/pending_report.h"

#include <QCoreApplication>

namespace tandivo::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("tandivo::pos::PendingReport", text);
}

QString plural(qint64 n)
{
    return n == 1 ? QString() : QStringLiteral("s");
}

QString orNoConnection(const std::optional<QString> &error)
{
    return error && !error->isEmpty() ? *error : tr("no connection");
}

QString waitingPart(const PendingOutcome &o)
{
    // What left the queue: 5 before and 2 after reads "3 synced, 2 still waiting". It is negative
    // when more sales wait after than before, hence the tests for less than 1.
    const qint64 synced = o.before - o.after;
    if (o.after != 0 && synced < 1 && o.online)
        return tr("Couldn't sync %1 sale%2: %3")
            .arg(o.after)
            .arg(plural(o.after), orNoConnection(o.lastError));
    if (o.after != 0 && synced < 1)
        return tr("Still offline. %1 sale%2 will upload by themselves when the connection returns.")
            .arg(o.after)
            .arg(plural(o.after));
    if (o.after != 0)
        return tr("%1 synced, %2 still waiting: %3")
            .arg(synced)
            .arg(o.after)
            .arg(orNoConnection(o.lastError));
    // With nothing waiting and nothing synced, refusals leave this part empty, so "Everything is
    // already synced." does not stand beside them.
    if (synced < 1)
        return o.failed > 0 ? QString() : tr("Everything is already synced.");
    return tr("All %1 sale%2 synced.").arg(synced).arg(plural(synced));
}

} // namespace

QString pendingReport(const PendingOutcome &o)
{
    QString text = waitingPart(o);
    if (o.failed > 0) {
        const QString failed = tr("%1 sale%2 refused by the server and not uploaded: %3")
                                   .arg(o.failed)
                                   .arg(plural(o.failed), o.failedReason.value_or(tr("no reason given")));
        text = text.isEmpty() ? failed : text + QLatin1Char(' ') + failed;
    }
    return text;
}

} // namespace tandivo::pos

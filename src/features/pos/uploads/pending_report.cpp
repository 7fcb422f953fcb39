/*
 * Turns the counts of an upload run into one message for the cashier. waitingPart words what
 * happened to the waiting sales, and pendingReport appends the refused ones or, when nothing else
 * needs saying, gives them alone.
 */
#include "features/pos/uploads/pending_report.h"

#include <QCoreApplication>

namespace tandivo::pos {

namespace {

QString reportText(const char *text)
{
    return QCoreApplication::translate("tandivo::pos::PendingReport", text);
}

QString salesSuffix(qint64 n)
{
    return n == 1 ? QString() : QStringLiteral("s");
}

QString orNoConnection(const std::optional<QString> &error)
{
    return error && !error->isEmpty() ? *error : reportText("no connection");
}

QString waitingPart(const PendingOutcome &o)
{
    // The drop in the waiting count. It goes below zero when more sales wait afterwards than
    // before, hence the tests for less than 1.
    const qint64 synced = o.before - o.after;
    if (o.after != 0 && synced < 1 && o.online)
        return reportText("Couldn't sync %1 sale%2: %3")
            .arg(o.after)
            .arg(salesSuffix(o.after), orNoConnection(o.lastError));
    if (o.after != 0 && synced < 1)
        return reportText("Still offline. %1 sale%2 will upload by themselves when the connection returns.")
            .arg(o.after)
            .arg(salesSuffix(o.after));
    // With 5 before and 2 after, this reads "3 synced, 2 still waiting" and the reason.
    if (o.after != 0)
        return reportText("%1 synced, %2 still waiting: %3")
            .arg(synced)
            .arg(o.after)
            .arg(orNoConnection(o.lastError));
    // Empty when sales were refused, so the message does not claim that everything is synced.
    if (synced < 1)
        return o.failed > 0 ? QString() : reportText("Everything is already synced.");
    return reportText("All %1 sale%2 synced.").arg(synced).arg(salesSuffix(synced));
}

} // namespace

QString pendingReport(const PendingOutcome &o)
{
    QString text = waitingPart(o);
    if (o.failed > 0) {
        const QString failed =
            reportText("%1 sale%2 refused by the server and not uploaded: %3")
                .arg(o.failed)
                .arg(salesSuffix(o.failed), o.failedReason.value_or(reportText("no reason given")));
        text = text.isEmpty() ? failed : text + QLatin1Char(' ') + failed;
    }
    return text;
}

} // namespace tandivo::pos

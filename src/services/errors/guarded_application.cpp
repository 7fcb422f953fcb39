/*
 * Wraps Qt's event delivery in a catch-all, so that an exception from a handler becomes a text and
 * a module name for handleFrameworkError, and the event counts as not handled.
 */
#include "services/errors/guarded_application.h"

#include "core/async.h"
#include "services/errors/framework_errors.h"

#include <QThread>
#include <QWindow>

namespace tandivo {

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

QString GuardedApplication::moduleOf(const QObject *receiver)
{
    if (receiver && receiver->isWidgetType())
        return QStringLiteral("QtWidgets");
    // Runs for every event, so only flag reads: the one QGuiApplication is the
    // application itself.
    if (receiver && (receiver->isWindowType() || receiver == QCoreApplication::instance()))
        return QStringLiteral("QtGui");
    return QStringLiteral("QtCore");
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // Taken before delivery, since a handler may delete the receiver; the catch path must not
    // touch it afterwards.
    const QString where = moduleOf(receiver);
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        message = describeException(std::current_exception());
    }
    // The queued call copies both texts because this stack frame is gone when it runs.
    if (QThread::currentThread() == thread())
        handleFrameworkError(message, where);
    else
        QMetaObject::invokeMethod(
            this, [message, where] { handleFrameworkError(message, where); }, Qt::QueuedConnection);
    return false;
}

} // namespace tandivo

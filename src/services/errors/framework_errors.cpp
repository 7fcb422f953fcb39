/*
 * Keeps one process-wide handler slot and passes errors to whatever it holds; a caller that
 * replaces the handler gets the old one back, to chain or restore.
 */
#include "services/errors/framework_errors.h"

#include <QDebug>

namespace tandivo {

namespace {
FrameworkErrorHandler &handlerSlot()
{
    // Created on first use, so logging is in place before anyone installs a handler.
    static FrameworkErrorHandler handler = logFrameworkError;
    return handler;
}
} // namespace

void logFrameworkError(const QString &message, const QString &where)
{
    qCritical().noquote()
        << QStringLiteral("Unhandled error in an event handler (%1): %2").arg(where, message);
}

FrameworkErrorHandler setFrameworkErrorHandler(FrameworkErrorHandler handler)
{
    FrameworkErrorHandler old = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return old;
}

void handleFrameworkError(const QString &message, const QString &where)
{
    // A copy: the handler may replace itself while it runs.
    const FrameworkErrorHandler handler = handlerSlot();
    if (handler)
        handler(message, where);
}

} // namespace tandivo

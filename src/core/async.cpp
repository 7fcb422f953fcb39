/*
 * Keeps one error handler for the whole process and sends it the text of errors that escape
 * detached tasks. runDetached() catches the exception and calls reportUncaughtError(), which logs
 * the text even when no handler is set.
 */
#include "core/async.h"

#include <QDebug>

namespace tandivo {

namespace {
AsyncErrorHandler &handlerSlot()
{
    static AsyncErrorHandler handler;
    return handler;
}
} // namespace

AsyncErrorHandler setAsyncErrorHandler(AsyncErrorHandler handler)
{
    AsyncErrorHandler old = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return old;
}

QString describeException(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
    }
    // Reached for a null pointer and for thrown values that are not a std::exception.
    return QStringLiteral("Unknown error");
}

void reportUncaughtError(std::exception_ptr e)
{
    const QString message = describeException(e);
    qWarning().noquote() << "Unhandled asynchronous error:" << message;
    if (handlerSlot())
        handlerSlot()(message);
}

} // namespace tandivo

#pragma once

// Runs a test's observer on the main thread, also when a double calls it from
// a device thread: the double waits while the main thread looks at widgets.

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <functional>

namespace tandivo::test {

inline void onMainThread(const std::function<void()> &f)
{
    if (!f)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        f();
    else
        QMetaObject::invokeMethod(app, f, Qt::BlockingQueuedConnection);
}

} // namespace tandivo::test

#pragma once

// A print spooler that hands every call on to another and notes, per call,
// the deadline it was given and whether it ran on the interface thread: a
// print operation is bounded by one limit, shared by all its calls, and
// never waited for on the interface thread, however loaded the machine.
//
//     test::SpoolerWatch watch(cupsSpooler);
//     test::DeviceRig rig({.spooler = &watch, ...});
//     ...
//     QCOMPARE(watch.deadlines().size(), 1);     // one limit for the whole receipt
//     QVERIFY(!watch.calledOnInterfaceThread());

#include "platform/printing/printer_spooler.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <set>

namespace tandivo::test {

class SpoolerWatch final : public platform::PrinterSpooler
{
public:
    explicit SpoolerWatch(platform::PrinterSpooler &inner) : m_inner(inner) {}

    QList<platform::PrinterInfo> printers(QDeadlineTimer deadline) override
    {
        note(deadline);
        return m_inner.printers(deadline);
    }
    std::optional<platform::PrinterInfo> defaultPrinter(QDeadlineTimer deadline) override
    {
        note(deadline);
        return m_inner.defaultPrinter(deadline);
    }
    platform::SpoolResult printRaw(const QString &printer, const QByteArray &bytes,
                                   QDeadlineTimer deadline) override
    {
        note(deadline);
        return m_inner.printRaw(printer, bytes, deadline);
    }

    // The distinct deadlines the calls were given (nanoseconds of the steady clock).
    std::set<qint64> deadlines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_deadlines;
    }
    int calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    bool calledOnInterfaceThread() const
    {
        QMutexLocker lock(&m_mutex);
        return m_onInterfaceThread;
    }

private:
    void note(const QDeadlineTimer &deadline)
    {
        QMutexLocker lock(&m_mutex);
        ++m_calls;
        m_deadlines.insert(deadline.deadlineNSecs());
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            m_onInterfaceThread = true;
    }

    platform::PrinterSpooler &m_inner;
    mutable QMutex m_mutex;
    std::set<qint64> m_deadlines;
    int m_calls = 0;
    bool m_onInterfaceThread = false;
};

} // namespace tandivo::test

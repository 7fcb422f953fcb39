#pragma once

// A spooler double for rule tests: a set list of printers, scripted answers,
// and a record of every job and of the thread each call came on.

#include "on_main_thread.h"
#include "platform/printing/printer_spooler.h"
#include "services/devices/hardware_profile.h"

#include <QStringList>
#include <QThread>

#include <functional>
#include <utility>

namespace tandivo::test {

class FakeSpooler final : public platform::PrinterSpooler
{
public:
    struct Job
    {
        QString printer;
        QByteArray bytes;
    };

    QList<platform::PrinterInfo> list;
    std::optional<platform::PrinterInfo> defaultOne;
    bool unreachable = false;
    // Answers of successive printRaw calls; true once they run out.
    QList<bool> answers;
    // Printers that are stopped or refuse jobs: their jobs are not taken.
    QStringList notAccepting;
    QList<Job> jobs;
    int listings = 0;
    // The thread of every call, in order.
    QList<QThread *> threads;
    // Called on the main thread inside each printRaw, while the job is being sent.
    std::function<void()> whilePrinting;

    void setPrinters(const QStringList &names);
    // Queues given as (description, queue id), named as the spooler names them.
    void setQueues(const QList<std::pair<QString, QString>> &queues);
    void setDefault(const QString &name);

    QList<platform::PrinterInfo> printers(QDeadlineTimer) override;
    std::optional<platform::PrinterInfo> defaultPrinter(QDeadlineTimer) override;
    platform::SpoolResult printRaw(const QString &printer, const QByteArray &bytes, QDeadlineTimer) override;
};

// A loaded-looking profile: the defaults with a device id and the given changes.
devices::HardwareProfile profileWith(devices::HardwareProfile::Changes c);

} // namespace tandivo::test

#pragma once

// A spooler double for rule tests: a set list of printers, scripted answers,
// and a record of every job.

#include "platform/printing/printer_spooler.h"
#include "services/devices/hardware_profile.h"

#include <QStringList>

#include <functional>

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
    QList<Job> jobs;
    int listings = 0;
    // Called inside each printRaw, while the job is being sent.
    std::function<void()> whilePrinting;

    void setPrinters(const QStringList &names)
    {
        list.clear();
        for (const QString &n : names)
            list.push_back({n, n});
    }
    void setDefault(const QString &name)
    {
        if (name.isEmpty())
            defaultOne.reset();
        else
            defaultOne = platform::PrinterInfo{name, name};
    }

    QList<platform::PrinterInfo> printers() override
    {
        ++listings;
        if (unreachable)
            throw platform::SpoolerError("spooler down");
        return list;
    }
    std::optional<platform::PrinterInfo> defaultPrinter() override
    {
        return unreachable ? std::nullopt : defaultOne;
    }
    bool printRaw(const QString &printer, const QByteArray &bytes) override
    {
        jobs.push_back({printer, bytes});
        if (whilePrinting)
            whilePrinting();
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};

// A loaded-looking profile: the defaults with a device id and the given changes.
inline hardware::HardwareProfile profileWith(hardware::HardwareProfile::Changes c)
{
    hardware::HardwareProfile p = hardware::HardwareProfile::defaults().copyWith(c);
    p.deviceId = QStringLiteral("0123456789abcdef");
    return p;
}

// Makes a spooler the current one for a scope.
using CurrentSpooler = platform::ScopedCurrent<platform::PrinterSpooler>;

} // namespace tandivo::test

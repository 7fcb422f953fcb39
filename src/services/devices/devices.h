#pragma once

// This till's devices, as one object the scope hands out: the device profile,
// the print service, the serial ports and the URL launcher. Calls that block
// (the print service, serial ports) run on threads of their own, each in the
// order they were made, and the interface awaits them:
//
//     QCoro::Task<bool> taken = devices.print<bool>([bytes](Spooling &s) {
//         return s.spooler.printRaw(QStringLiteral("Kitchen"), bytes, s.deadline) == SpoolResult::Taken;
//     });
//     if (co_await std::move(taken)) ...
//
// Make the task first and then await it: g++ 12 destroys a lambda's captures
// twice when the lambda is made inside the co_await expression.

#include "services/devices/hardware_profile.h"

#include "core/job_thread.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tandivo::platform {
class PrinterSpooler;
class SerialWriter;
class UrlLauncher;
} // namespace tandivo::platform

namespace tandivo::devices {

class HardwareProfileStore;

// What a job on the print service's thread works with.
struct Spooling
{
    platform::PrinterSpooler &spooler;
    // The automatic receipt printer once found; kept between jobs and touched
    // only on this thread, so jobs see it in the order they were made.
    std::optional<QString> &autoPick;
    // When the operation the job belongs to gives up: one print limit after it
    // was asked for, time spent waiting behind other jobs included.
    QDeadlineTimer deadline;
};

struct DeviceOptions
{
    // How long one printing operation may take in all, waiting included:
    // a whole receipt with every copy, a drawer pulse, a printer list.
    std::chrono::milliseconds printLimit{3000};
};

class Devices
{
public:
    using Options = DeviceOptions;

    // Keeps references to its parts, which must outlive it.
    Devices(HardwareProfileStore &profiles, platform::PrinterSpooler &spooler, platform::SerialWriter &serial,
            platform::UrlLauncher &launcher, Options options = {});
    // Waits for the jobs already posted.
    ~Devices();
    Devices(const Devices &) = delete;
    Devices &operator=(const Devices &) = delete;

    // This machine's own print service (CUPS), serial ports and URL launcher,
    // owned by the Devices made with them.
    static std::unique_ptr<Devices> forThisMachine(HardwareProfileStore &profiles, Options options = {});

    HardwareProfileStore &profiles() const { return m_profiles; }
    // The loaded profile, or the defaults before the store has loaded.
    HardwareProfile profile() const;

    platform::UrlLauncher &urlLauncher() const { return m_launcher; }

    // The machine's serial ports (listing them opens none); empty when they
    // cannot be listed.
    QStringList serialPorts() const;

    // Runs `job` on the print service's thread after the jobs posted before it.
    template <typename T> QCoro::Task<T> print(std::function<T(Spooling &)> job)
    {
        const QDeadlineTimer deadline(m_options.printLimit, Qt::PreciseTimer);
        QFuture<T> done = m_printThread->run<T>([this, deadline, job = std::move(job)] {
            Spooling s{m_spooler, m_autoPick, deadline};
            return job(s);
        });
        co_return co_await done;
    }

    // Runs `job` on the serial ports' thread after the writes posted before it.
    template <typename T> QCoro::Task<T> serial(std::function<T(platform::SerialWriter &)> job)
    {
        QFuture<T> done = m_serialThread->run<T>([this, job = std::move(job)] { return job(m_serial); });
        co_return co_await done;
    }

private:
    struct MachineParts;

    HardwareProfileStore &m_profiles;
    platform::PrinterSpooler &m_spooler;
    platform::SerialWriter &m_serial;
    platform::UrlLauncher &m_launcher;
    Options m_options;
    std::optional<QString> m_autoPick; // the print thread's
    std::unique_ptr<MachineParts> m_ownParts;
    // Last, so that they stop before anything their jobs use goes.
    std::unique_ptr<JobThread> m_printThread;
    std::unique_ptr<JobThread> m_serialThread;
};

} // namespace tandivo::devices

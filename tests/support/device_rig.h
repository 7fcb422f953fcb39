#pragma once

// This till's devices for a test: a profile store in memory, the spooler and
// serial writer doubles (or real ones given instead) and a URL recorder.
//
//     test::DeviceRig rig;
//     rig.setProfile(test::profileWith({.receiptCopies = 2}));
//     wait(documents::printReceiptText(rig.devices, text));

#include "fake_serial_writer.h"
#include "fake_spooler.h"
#include "memory_preferences.h"
#include "platform/url_launcher.h"
#include "services/devices/devices.h"
#include "services/devices/hardware_profile_store.h"
#include "task_wait.h"

namespace tandivo::test {

// Real parts to use in place of the doubles.
struct RigParts
{
    platform::PrinterSpooler *spooler = nullptr;
    platform::SerialWriter *serial = nullptr;
    devices::DeviceOptions options;
};

struct DeviceRig
{
    MemoryPreferences prefs;
    devices::HardwareProfileStore store{prefs};
    FakeSpooler spooler;
    FakeSerialWriter serial;
    platform::RecordingUrlLauncher launcher;
    devices::Devices devices;

    // Starts with no profile, as before the store has loaded.
    explicit DeviceRig(RigParts parts = {});
    ~DeviceRig();

    void setProfile(const devices::HardwareProfile &profile);

    // Runs `job` on the print service's thread and waits for it.
    template <typename T> T onPrintThread(std::function<T(devices::Spooling &)> job)
    {
        return wait(devices.print<T>(std::move(job)));
    }

    // Waits until the jobs posted so far on both device threads have run and
    // their awaiting code on the main thread has gone on.
    void settle();
};

} // namespace tandivo::test

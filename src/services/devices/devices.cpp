/*
 * Ties the till's device parts together and gives printing and serial writing a job thread each.
 * The parts are either passed in and only referred to, or built by forThisMachine and owned by the
 * object. The profile and the port list are read directly on the caller's thread.
 */
#include "services/devices/devices.h"

#include "platform/printing/cups_spooler.h"
#include "platform/serial/qt_serial_writer.h"
#include "platform/url_launcher.h"
#include "services/devices/hardware_profile_store.h"

namespace tandivo::devices {

struct Devices::MachineParts
{
    platform::CupsSpooler spooler;
    platform::QtSerialWriter serial;
    platform::DesktopUrlLauncher launcher;
};

Devices::Devices(HardwareProfileStore &profiles, platform::PrinterSpooler &spooler,
                 platform::SerialWriter &serial, platform::UrlLauncher &launcher, Options options)
    : m_profiles(profiles), m_spooler(spooler), m_serial(serial), m_launcher(launcher), m_options(options),
      m_printThread(std::make_unique<JobThread>(QStringLiteral("tandivo-print"))),
      m_serialThread(std::make_unique<JobThread>(QStringLiteral("tandivo-serial")))
{}

Devices::~Devices()
{
    m_serialThread.reset();
    m_printThread.reset();
}

std::unique_ptr<Devices> Devices::forThisMachine(HardwareProfileStore &profiles, Options options)
{
    // On the heap, so the references Devices takes stay valid when ownership moves into it below.
    auto parts = std::make_unique<MachineParts>();
    auto devices =
        std::make_unique<Devices>(profiles, parts->spooler, parts->serial, parts->launcher, options);
    devices->m_ownParts = std::move(parts);
    return devices;
}

HardwareProfile Devices::profile() const
{
    return m_profiles.profile().value_or(HardwareProfile::defaults());
}

QStringList Devices::serialPorts() const
{
    try {
        return m_serial.ports();
    } catch (...) {
        // A caller can't tell a failed listing from a machine without ports.
        return {};
    }
}

} // namespace tandivo::devices

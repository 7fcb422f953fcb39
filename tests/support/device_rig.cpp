/*
 * Builds the device services over the doubles or the given real parts and drains both device
 * threads at the end.
 */
#include "device_rig.h"

namespace tandivo::test {

DeviceRig::DeviceRig(RigParts parts)
    : devices(store, parts.spooler ? *parts.spooler : spooler, parts.serial ? *parts.serial : serial,
              launcher, parts.options)
{}

DeviceRig::~DeviceRig()
{
    // Queued jobs may still use members that die after this body.
    settle();
}

void DeviceRig::setProfile(const devices::HardwareProfile &profile)
{
    wait(store.save(profile));
}

void DeviceRig::settle()
{
    wait(devices.print<bool>([](devices::Spooling &) { return true; }));
    wait(devices.serial<bool>([](platform::SerialWriter &) { return true; }));
}

} // namespace tandivo::test

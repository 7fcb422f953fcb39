/*
 * Turns sale lines into bytes for the customer display and writes them to a serial port. Regular
 * output takes the command set from the current profile and passes through one gate, send(), which
 * drops it unless the display is on and has a port. The test skips that gate and works with the
 * values it is handed. Both ways end in the same write, on the calling thread.
 */
#include "features/hardware/pole_display.h"

#include "features/hardware/pole_protocol.h"
#include "features/hardware/pole_text.h"
#include "features/hardware/serial_port.h"
#include "services/devices/hardware_profile_store.h"

namespace tandivo::hardware {

namespace {

PoleProtocol currentProtocol()
{
    // With no profile loaded the name is empty, and poleProtocolFromName() decides what that
    // means.
    const std::optional<HardwareProfile> &profile = HardwareProfileStore::current();
    return poleProtocolFromName(profile ? profile->poleProtocol : QString());
}

} // namespace

QCoro::Task<bool> sendToPoleDisplay(QByteArray bytes, int baud, QString port)
{
    // The write trims the port, refuses an empty one and never throws.
    co_return writeToSerialPort(port, bytes, baud);
}

bool PoleDisplay::active()
{
    const std::optional<HardwareProfile> &profile = HardwareProfileStore::current();
    return profile && profile->poleEnabled && !profile->polePort.isEmpty();
}

QCoro::Task<> PoleDisplay::showLine(QString amount, QString name, QString total)
{
    co_await send(poleBytes(currentProtocol(), nameAndAmount(name, amount),
                            nameAndAmount(QStringLiteral("TOTAL"), total)));
}

QCoro::Task<> PoleDisplay::clear()
{
    co_await send(poleClear(currentProtocol()));
}

QCoro::Task<bool> PoleDisplay::test(int baud, QString port, QString protocol)
{
    const QByteArray bytes = poleBytes(poleProtocolFromName(protocol),
                                       nameAndAmount(QStringLiteral("Tandivo"), QStringLiteral("OK")),
                                       QStringLiteral("Display connected"));
    co_return co_await sendToPoleDisplay(bytes, baud, port);
}

QCoro::Task<> PoleDisplay::send(QByteArray bytes)
{
    if (!active())
        co_return;
    // A copy, so the coroutine keeps its own values instead of a reference into the store. The
    // dereference relies on the active() check just above.
    const HardwareProfile profile = *HardwareProfileStore::current();
    co_await sendToPoleDisplay(bytes, profile.poleBaud, profile.polePort);
}

} // namespace tandivo::hardware

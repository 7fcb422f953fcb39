/*
 * Turns sale lines into messages for the customer display and sends them over the serial port.
 * showLine() and clear() build their bytes for the profile's command set and pass through send(),
 * which drops them when the display is not active. test() goes straight to sendToPoleDisplay()
 * with the values it was given.
 */
#include "services/devices/pole_display.h"

#include "services/devices/devices.h"
#include "services/devices/pole_protocol.h"
#include "services/devices/pole_text.h"
#include "services/devices/serial_port.h"

namespace tandivo::devices {

QCoro::Task<bool> sendToPoleDisplay(Devices &devices, QByteArray bytes, int baud, QString port)
{
    // The write trims the port, refuses an empty one and never throws.
    try {
        // The values are captured by copy because the lambda runs on another thread.
        QCoro::Task<bool> written = devices.serial<bool>([bytes, baud, port](platform::SerialWriter &writer) {
            return writeToSerialPort(writer, port, bytes, baud);
        });
        // Awaited inside the try, so an exception from the serial job is rethrown here and becomes
        // false; returning the task unawaited would let it escape.
        co_return co_await std::move(written);
    } catch (...) {
        co_return false;
    }
}

bool PoleDisplay::active(const Devices &devices)
{
    // The port is not trimmed here: one made of spaces counts as active and is refused later by
    // the write.
    const HardwareProfile profile = devices.profile();
    return profile.poleEnabled && !profile.polePort.isEmpty();
}

QCoro::Task<> PoleDisplay::showLine(Devices &devices, QString amount, QString name, QString total)
{
    const PoleProtocol protocol = poleProtocolFromName(devices.profile().poleProtocol);
    co_await send(devices, poleBytes(protocol, nameAndAmount(name, amount),
                                     nameAndAmount(QStringLiteral("TOTAL"), total)));
}

QCoro::Task<> PoleDisplay::clear(Devices &devices)
{
    co_await send(devices, poleClear(poleProtocolFromName(devices.profile().poleProtocol)));
}

QCoro::Task<bool> PoleDisplay::test(Devices &devices, int baud, QString port, QString protocol)
{
    // The first line comes out as "Tandivo", 11 spaces and "OK", 20 characters in all; poleBytes()
    // pads the second.
    const QByteArray bytes = poleBytes(poleProtocolFromName(protocol),
                                       nameAndAmount(QStringLiteral("Tandivo"), QStringLiteral("OK")),
                                       QStringLiteral("Display connected"));
    co_return co_await sendToPoleDisplay(devices, bytes, baud, port);
}

QCoro::Task<> PoleDisplay::send(Devices &devices, QByteArray bytes)
{
    if (!active(devices))
        co_return;
    // The result of the write is dropped on purpose, as a sale must not depend on the display.
    const HardwareProfile profile = devices.profile();
    co_await sendToPoleDisplay(devices, bytes, profile.poleBaud, profile.polePort);
}

} // namespace tandivo::devices

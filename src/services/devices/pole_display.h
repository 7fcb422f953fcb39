#pragma once

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QString>

namespace tandivo::devices {

class Devices;

// Writes the bytes to the trimmed port on the serial ports' thread. False for
// an empty port, a failed write, or anything thrown; never throws.
QCoro::Task<bool> sendToPoleDisplay(Devices &devices, QByteArray bytes, int baud, QString port);

// The customer pole display of this till, driven from the device profile at
// each call (port, speed, command set, on/off), so a change in the settings
// takes effect at the next line. Writes go out in the order they were asked
// for, off the interface thread. Nothing here throws or reports: a display
// that is off, unplugged or silent simply shows nothing.
class PoleDisplay
{
public:
    // The profile has the display switched on and names a port.
    static bool active(const Devices &devices);

    // Line 1: the item's name with its amount at the right; line 2: "TOTAL" and
    // the total. Sends nothing when not active.
    static QCoro::Task<> showLine(Devices &devices, QString amount, QString name, QString total);

    // Blanks the display. Sends nothing when not active.
    static QCoro::Task<> clear(Devices &devices);

    // The settings screen's test: sends "Tandivo ... OK" / "Display connected"
    // with the given values, whether or not the display is switched on.
    static QCoro::Task<bool> test(Devices &devices, int baud, QString port, QString protocol);

private:
    static QCoro::Task<> send(Devices &devices, QByteArray bytes);
};

} // namespace tandivo::devices

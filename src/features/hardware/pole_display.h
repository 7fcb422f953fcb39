#pragma once

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QString>

namespace tandivo::hardware {

// Writes the bytes to the trimmed port through the serial writer. False for an
// empty port, a failed write, or anything thrown; never throws.
QCoro::Task<bool> sendToPoleDisplay(QByteArray bytes, int baud, QString port);

// The customer pole display of this till, driven from the current device
// profile at each call (port, speed, command set, on/off), so a change in the
// settings takes effect at the next line. Nothing here throws or reports: a
// display that is off, unplugged or silent simply shows nothing.
class PoleDisplay
{
public:
    // The profile has the display switched on and names a port.
    static bool active();

    // Line 1: the item's name with its amount at the right; line 2: "TOTAL" and
    // the total. Sends nothing when not active.
    static QCoro::Task<> showLine(QString amount, QString name, QString total);

    // Blanks the display. Sends nothing when not active.
    static QCoro::Task<> clear();

    // The settings screen's test: sends "Tandivo ... OK" / "Display connected"
    // with the given values, whether or not the display is switched on.
    static QCoro::Task<bool> test(int baud, QString port, QString protocol);

private:
    static QCoro::Task<> send(QByteArray bytes);
};

} // namespace tandivo::hardware

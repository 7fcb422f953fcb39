/*
 * Wraps two lines of text in the control bytes of the chosen command set. Each line is first
 * brought to the display's width and then folded to ASCII, which keeps one byte per character, so
 * the lengths are fixed.
 */
#include "services/devices/pole_protocol.h"

#include "services/devices/pole_text.h"

namespace tandivo::devices {

namespace {

// Pads or cuts a line to the display's width, keeping its spacing: the lines
// come from nameAndAmount(), whose padding puts the amount at the right.
QString toWidth(const QString &line)
{
    // The last argument also cuts longer lines; without it a line of 25 characters would stay at
    // 25 and upset the layout.
    return line.leftJustified(kPoleWidth, QLatin1Char(' '), true);
}

} // namespace

// The comparison is exact and case-sensitive, so "Plain" gives cd5220.
PoleProtocol poleProtocolFromName(const QString &name)
{
    if (name == QLatin1String("escposDisplay"))
        return PoleProtocol::escposDisplay;
    if (name == QLatin1String("plain"))
        return PoleProtocol::plain;
    return PoleProtocol::cd5220;
}

QByteArray poleBytes(PoleProtocol protocol, const QString &line1, const QString &line2)
{
    const QString fitted2 = toWidth(line2);
    const QByteArray l1 = foldToAscii(toWidth(line1));
    const QByteArray l2 = foldToAscii(fitted2);
    switch (protocol) {
    case PoleProtocol::escposDisplay:
        return QByteArray("\x1B\x40", 2) + l1 + '\n' + l2;
    case PoleProtocol::plain: {
        QByteArray out("\f", 1);
        out += l1;
        // Blankness is judged before folding: a second line of only non-ASCII letters is still
        // sent, as 20 spaces.
        if (!fitted2.trimmed().isEmpty()) {
            out += "\r\n";
            out += l2;
        }
        return out;
    }
    // Leaves the switch for the return below, so a value outside the enumerators also gets the
    // cd5220 bytes.
    case PoleProtocol::cd5220:
        break;
    }
    return QByteArray("\x1B\x51\x41", 3) + l1 + '\r' + QByteArray("\x1B\x51\x42", 3) + l2 + '\r';
}

QByteArray poleClear(PoleProtocol protocol)
{
    switch (protocol) {
    case PoleProtocol::escposDisplay:
        return QByteArray("\x1B\x40", 2);
    case PoleProtocol::plain:
        return QByteArray("\f", 1);
    case PoleProtocol::cd5220:
        break;
    }
    return QByteArray("\x1B\x40\x0C", 3);
}

} // namespace tandivo::devices

#pragma once

// The pole display's command sets and the bytes of each.

#include <QByteArray>
#include <QString>

namespace tandivo::devices {

enum class PoleProtocol {
    cd5220,        // two-line VFD displays (the default)
    escposDisplay, // ESC/POS customer display commands
    plain,         // plain text after a form feed (LED price displays and the rest)
};

// The profile's text: "escposDisplay" and "plain" name theirs; anything else is cd5220.
PoleProtocol poleProtocolFromName(const QString &name);

// A two-line message; each line is padded or cut to 20 characters, keeping its
// spacing, and folded to ASCII.
//   cd5220:        ESC Q A, line 1, CR, ESC Q B, line 2, CR   (48 bytes)
//   escposDisplay: ESC @, line 1, LF, line 2                  (43 bytes)
//   plain:         FF, line 1, and CR LF line 2 unless line 2 is blank (43 or 21 bytes)
QByteArray poleBytes(PoleProtocol protocol, const QString &line1, const QString &line2);

// The bytes that blank the display: ESC @ FF, ESC @, or FF.
QByteArray poleClear(PoleProtocol protocol);

} // namespace tandivo::devices

#pragma once

// Text for the customer pole display: two lines of 20 characters.

#include <QByteArray>
#include <QString>

namespace tandivo::devices {

inline constexpr int kPoleWidth = 20;

// Runs of white space become one space and the ends are trimmed; the result is
// then padded with spaces or cut to exactly `width` characters.
QString fitToWidth(const QString &text, int width = kPoleWidth);

// One 20-character line: the trimmed amount at the right, the name fitted into
// what is left, one space between. An amount shorter than 20 characters always
// shows whole; a longer one shows its first 20 characters and no name.
QString nameAndAmount(const QString &name, const QString &amount);

// One byte per UTF-16 unit: printable ASCII as is, everything else a space, so
// a fitted line stays 20 bytes.
QByteArray foldToAscii(const QString &line);

} // namespace tandivo::devices

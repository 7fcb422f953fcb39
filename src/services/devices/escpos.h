#pragma once

// The ESC/POS bytes sent raw to the receipt printer.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tandivo::devices {

// A receipt job: ESC @ (initialise), the text one byte per character in
// Latin-1, three line feeds, then GS V 66 0 (feed to the cutter, partial cut).
// None when the text holds a character outside Latin-1: the printer could not
// print it. Control characters other than the line feed would reach the printer
// as commands, so each becomes a space.
std::optional<QByteArray> receiptJob(const QString &text);

// ESC p m 25 250: a 50 ms pulse on the drawer pin; pin 5 uses connector 1,
// any other pin connector 0 (pin 2).
QByteArray drawerPulse(int pin);

} // namespace tandivo::devices

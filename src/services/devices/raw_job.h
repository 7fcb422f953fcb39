#pragma once

#include <QByteArray>
#include <QString>

namespace tandivo::devices {

struct Spooling;

// On the print service's thread: one raw spooler job ("POS Receipt", data
// type RAW) holding exactly `bytes` for the named printer, given up at the
// job's deadline; true only when the spooler took every byte.
bool printRawBytes(Spooling &s, const QString &printer, const QByteArray &bytes);

} // namespace tandivo::devices

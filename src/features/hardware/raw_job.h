#pragma once

#include <QByteArray>
#include <QString>

namespace tandivo::hardware {

// One raw spooler job ("POS Receipt", data type RAW) holding exactly `bytes`
// for the named printer; true only when the spooler took every byte. Blocks
// for as long as the spooler takes to accept the job, not to print it.
bool printRawBytes(const QString &printer, const QByteArray &bytes);

} // namespace tandivo::hardware

/*
 * Hands ready-made bytes to the spooler and reduces the answer to a bool: any result but Taken is
 * false.
 */
#include "services/devices/raw_job.h"

#include "platform/printing/printer_spooler.h"
#include "services/devices/devices.h"

namespace tandivo::devices {

bool printRawBytes(Spooling &s, const QString &printer, const QByteArray &bytes)
{
    return s.spooler.printRaw(printer, bytes, s.deadline) == platform::SpoolResult::Taken;
}

} // namespace tandivo::devices

/*
 * Hands ready-made printer bytes to the current spooler unchanged and returns its answer.
 */
#include "features/hardware/raw_job.h"

#include "platform/printing/printer_spooler.h"

namespace tandivo::hardware {

bool printRawBytes(const QString &printer, const QByteArray &bytes)
{
    return platform::PrinterSpooler::current().printRaw(printer, bytes);
}

} // namespace tandivo::hardware

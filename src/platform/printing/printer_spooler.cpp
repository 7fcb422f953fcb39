/*
 * Supplies the CUPS spooler as the system's own, one instance built on first use and shared
 * afterwards.
 */
#include "platform/printing/printer_spooler.h"

#include "platform/printing/cups_spooler.h"

namespace tandivo::platform {

template <> PrinterSpooler &Swappable<PrinterSpooler>::system()
{
    static CupsSpooler spooler;
    return spooler;
}

} // namespace tandivo::platform

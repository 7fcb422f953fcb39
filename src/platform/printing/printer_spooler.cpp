#include "platform/printing/printer_spooler.h"

#include "platform/printing/cups_spooler.h"

namespace tandivo::platform {

namespace {

PrinterSpooler *s_override = nullptr;

} // namespace

PrinterSpooler &PrinterSpooler::current()
{
    if (s_override)
        return *s_override;
    static CupsSpooler system;
    return system;
}

void PrinterSpooler::setCurrent(PrinterSpooler *spooler)
{
    s_override = spooler;
}

} // namespace tandivo::platform

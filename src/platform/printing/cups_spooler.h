#pragma once

#include "platform/printing/printer_spooler.h"

namespace tandivo::platform {

// The CUPS scheduler, over IPP with libcups. Each call opens its own connection
// with a time-out on connecting and on every answer, so a scheduler that hangs
// cannot hold the caller for long. Only the scheduler's own queues are listed:
// printers that only network discovery would find are not looked for.
class CupsSpooler final : public PrinterSpooler
{
public:
    struct Options
    {
        // The scheduler: a socket path, or a host with an optional ":port".
        // Empty takes CUPS's own choice (CUPS_SERVER, client.conf, the local one).
        QString server;
        // Limit on connecting and on each answer, in milliseconds.
        int timeoutMs = 3000;
    };

    CupsSpooler();
    explicit CupsSpooler(Options options);

    QList<PrinterInfo> printers() override;
    std::optional<PrinterInfo> defaultPrinter() override;
    bool printRaw(const QString &printer, const QByteArray &bytes) override;

private:
    Options m_options;
};

} // namespace tandivo::platform

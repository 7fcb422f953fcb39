#pragma once

#include "platform/printing/printer_spooler.h"

namespace tandivo::platform {

// The CUPS scheduler, over IPP with libcups. Each call opens its own connection
// and gives up at the caller's deadline, on connecting and while waiting for
// any answer, so a scheduler that hangs cannot hold the caller past it. (CUPS
// itself waits up to one second for the scheduler to take a request before it
// waits for the answer: a deadline shorter than that can be overrun.) Only the
// scheduler's own queues are listed: printers that only network discovery
// would find are not looked for.
//
// libcups keeps its settings per thread: call it from one thread.
class CupsSpooler final : public PrinterSpooler
{
public:
    struct Options
    {
        // The scheduler: a socket path, or a host with an optional ":port".
        // Empty takes CUPS's own choice (CUPS_SERVER, client.conf, the local one).
        QString server;
    };

    CupsSpooler();
    explicit CupsSpooler(Options options);

    QList<PrinterInfo> printers(QDeadlineTimer deadline) override;
    std::optional<PrinterInfo> defaultPrinter(QDeadlineTimer deadline) override;
    SpoolResult printRaw(const QString &printer, const QByteArray &bytes, QDeadlineTimer deadline) override;

private:
    Options m_options;
};

} // namespace tandivo::platform

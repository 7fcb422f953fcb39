#pragma once

#include "platform/printing/printer_info.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tandivo::platform {

// The spooler could not be asked (not running, not answering in time, refused).
class SpoolerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The document name of every raw job.
inline constexpr char kRawDocumentName[] = "POS Receipt";

// What became of a raw job.
enum class SpoolResult {
    Taken,        // the spooler took the job with every byte
    NotAccepting, // the printer is known but stopped or refusing jobs
    Failed,       // an unknown printer, or any failure on the way
};

// The machine's print spooler, as far as raw receipt printing needs it. Calls
// block the caller until the spooler has answered or the deadline has passed,
// so they belong on a thread of their own, never the interface's.
class PrinterSpooler
{
public:
    virtual ~PrinterSpooler() = default;

    // The printers in the spooler's order, named (namePrinters). Throws
    // SpoolerError when the spooler cannot be asked by the deadline; an empty
    // list means it knows none.
    virtual QList<PrinterInfo> printers(QDeadlineTimer deadline) = 0;

    // The user's default printer, or none (also when the spooler cannot be asked).
    virtual std::optional<PrinterInfo> defaultPrinter(QDeadlineTimer deadline) = 0;

    // One raw job named kRawDocumentName holding exactly `bytes`, for the
    // printer that the stored name `printer` addresses (findPrinter).
    virtual SpoolResult printRaw(const QString &printer, const QByteArray &bytes,
                                 QDeadlineTimer deadline) = 0;
};

} // namespace tandivo::platform

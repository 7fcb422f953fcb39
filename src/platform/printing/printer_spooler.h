#pragma once

#include "platform/swappable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tandivo::platform {

// A printer as the spooler lists it. `name` is what the user sees and chooses
// (and what the receipt-printer rules look at); `queue` is the spooler's own id.
struct PrinterInfo
{
    QString name;
    QString queue;

    bool operator==(const PrinterInfo &) const = default;
};

// The spooler could not be asked (not running, not answering in time, refused).
class SpoolerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The document name of every raw job.
inline constexpr char kRawDocumentName[] = "POS Receipt";

// The machine's print spooler, as far as raw receipt printing needs it. Calls
// block the caller for as long as the spooler takes to answer, within a short
// time-out.
class PrinterSpooler : public Swappable<PrinterSpooler>
{
public:
    virtual ~PrinterSpooler() = default;

    // The printers in the spooler's order. Throws SpoolerError when the spooler
    // cannot be asked; an empty list means it knows none.
    virtual QList<PrinterInfo> printers() = 0;

    // The user's default printer, or none (also when the spooler cannot be asked).
    virtual std::optional<PrinterInfo> defaultPrinter() = 0;

    // One raw job named kRawDocumentName holding exactly `bytes`, for the printer
    // whose name (else whose queue) is `printer`. True only when the spooler took
    // the job with every byte; a printer it does not know, one that is stopped or
    // refusing jobs, or any failure on the way gives false.
    virtual bool printRaw(const QString &printer, const QByteArray &bytes) = 0;
};

// The device routines' spooler: CUPS unless one was set.
template <> PrinterSpooler &Swappable<PrinterSpooler>::system();

} // namespace tandivo::platform

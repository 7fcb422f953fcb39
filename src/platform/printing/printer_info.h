#pragma once

#include <QList>
#include <QString>

namespace tandivo::platform {

// A printer as the spooler lists it. `name` is what the user sees and chooses,
// what the profile stores and what the receipt-printer rules look at; it is
// unique among the listed printers.
struct PrinterInfo
{
    // The description, followed by " (queue)" when another listed printer has
    // the same description.
    QString name;
    // The spooler's own id of the queue.
    QString queue;
    // The spooler's description of the printer, else its queue id: what the
    // list showed, and a profile stored, before two printers could share one.
    QString description;

    bool operator==(const PrinterInfo &) const = default;
};

// Gives each printer its name: its description, and where descriptions repeat,
// the description followed by the queue id in brackets.
void namePrinters(QList<PrinterInfo> &printers);

// The printer a stored name addresses: the one of that name, else the first
// with that description (a name stored before descriptions were told apart),
// else the one with that queue id. Null when none does.
const PrinterInfo *findPrinter(const QList<PrinterInfo> &printers, const QString &stored);

} // namespace tandivo::platform

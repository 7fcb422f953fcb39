/*
 * Builds display names from descriptions that may repeat, and resolves a stored name back to a
 * printer.
 */
#include "platform/printing/printer_info.h"

#include <QHash>

namespace tandivo::platform {

void namePrinters(QList<PrinterInfo> &printers)
{
    QHash<QString, int> uses;
    for (const PrinterInfo &p : printers)
        ++uses[p.description];
    // Counting is complete before this pass: two "Till" printers on queues a and b become "Till
    // (a)" and "Till (b)".
    for (PrinterInfo &p : printers) {
        p.name = uses.value(p.description) > 1
                     ? p.description + QStringLiteral(" (") + p.queue + QLatin1Char(')')
                     : p.description;
    }
}

const PrinterInfo *findPrinter(const QList<PrinterInfo> &printers, const QString &stored)
{
    if (stored.isEmpty())
        return nullptr;
    // Each field is tried over the whole list before the next, so a later printer's name beats an
    // earlier one's description. The result points into the caller's list.
    for (const auto member : {&PrinterInfo::name, &PrinterInfo::description, &PrinterInfo::queue}) {
        for (const PrinterInfo &p : printers) {
            if (p.*member == stored)
                return &p;
        }
    }
    return nullptr;
}

} // namespace tandivo::platform

/*
 * Builds the entries of a printer drop-down and finds the one to select. Both functions rely on
 * "Automatic" being at index 0.
 */
#include "services/devices/printer_choices.h"

#include <QCoreApplication>

#include <algorithm>

namespace tandivo::devices {

QList<PrinterChoice> printerChoices(const QStringList &installed, const std::optional<QString> &saved)
{
    QStringList names = installed;
    if (saved && !saved->isEmpty())
        names.push_back(*saved);
    // unique() removes only neighbouring duplicates, so the sort must come first; a saved printer
    // that is also installed would otherwise appear twice.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());

    QList<PrinterChoice> choices{
        {std::nullopt, QCoreApplication::translate("HardwareSettings", "Automatic")}};
    for (const QString &name : names) {
        const bool found = installed.contains(name);
        // The mark goes into the label alone; the printer field keeps the bare name, which
        // indexOfPrinter() compares.
        choices.push_back({name, found ? name : name + QStringLiteral("  (not found)")});
    }
    return choices;
}

qsizetype indexOfPrinter(const QList<PrinterChoice> &choices, const std::optional<QString> &saved)
{
    if (!saved || saved->isEmpty())
        return 0;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (choices[i].printer == saved)
            return i;
    }
    return 0;
}

} // namespace tandivo::devices

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::devices {

// One entry of a printer drop-down of the device settings.
struct PrinterChoice
{
    // None: the automatic choice.
    std::optional<QString> printer;
    QString label;

    bool operator==(const PrinterChoice &) const = default;
};

// "Automatic" first, then the installed printers and the saved one (when it
// names one), in plain character order; a saved printer that is not installed
// is marked "  (not found)".
QList<PrinterChoice> printerChoices(const QStringList &installed, const std::optional<QString> &saved);

// The entry that shows the saved printer: its own, or "Automatic" for none or an empty name.
qsizetype indexOfPrinter(const QList<PrinterChoice> &choices, const std::optional<QString> &saved);

} // namespace tandivo::devices

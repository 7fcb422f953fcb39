#pragma once

// Which printer prints receipts. Printers are named as the spooler shows them
// to the user (see platform::PrinterInfo::name); that name is what the profile
// stores and what the rules below look at.

#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::hardware {

// The printers in the spooler's order; throws when the spooler cannot be asked.
QStringList listPrinters();
// listPrinters(), or an empty list when that throws (the settings screen's list).
QStringList installedPrinters();
// The user's default printer, or none.
std::optional<QString> defaultPrinterName();

// How much a printer's name suggests a receipt printer: 0 (never chosen) to 3.
int score(const QString &name);
// The earliest printer with the highest score above 0, or none.
std::optional<QString> pickReceiptPrinter();
// A looser test, used only on the default printer.
bool looksLikeReceiptPrinter(const QString &name);

// The printer receipts go to: the profile's choice when it names one, else the
// automatic choice (cached until clearAutoPick() once it found a printer);
// none when there is no receipt printer or the spooler cannot be asked.
std::optional<QString> resolveReceiptPrinter();
// Forgets the cached automatic choice (the settings screen's "look again").
void clearAutoPick();

} // namespace tandivo::hardware

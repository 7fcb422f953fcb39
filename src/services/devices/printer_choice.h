#pragma once

// Which printer prints receipts. Printers are named as the spooler shows them
// to the user (see platform::PrinterInfo::name); that name is what the profile
// stores and what the rules below look at.
//
// The functions that take a Spooling ask the print service and so run on its
// thread (inside Devices::print); the interface awaits those that take Devices.

#include "platform/printing/printer_info.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::devices {

class Devices;
struct HardwareProfile;
struct Spooling;

// The printers' names in the spooler's order; throws when the spooler cannot be asked.
QStringList listPrinters(Spooling &s);
// The printers, or an empty list when the spooler cannot be asked (the settings screen's list).
QList<platform::PrinterInfo> installedPrinters(Spooling &s);
// The user's default printer, or none.
std::optional<QString> defaultPrinterName(Spooling &s);

// How much a printer's name suggests a receipt printer: 0 (never chosen) to 3.
int score(const QString &name);
// The earliest printer with the highest score above 0, or none.
std::optional<QString> pickReceiptPrinter(Spooling &s);
// A looser test, used only on the default printer.
bool looksLikeReceiptPrinter(const QString &name);

// The printer receipts go to: the profile's choice when it names one, else the
// automatic choice (kept once it found a printer, until looked for again);
// none when there is no receipt printer or the spooler cannot be asked.
std::optional<QString> resolveReceiptPrinter(Spooling &s, const HardwareProfile &profile);
// The same, asked from the interface with the current profile.
QCoro::Task<std::optional<QString>> resolveReceiptPrinter(Devices &devices);

// The settings' "look again": forgets the automatic choice and lists the
// installed printers afresh (empty when the spooler cannot be asked).
QCoro::Task<QList<platform::PrinterInfo>> lookForPrinters(Devices &devices);

} // namespace tandivo::devices

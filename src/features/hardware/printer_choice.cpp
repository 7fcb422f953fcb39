/*
 * Decides which installed printer gets the receipts. resolveReceiptPrinter() tries the saved name,
 * then the cached pick, then a fresh search, which ranks the spooler's names by score() before
 * falling back to the default printer. Only a found name stays cached, so a search without a
 * result is repeated at the next call.
 */
#include "features/hardware/printer_choice.h"

#include "platform/printing/printer_spooler.h"
#include "services/devices/hardware_profile_store.h"

#include <initializer_list>

namespace tandivo::hardware {

namespace {

// A name saved in the profile wins over this one without clearing it.
std::optional<QString> s_autoPick;

bool containsAny(const QString &upper, std::initializer_list<const char *> words)
{
    // The search is case-sensitive, so the words must be in upper case like the name.
    for (const char *w : words) {
        if (upper.contains(QLatin1String(w)))
            return true;
    }
    return false;
}

// The scored pick, else a default printer that looks like a receipt printer.
// Throws when the spooler cannot be asked.
std::optional<QString> autoPick()
{
    if (std::optional<QString> best = pickReceiptPrinter())
        return best;
    const std::optional<QString> def = defaultPrinterName();
    if (def && looksLikeReceiptPrinter(*def))
        return def;
    return std::nullopt;
}

} // namespace

QStringList listPrinters()
{
    QStringList names;
    for (const platform::PrinterInfo &p : platform::PrinterSpooler::current().printers())
        names.push_back(p.name);
    return names;
}

QStringList installedPrinters()
{
    try {
        return listPrinters();
    } catch (...) {
        return {};
    }
}

std::optional<QString> defaultPrinterName()
{
    const std::optional<platform::PrinterInfo> p = platform::PrinterSpooler::current().defaultPrinter();
    if (!p)
        return std::nullopt;
    return p->name;
}

int score(const QString &name)
{
    const QString n = name.toUpper();
    // Tested first, so that an excluded word beats every match below: "Receipt PDF" gives 0, not
    // 3.
    if (containsAny(n, {"PDF", "XPS", "FAX", "ONENOTE", "RUSTDESK", "ANYDESK"}))
        return 0;
    // The strongest match is tested first: "POS-80" also contains POS but gets 3, while "POS-58"
    // gets 2.
    if (containsAny(n, {"RECEIPT", "80"}))
        return 3;
    if (containsAny(n, {"TM-", "THERMAL", "POS", "58"}))
        return 2;
    if (containsAny(n, {"XP-", "XPRINTER"}))
        return 1;
    return 0;
}

std::optional<QString> pickReceiptPrinter()
{
    int best = 0;
    std::optional<QString> chosen;
    for (const QString &name : listPrinters()) {
        const int s = score(name);
        // Strictly greater keeps the earliest of equals and leaves out 0: scores 0, 2, 3, 3 choose
        // the third printer.
        if (s > best) {
            best = s;
            chosen = name;
        }
    }
    return chosen;
}

bool looksLikeReceiptPrinter(const QString &name)
{
    // "RP-326" scores 0 yet passes here through RP-, so it can be taken only as the default
    // printer.
    return containsAny(name.toUpper(), {"RECEIPT", "THERMAL", "POS", "XP-", "XPRINTER", "TM-", "EPSON TM",
                                        "RP-", "58MM", "80MM", " 58", " 80"});
}

std::optional<QString> resolveReceiptPrinter()
{
    const std::optional<HardwareProfile> &profile = HardwareProfileStore::current();
    if (profile && profile->receiptPrinter && !profile->receiptPrinter->isEmpty())
        return profile->receiptPrinter;
    if (s_autoPick)
        return s_autoPick;
    try {
        s_autoPick = autoPick();
    } catch (...) {
        // Nothing is cached on a failure, so the next call asks the spooler again.
        return std::nullopt;
    }
    return s_autoPick;
}

void clearAutoPick()
{
    s_autoPick.reset();
}

} // namespace tandivo::hardware

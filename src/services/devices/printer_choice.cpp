/*
 * Decides which printer receipts go to. A printer named in the profile wins; otherwise the
 * installed names are scored, and failing that the default printer is accepted if its name fits a
 * looser test. The automatic result is kept in the Spooling, which the functions taking Devices
 * reach through a print job. Spooler errors pass through the listing helpers and are turned into
 * an empty result by installedPrinters() and resolveReceiptPrinter().
 */
#include "services/devices/printer_choice.h"

#include "platform/printing/printer_spooler.h"
#include "services/devices/devices.h"

#include <initializer_list>

namespace tandivo::devices {

namespace {

// Callers pass the name in upper case and the words are upper case too, since the search itself is
// case-sensitive.
bool containsAny(const QString &upper, std::initializer_list<const char *> words)
{
    for (const char *w : words) {
        if (upper.contains(QLatin1String(w)))
            return true;
    }
    return false;
}

// The scored pick, else a default printer that looks like a receipt printer.
// Throws when the spooler cannot be asked.
std::optional<QString> autoPick(Spooling &s)
{
    if (std::optional<QString> best = pickReceiptPrinter(s))
        return best;
    const std::optional<QString> def = defaultPrinterName(s);
    if (def && looksLikeReceiptPrinter(*def))
        return def;
    return std::nullopt;
}

} // namespace

QStringList listPrinters(Spooling &s)
{
    QStringList names;
    for (const platform::PrinterInfo &p : s.spooler.printers(s.deadline))
        names.push_back(p.name);
    return names;
}

QList<platform::PrinterInfo> installedPrinters(Spooling &s)
{
    try {
        return s.spooler.printers(s.deadline);
    } catch (...) {
        return {};
    }
}

std::optional<QString> defaultPrinterName(Spooling &s)
{
    const std::optional<platform::PrinterInfo> p = s.spooler.defaultPrinter(s.deadline);
    if (!p)
        return std::nullopt;
    return p->name;
}

// The groups are tested from the strongest down and the first match decides. "POS-80" scores 3
// because "80" is tested before "POS", and "XP-58" scores 2 through "58", not 1.
int score(const QString &name)
{
    const QString n = name.toUpper();
    // Tested first, so that a name such as "Receipt PDF" gets 0 despite its other word.
    if (containsAny(n, {"PDF", "XPS", "FAX", "ONENOTE", "RUSTDESK", "ANYDESK"}))
        return 0;
    if (containsAny(n, {"RECEIPT", "80"}))
        return 3;
    if (containsAny(n, {"TM-", "THERMAL", "POS", "58"}))
        return 2;
    if (containsAny(n, {"XP-", "XPRINTER"}))
        return 1;
    return 0;
}

std::optional<QString> pickReceiptPrinter(Spooling &s)
{
    int best = 0;
    std::optional<QString> chosen;
    for (const QString &name : listPrinters(s)) {
        const int sc = score(name);
        // Strictly greater: of equal scores the earlier printer stays, and as best starts at 0, a
        // score of 0 is never chosen.
        if (sc > best) {
            best = sc;
            chosen = name;
        }
    }
    return chosen;
}

// Accepts names that score() gives 0, such as "EPSON TM T20" or one beginning "RP-" without a
// known width.
bool looksLikeReceiptPrinter(const QString &name)
{
    return containsAny(name.toUpper(), {"RECEIPT", "THERMAL", "POS", "XP-", "XPRINTER", "TM-", "EPSON TM",
                                        "RP-", "58MM", "80MM", " 58", " 80"});
}

std::optional<QString> resolveReceiptPrinter(Spooling &s, const HardwareProfile &profile)
{
    // The saved name is returned without checking that it is installed; an empty one counts as no
    // choice.
    if (profile.receiptPrinter && !profile.receiptPrinter->isEmpty())
        return profile.receiptPrinter;
    if (s.autoPick)
        return s.autoPick;
    try {
        // When this throws or finds nothing, autoPick stays empty, so the next call asks the
        // spooler again.
        s.autoPick = autoPick(s);
    } catch (...) {
        return std::nullopt;
    }
    return s.autoPick;
}

QCoro::Task<std::optional<QString>> resolveReceiptPrinter(Devices &devices)
{
    const HardwareProfile profile = devices.profile();
    // The profile's choice needs no spooler, and no wait behind its jobs.
    if (profile.receiptPrinter && !profile.receiptPrinter->isEmpty())
        co_return profile.receiptPrinter;
    // The job captures its own copy of the profile, so it works with the settings as they were at
    // the call.
    QCoro::Task<std::optional<QString>> resolved = devices.print<std::optional<QString>>(
        [profile](Spooling &s) { return resolveReceiptPrinter(s, profile); });
    co_return co_await std::move(resolved);
}

QCoro::Task<QList<platform::PrinterInfo>> lookForPrinters(Devices &devices)
{
    QCoro::Task<QList<platform::PrinterInfo>> listed =
        devices.print<QList<platform::PrinterInfo>>([](Spooling &s) {
            // Cleared inside the job because autoPick is used on the print thread; the next
            // automatic resolve then scores the printers anew.
            s.autoPick.reset();
            return installedPrinters(s);
        });
    co_return co_await std::move(listed);
}

} // namespace tandivo::devices

/*
 * Opens the cash drawer by sending a pulse through the receipt printer. After a sale,
 * openDrawerAfterSale checks the profile and its rule, then goes through openCashDrawer to
 * pulseDrawer, which posts sendPulse to the print thread. The detailed result becomes a plain bool
 * on the way back.
 */
#include "services/devices/cash_drawer.h"

#include "platform/printing/printer_spooler.h"
#include "services/devices/devices.h"
#include "services/devices/escpos.h"
#include "services/devices/printer_choice.h"

namespace tandivo::devices {

namespace {

// On the print service's thread: the pulse to the receipt printer.
PulseResult sendPulse(Spooling &s, const HardwareProfile &profile, const QByteArray &pulse)
{
    // Looked up inside the job, so the time this takes counts against the same deadline that
    // printRaw gets.
    const std::optional<QString> printer = resolveReceiptPrinter(s, profile);
    if (!printer)
        return PulseResult::NoPrinter;
    switch (s.spooler.printRaw(*printer, pulse, s.deadline)) {
    case platform::SpoolResult::Taken:
        return PulseResult::Sent;
    case platform::SpoolResult::NotAccepting:
        return PulseResult::NotAccepting;
    case platform::SpoolResult::Failed:
        break;
    }
    return PulseResult::Failed;
}

} // namespace

QCoro::Task<PulseResult> pulseDrawer(Devices &devices, std::optional<int> pin)
{
    // Covers reading the profile and building the pulse as well as the job, whose exception is
    // rethrown at the co_await.
    try {
        const HardwareProfile profile = devices.profile();
        const QByteArray pulse = drawerPulse(pin.value_or(profile.drawerPin));
        // Captured by value: the job may wait behind others and runs on another thread, so it
        // works on its own copies.
        QCoro::Task<PulseResult> sent = devices.print<PulseResult>(
            [profile, pulse](Spooling &s) { return sendPulse(s, profile, pulse); });
        co_return co_await std::move(sent);
    } catch (...) {
        co_return PulseResult::Failed;
    }
}

QCoro::Task<bool> openCashDrawer(Devices &devices, std::optional<int> pin)
{
    const PulseResult result = co_await pulseDrawer(devices, pin);
    co_return result == PulseResult::Sent;
}

QCoro::Task<bool> drawerSupported(Devices &devices)
{
    // Checked first, so a till without a drawer never asks for a printer.
    if (!devices.profile().drawerEnabled)
        co_return false;
    const std::optional<QString> printer = co_await resolveReceiptPrinter(devices);
    co_return printer.has_value();
}

bool saleOpensDrawer(const QString &drawerFires, bool cashTendered)
{
    if (drawerFires == QLatin1String("every_sale"))
        return true;
    if (drawerFires == QLatin1String("manual"))
        return false;
    // An empty or unknown rule ends here too: a sale without cash then leaves the drawer shut.
    return cashTendered;
}

QCoro::Task<bool> openDrawerAfterSale(Devices &devices, bool cashTendered)
{
    const HardwareProfile profile = devices.profile();
    // A disabled drawer wins over the rule, even "every_sale".
    if (!profile.drawerEnabled || !saleOpensDrawer(profile.drawerFires, cashTendered))
        co_return false;
    // Without a receipt printer nothing is sent, as when the drawer is not supported.
    co_return co_await openCashDrawer(devices);
}

} // namespace tandivo::devices

/*
 * Sends the drawer pulse as a raw job to the receipt printer and decides when a sale should cause
 * one. After a sale the profile's rule is asked first, then whether a drawer and a printer are
 * there, and the pulse is started detached.
 */
#include "features/hardware/cash_drawer.h"

#include "core/async.h"
#include "features/hardware/escpos.h"
#include "features/hardware/printer_choice.h"
#include "features/hardware/raw_job.h"
#include "services/devices/hardware_profile_store.h"

namespace tandivo::hardware {

QCoro::Task<bool> openCashDrawer(std::optional<int> pin)
{
    // Everything that can throw sits inside, so the detached call in openDrawerAfterSale() ends
    // with false and no exception.
    try {
        const std::optional<HardwareProfile> &profile = HardwareProfileStore::current();
        const int p = pin ? *pin : profile ? profile->drawerPin : 2;
        const QByteArray pulse = drawerPulse(p);
        const std::optional<QString> printer = resolveReceiptPrinter();
        if (!printer)
            co_return false;
        co_return printRawBytes(*printer, pulse);
    } catch (...) {
        co_return false;
    }
}

bool drawerSupported()
{
    const std::optional<HardwareProfile> &profile = HardwareProfileStore::current();
    return profile && profile->drawerEnabled && resolveReceiptPrinter().has_value();
}

bool saleOpensDrawer(const QString &drawerFires, bool cashTendered)
{
    if (drawerFires == QLatin1String("every_sale"))
        return true;
    if (drawerFires == QLatin1String("manual"))
        return false;
    return cashTendered;
}

bool openDrawerAfterSale(bool cashTendered)
{
    const std::optional<HardwareProfile> &profile = HardwareProfileStore::current();
    // The profile is tested first because the rule reads its drawerFires.
    if (!profile || !saleOpensDrawer(profile->drawerFires, cashTendered) || !drawerSupported())
        return false;
    startDetached(openCashDrawer());
    return true;
}

} // namespace tandivo::hardware

/*
 * Applies partial edits to a device profile by value: the current profile is copied, the fields
 * that were set are laid over the copy, and the original stays untouched.
 */
#include "services/devices/hardware_profile.h"

namespace tandivo::devices {

namespace {

template <typename T> void take(T &field, const std::optional<T> &change)
{
    if (change)
        field = *change;
}

// The field is itself optional, so an unset change can only mean "keep"; emptying it takes the
// separate flag, which is tested first and so wins over a name.
void takePrinter(std::optional<QString> &field, const std::optional<QString> &change, bool clear)
{
    if (clear)
        field.reset();
    else if (change)
        field = change;
}

} // namespace

HardwareProfile HardwareProfile::copyWith(const Changes &c) const
{
    // The full copy is what carries deviceId over, since Changes has no field for it.
    HardwareProfile p = *this;
    takePrinter(p.receiptPrinter, c.receiptPrinter, c.clearReceiptPrinter);
    takePrinter(p.labelPrinter, c.labelPrinter, c.clearLabelPrinter);
    take(p.drawerEnabled, c.drawerEnabled);
    take(p.drawerPin, c.drawerPin);
    take(p.drawerFires, c.drawerFires);
    take(p.scannerPrefix, c.scannerPrefix);
    take(p.scannerSuffix, c.scannerSuffix);
    take(p.poleEnabled, c.poleEnabled);
    take(p.polePort, c.polePort);
    take(p.poleBaud, c.poleBaud);
    take(p.poleProtocol, c.poleProtocol);
    take(p.receiptCopies, c.receiptCopies);
    take(p.posTileSize, c.posTileSize);
    return p;
}

const HardwareProfile &HardwareProfile::defaults()
{
    // Built once, on the first call, so callers share one object and may keep the reference.
    static const HardwareProfile d;
    return d;
}

} // namespace tandivo::devices

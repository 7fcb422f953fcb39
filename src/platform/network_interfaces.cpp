/*
 * Flattens the system's interfaces into one list with an entry per usable address, so an interface
 * with two addresses appears twice under the same name.
 */
#include "platform/network_interfaces.h"

#include <QNetworkInterface>

namespace tandivo::platform {

QList<InterfaceAddress> SystemNetworkInterfaces::addresses() const
{
    QList<InterfaceAddress> out;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        if (iface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const QList<QNetworkAddressEntry> entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress ip = entry.ip();
            if (ip.isNull() || ip.isLinkLocal())
                continue;
            // The flag is taken from the address, since a loopback address can also be assigned to
            // an ordinary interface.
            out.append({iface.name(), ip.toString(), ip.isLoopback()});
        }
    }
    return out;
}

} // namespace tandivo::platform

#pragma once

// The machine's network interfaces and their addresses, for finding shop
// servers on the local networks. Tests and the demo inject a fixed list, so
// a scan never touches the machine's real networks there.

#include <QList>
#include <QString>

namespace tandivo::platform {

struct InterfaceAddress
{
    QString interfaceName;
    QString address;       // "192.168.1.7", "fe80::1" ...
    bool loopback = false; // the address itself is a loopback address

    bool operator==(const InterfaceAddress &) const = default;
};

class NetworkInterfaces
{
public:
    virtual ~NetworkInterfaces() = default;
    // The addresses of every interface except loopback interfaces and
    // link-local addresses, interface by interface. May throw when the
    // system refuses the listing.
    virtual QList<InterfaceAddress> addresses() const = 0;
};

// The machine's own interfaces (QNetworkInterface).
class SystemNetworkInterfaces final : public NetworkInterfaces
{
public:
    QList<InterfaceAddress> addresses() const override;
};

// A list given in advance.
class FixedNetworkInterfaces final : public NetworkInterfaces
{
public:
    explicit FixedNetworkInterfaces(QList<InterfaceAddress> addresses) : m_addresses(std::move(addresses)) {}
    QList<InterfaceAddress> addresses() const override { return m_addresses; }

private:
    QList<InterfaceAddress> m_addresses;
};

} // namespace tandivo::platform

#pragma once

// Where the shop-server screen looks for shop servers: the interface list
// whose /24 networks are scanned, the port and the probe's time-out. A
// shared object of the scope; when nobody provides one the list is empty
// and a search finds nothing, so a test or a demo never scans the machine's
// real networks by accident.
//
//     scope.provide<ShopServerSearch>([](AppScope &) {
//         return std::make_unique<ShopServerSearch>(
//             std::make_shared<platform::SystemNetworkInterfaces>());
//     });
//     ShopServerSearch &where = scope.shared<ShopServerSearch>();
//     QStringList found = co_await where.run();

#include "platform/network_interfaces.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace tandivo {

class ShopServerSearch
{
public:
    ShopServerSearch();
    explicit ShopServerSearch(std::shared_ptr<const platform::NetworkInterfaces> interfaces, int port = 4000,
                              std::chrono::milliseconds timeout = std::chrono::milliseconds(600));

    int port() const { return m_port; }
    // ServerLocator::discover over this list; the list stays alive while it runs.
    QCoro::Task<QStringList> run() const;

private:
    std::shared_ptr<const platform::NetworkInterfaces> m_interfaces;
    int m_port;
    std::chrono::milliseconds m_timeout;
};

// The search for a built-in endpoint: on this machine (the demo) the
// loopback network 127.0.0.0/24 as if this machine were 127.0.0.254, so
// the demo finds the shop servers started beside it and nothing else;
// otherwise the machine's own networks.
std::unique_ptr<ShopServerSearch> shopServerSearchFor(const QString &cloudUrl);

} // namespace tandivo

/*
 * Holds the settings of a scan and hands them to ServerLocator::discover; the endpoint's host
 * decides which networks are scanned.
 */
#include "services/net/shop_server_search.h"

#include "services/net/server_locator.h"

#include <QHostAddress>
#include <QUrl>

namespace tandivo {

namespace {

// The parameters are copied into the coroutine's frame, so this shared_ptr keeps the list alive
// even if the ShopServerSearch goes before the scan ends.
QCoro::Task<QStringList> discoverOver(std::shared_ptr<const platform::NetworkInterfaces> interfaces, int port,
                                      std::chrono::milliseconds timeout)
{
    co_return co_await ServerLocator::discover(*interfaces, port, timeout);
}

} // namespace

ShopServerSearch::ShopServerSearch()
    : ShopServerSearch(std::make_shared<platform::FixedNetworkInterfaces>(QList<platform::InterfaceAddress>()))
{}

ShopServerSearch::ShopServerSearch(std::shared_ptr<const platform::NetworkInterfaces> interfaces, int port,
                                   std::chrono::milliseconds timeout)
    : m_interfaces(std::move(interfaces)), m_port(port), m_timeout(timeout)
{}

QCoro::Task<QStringList> ShopServerSearch::run() const
{
    return discoverOver(m_interfaces, m_port, m_timeout);
}

std::unique_ptr<ShopServerSearch> shopServerSearchFor(const QString &cloudUrl)
{
    const QHostAddress host(QUrl(cloudUrl).host());
    if (host.isLoopback()) {
        QList<platform::InterfaceAddress> loopback{{QStringLiteral("demo"), QStringLiteral("127.0.0.254")}};
        return std::make_unique<ShopServerSearch>(
            std::make_shared<platform::FixedNetworkInterfaces>(std::move(loopback)));
    }
    return std::make_unique<ShopServerSearch>(std::make_shared<platform::SystemNetworkInterfaces>());
}

} // namespace tandivo

#pragma once

// ServerLocator: the till's choice between the cloud endpoint and a shop
// server on the local network (plain HTTP, port 4000 by default).
//
//     ServerLocator locator(cloudUrl, preferences);
//     locator.load();
//     client.setBaseUrl(co_await locator.resolve());   // the shop server when it answers
//
// The health probe (GET <server>/health) uses its own HTTP client: it sends
// no token and no headers of its own, does not tell the sync loop about
// reachability, and a 401 from it signs nobody out. Redirects are not
// followed, cookies neither kept nor sent, and an answer over 64 KiB is no
// health record. The time-out is never cut short. A probe never fails: every
// problem gives none.
//
// Discovery scans the local IPv4 networks of the machine, 253 hosts per
// address, at most 32 probes at a time. The interface list is injected, so
// tests and the demo never scan the machine's real networks.

#include "platform/network_interfaces.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace tandivo {

namespace platform {
class Preferences;
}

class ServerLocator
{
public:
    static constexpr int defaultPort = 4000;
    static constexpr std::chrono::milliseconds probeTimeout{600};
    static constexpr int discoverGroupSize = 32;
    static constexpr const char *shopServerKey = "shopServerUrl";

    // A server's health record.
    struct Health
    {
        bool ok = false;
        QString role; // "shop" or "cloud"
        bool operator==(const Health &) const = default;
    };

    // `preferences` must outlive the locator.
    ServerLocator(QString cloudUrl, platform::Preferences &preferences);

    QString cloudUrl() const { return m_cloudUrl; }
    std::optional<QString> shopServerUrl() const { return m_shopServerUrl; }

    // The time-out of resolve()'s probe (600 ms; longer in tests where an
    // answer must count however busy the machine is).
    void setProbeTimeout(std::chrono::milliseconds timeout) { m_probeTimeout = timeout; }

    // Reads the stored choice ("shopServerUrl"; missing or empty is none).
    void load();
    // The base address to use: the cloud endpoint when no shop server is
    // chosen (nothing probed); else the shop server when its probe gives any
    // health record ("ok" and "role" are not looked at), else the cloud
    // endpoint. The stored choice is never changed here.
    QCoro::Task<QString> resolve();
    // Normalises `address` and makes it the choice: stored, or removed when
    // it normalises to none. The client's base address is left alone.
    void setShopServer(std::optional<QString> address);

    // GETs `url` + "/health" and waits at most `timeout` for the whole answer.
    // Status 200 and a JSON object whose "service" is "tandivo" give (ok:
    // "ok" is true, role: "role" as text, "cloud" when missing); anything
    // else none. `client` is used when given, else one is made and closed.
    static QCoro::Task<std::optional<Health>> probe(QString url, QNetworkAccessManager *client = nullptr,
                                                    std::chrono::milliseconds timeout = probeTimeout);

    // A typed address made tidy: trimmed; "http://" put in front unless it
    // starts with "http://" or "https://"; port 4000 when it has none or the
    // scheme's default; no "/" at its end. None for an empty text or an
    // address without a host.
    static std::optional<QString> normalise(const std::optional<QString> &text);

    // The addresses to scan: for each non-loopback IPv4 address a.b.c.d of
    // the machine, in order, "http://a.b.c.n:<port>" for n = 1..254 except d.
    // A failing listing ends it; what was gathered is returned.
    static QStringList candidates(const platform::NetworkInterfaces &interfaces, int port = defaultPort);

    // Probes the candidates in groups of 32 on one client, each group all at
    // once, and returns, in candidate order, those whose role is "shop"
    // ("ok" is not looked at).
    static QCoro::Task<QStringList> discover(const platform::NetworkInterfaces &interfaces,
                                             int port = defaultPort,
                                             std::chrono::milliseconds timeout = probeTimeout);
    // The same over a given list of addresses.
    static QCoro::Task<QStringList> findShopServers(QStringList candidates,
                                                    std::chrono::milliseconds timeout = probeTimeout);

private:
    QString m_cloudUrl;
    platform::Preferences &m_preferences;
    std::optional<QString> m_shopServerUrl;
    std::chrono::milliseconds m_probeTimeout = probeTimeout;
};

} // namespace tandivo

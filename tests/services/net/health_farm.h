#pragma once

// Many tiny health servers on one port, one per loopback address
// 127.0.0.<n> (n from 256 on: 127.0.<n / 256>.<n % 256>, a second network),
// for the discovery scan. Each answers every request after a
// delay, so that the number of probes in flight at once can be seen.
// Runs on the test's event loop.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>

#include <memory>
#include <vector>

namespace tandivo::test {

class HealthFarm : public QObject
{
public:
    // Listens on 127.0.0.<n> for every n of `hosts`, all on one free port.
    HealthFarm(const QList<int> &hosts, int delayMs);

    int port() const { return m_port; }
    // The answer of host n (status 200 with `body`); others answer 404.
    void setHealth(int host, QByteArray body) { m_bodies.insert(host, std::move(body)); }

    int maxInFlight() const { return m_maxInFlight; }
    int requests() const { return m_requests; }

private:
    void accept(QTcpServer *server, int host);

    std::vector<std::unique_ptr<QTcpServer>> m_servers;
    QMap<int, QByteArray> m_bodies;
    int m_port = 0;
    int m_delayMs;
    int m_inFlight = 0;
    int m_maxInFlight = 0;
    int m_requests = 0;
};

} // namespace tandivo::test

/*
 * Stands up one TCP server per requested loopback address, all on one shared port, and gives each
 * connection a canned HTTP reply after a fixed delay. The constructor binds the servers and only
 * then connects their signals, so accept runs from the event loop. A connection counts as in
 * flight from accept until its reply is written or it drops, whichever comes first.
 */
#include "health_farm.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

namespace tandivo::test {

namespace {

QHostAddress loopback(int host)
{
    return QHostAddress(QStringLiteral("127.0.%1.%2").arg(host / 256).arg(host % 256));
}

} // namespace

HealthFarm::HealthFarm(const QList<int> &hosts, int delayMs) : m_delayMs(delayMs)
{
    // The first host takes a port chosen by the system and the others must bind that same number.
    // One refusal empties the list, which keeps the loop going with a new port. The host list must
    // not be empty.
    for (int attempt = 0; attempt < 20 && m_servers.empty(); ++attempt) {
        auto first = std::make_unique<QTcpServer>();
        if (!first->listen(loopback(hosts.front()), 0))
            continue;
        m_port = first->serverPort();
        m_servers.push_back(std::move(first));
        for (qsizetype i = 1; i < hosts.size(); ++i) {
            auto s = std::make_unique<QTcpServer>();
            if (!s->listen(loopback(hosts[i]), quint16(m_port))) {
                m_servers.clear(); // the port is taken on that address: try another
                break;
            }
            m_servers.push_back(std::move(s));
        }
    }
    if (m_servers.empty())
        throw std::runtime_error("no common free port for the health farm");
    for (qsizetype i = 0; i < hosts.size(); ++i) {
        QTcpServer *server = m_servers[size_t(i)].get();
        const int host = hosts[i];
        connect(server, &QTcpServer::newConnection, this, [this, server, host] { accept(server, host); });
    }
}

void HealthFarm::accept(QTcpServer *server, int host)
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        ++m_requests;
        m_maxInFlight = std::max(m_maxInFlight, ++m_inFlight);
        // Shared by the timer and the disconnect handler, so that whichever runs second leaves the
        // counter alone.
        auto done = std::make_shared<bool>(false);
        auto finish = [this, done] {
            if (!*done) {
                *done = true;
                --m_inFlight;
            }
        };
        connect(socket, &QTcpSocket::disconnected, this, finish);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<QTcpSocket> alive(socket);
        QTimer::singleShot(m_delayMs, this, [this, alive, host, finish] {
            if (!alive)
                return;
            const QByteArray body = m_bodies.value(host, QByteArrayLiteral("{\"error\":\"Not found.\"}"));
            const QByteArray status = m_bodies.contains(host) ? "200 OK" : "404 Not Found";
            alive->write("HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
                         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            finish();
            alive->disconnectFromHost();
        });
    }
}

} // namespace tandivo::test

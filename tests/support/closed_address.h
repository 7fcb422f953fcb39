#pragma once

// An address on loopback where nothing listens: a request to it gets no answer.

#include <QHostAddress>
#include <QString>
#include <QTcpServer>

namespace tandivo::test {

inline QString closedAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

} // namespace tandivo::test

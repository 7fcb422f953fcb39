#pragma once

// A serial writer double: a record of every write and scripted answers.

#include "platform/serial/serial_writer.h"

#include <QList>

#include <functional>
#include <stdexcept>

namespace tandivo::test {

class FakeSerialWriter final : public platform::SerialWriter
{
public:
    struct Write
    {
        QString port;
        QByteArray bytes;
        int baud;
    };

    QStringList portList;
    bool answer = true;
    bool throws = false;
    QList<Write> writes;
    // Called inside each write, while the bytes are being sent.
    std::function<void()> whileWriting;

    QStringList ports() override
    {
        if (throws)
            throw std::runtime_error("ports cannot be listed");
        return portList;
    }
    bool write(const QString &port, const QByteArray &bytes, int baud) override
    {
        writes.push_back({port, bytes, baud});
        if (whileWriting)
            whileWriting();
        if (throws)
            throw std::runtime_error("serial failure");
        return answer;
    }
};

// Makes a serial writer the current one for a scope.
using CurrentSerialWriter = platform::ScopedCurrent<platform::SerialWriter>;

} // namespace tandivo::test

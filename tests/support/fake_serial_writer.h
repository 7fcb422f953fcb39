#pragma once

// A serial writer double: a record of every write, of the thread it came on,
// and scripted answers.

#include "on_main_thread.h"
#include "platform/serial/serial_writer.h"

#include <QList>
#include <QThread>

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
        QThread *thread;
    };

    QStringList portList;
    bool answer = true;
    bool throws = false;
    QList<Write> writes;
    // Called on the main thread inside each write, while the bytes are being sent.
    std::function<void()> whileWriting;

    QStringList ports() override;
    bool write(const QString &port, const QByteArray &bytes, int baud) override;
};

} // namespace tandivo::test

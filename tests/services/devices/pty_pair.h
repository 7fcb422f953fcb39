#pragma once

// A real pseudo-terminal pair made by socat (raw, no echo): the code under
// test opens devicePath() as its serial port, and the test reads what arrives
// at the other end. Throws when socat is missing or the pair does not appear.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace tandivo::test {

class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    // The end the code under test writes to, as a device path.
    QString devicePath() const;

    // Reads at the other end until `count` bytes came or the time ran out.
    QByteArray read(int count, int timeoutMs = 10000);
    // What arrives at the other end within `ms`.
    QByteArray readFor(int ms);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_socat;
    int m_peer = -1;
};

} // namespace tandivo::test

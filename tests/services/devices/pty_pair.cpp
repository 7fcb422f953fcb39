/*
 * Runs socat as a child process that links two raw terminals into a temporary folder, and holds
 * the far one open so a test can read what is written to the near one. The constructor returns
 * once both links exist and the far end is open, or throws. Reads then poll that descriptor
 * against a deadline, and the destructor closes it before it ends socat.
 */
#include "pty_pair.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <climits>
#include <stdexcept>

namespace tandivo::test {

namespace {

[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

} // namespace

PtyPair::PtyPair()
{
    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (socat.isEmpty())
        fail(QStringLiteral("socat is not installed (scripts/install-deps installs it)"));
    m_socat = std::make_unique<QProcess>();
    // Merged so that the failure message below, made from readAll, includes what socat wrote to
    // stderr.
    m_socat->setProcessChannelMode(QProcess::MergedChannels);
    m_socat->start(socat, {QStringLiteral("pty,raw,echo=0,link=") + devicePath(),
                           QStringLiteral("pty,raw,echo=0,link=") + m_dir.filePath(QStringLiteral("peer"))});
    if (!m_socat->waitForStarted(10000))
        fail(QStringLiteral("socat did not start"));
    // The links appear once socat has made both terminals.
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(devicePath()) || !QFileInfo::exists(m_dir.filePath(QStringLiteral("peer")))) {
        if (deadline.hasExpired() || m_socat->state() != QProcess::Running)
            fail(QStringLiteral("socat made no terminals: ") + QString::fromLocal8Bit(m_socat->readAll()));
        QThread::msleep(5);
    }
    // O_NONBLOCK keeps a read from waiting past the deadline, and O_NOCTTY keeps the terminal from
    // becoming this process's controlling one.
    m_peer = ::open(QFile::encodeName(m_dir.filePath(QStringLiteral("peer"))).constData(),
                    O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_peer < 0)
        fail(QStringLiteral("cannot open the far end of the terminal pair"));
}

PtyPair::~PtyPair()
{
    if (m_peer >= 0)
        ::close(m_peer);
    if (m_socat && m_socat->state() != QProcess::NotRunning) {
        m_socat->terminate();
        if (!m_socat->waitForFinished(5000)) {
            m_socat->kill();
            m_socat->waitForFinished(5000);
        }
    }
}

QString PtyPair::devicePath() const
{
    return m_dir.filePath(QStringLiteral("display"));
}

// May return more than `count`, as up to 4096 bytes are taken at once, or fewer when time runs
// out.
QByteArray PtyPair::read(int count, int timeoutMs)
{
    QByteArray got;
    const QDeadlineTimer deadline(timeoutMs);
    while (got.size() < count && !deadline.hasExpired()) {
        pollfd p{m_peer, POLLIN, 0};
        if (::poll(&p, 1, int(qMax<qint64>(1, deadline.remainingTime()))) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::read(m_peer, buf, sizeof buf);
        if (n > 0)
            got.append(buf, n);
    }
    return got;
}

QByteArray PtyPair::readFor(int ms)
{
    // No real input reaches INT_MAX bytes, so the deadline ends the read.
    return read(INT_MAX, ms);
}

} // namespace tandivo::test

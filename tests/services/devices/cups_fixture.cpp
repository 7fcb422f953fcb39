#include "cups_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace tandivo::test {

namespace {

// Being noreturn, it can end a branch that has no value to return. Not for the printer's threads:
// an exception leaving a thread ends the whole program.
[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

// Returns a socket that is bound but not yet listening, and its port in host byte order. The
// caller has to close it.
int loopbackSocket(quint16 &port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        fail(QStringLiteral("socket() failed"));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, which getsockname() then reads back.
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        fail(QStringLiteral("bind() on 127.0.0.1 failed"));
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Given a list of folders, findExecutable() looks only there and not in PATH, which often lacks
// the sbin folders for ordinary users.
QString findTool(const QString &name)
{
    const QString path = QStandardPaths::findExecutable(
        name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin"),
               QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/local/bin")});
    if (path.isEmpty())
        fail(name + QStringLiteral(" is not installed (scripts/install-deps installs it)"));
    return path;
}

void writeFile(const QString &path, const QString &content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content.toUtf8()) < 0)
        fail(QStringLiteral("cannot write ") + path);
}

// Tries a real connection, because a socket file can exist with nobody listening behind it.
bool socketAnswers(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    // The path must leave room for the closing zero, which the zeroed addr supplies. With the 108
    // bytes Linux has, 107 is the longest.
    if (size_t(p.size()) >= sizeof addr.sun_path) {
        ::close(fd);
        fail(QStringLiteral("socket path too long: ") + path);
    }
    memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

} // namespace

LoopbackPrinter::LoopbackPrinter()
{
    m_listenFd = loopbackSocket(m_port);
    if (::listen(m_listenFd, 16) != 0)
        fail(QStringLiteral("listen() failed"));
    // Started last, as the thread uses the listening socket straight away.
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

LoopbackPrinter::~LoopbackPrinter()
{
    // Order matters: once the accepting thread has ended, m_readers no longer grows and can be
    // walked. The socket is closed after its last user is gone.
    m_stop = true;
    m_acceptThread.join();
    for (std::thread &t : m_readers)
        t.join();
    ::close(m_listenFd);
}

QString LoopbackPrinter::deviceUri() const
{
    // contimeout: give up on a dead printer in seconds, not days.
    return QStringLiteral("socket://127.0.0.1:%1/?contimeout=2").arg(m_port);
}

void LoopbackPrinter::acceptLoop()
{
    while (!m_stop) {
        pollfd p{m_listenFd, POLLIN, 0};
        // The 50 ms limit is what lets the loop notice m_stop without a connection coming in.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            m_readers.emplace_back([this, fd] { readLoop(fd); });
    }
}

// One connection is one job: the data is stored when the sender closes, so a connection without
// any data counts as an empty job.
void LoopbackPrinter::readLoop(int fd)
{
    QByteArray data;
    char buf[4096];
    while (!m_stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        data.append(buf, n);
    }
    ::close(fd);
    // When stopping, the data may be cut off halfway, so it is not kept as a job.
    if (m_stop)
        return;
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(data);
    m_changed.notify_all();
}

QList<QByteArray> LoopbackPrinter::jobs() const
{
    std::lock_guard lock(m_mutex);
    return m_jobs;
}

// Counts all jobs since the printer was made, not new ones: after two jobs, wait for 3 to see the
// next. Returns at once if enough are there already.
bool LoopbackPrinter::waitForJobs(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_jobs.size() >= count; });
}

// Binds a free port and closes it again, so nothing listens there and a connection is refused, as
// with a printer that is switched off.
quint16 LoopbackPrinter::closedPort()
{
    quint16 port = 0;
    ::close(loopbackSocket(port));
    return port;
}

// If a step throws, the destructor does not run, but destroying m_cupsd still kills a daemon
// already started.
PrivateCups::PrivateCups()
{
    if (!m_dir.isValid())
        fail(QStringLiteral("no temporary folder"));
    const QString cupsd = findTool(QStringLiteral("cupsd"));
    // Called only for its check, so a missing tool shows here and not in the middle of a test.
    findTool(QStringLiteral("lpadmin"));
    const QString d = m_dir.path();
    // Backends run as the "lp" user and read the spooled files below this folder.
    QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup |
                                 QFile::ExeOther);
    for (const char *sub : {"spool", "cache", "state", "tmp", "log", "ppd"})
        QDir(d).mkdir(QLatin1String(sub));

    // Listens on the socket file alone, with no network port to clash with the system's own cupsd.
    // The path must match server(). No authentication is asked for, so lpadmin works without a
    // password.
    writeFile(d + QStringLiteral("/cupsd.conf"),
              QStringLiteral("Listen %1/cups.sock\n"
                             "LogLevel info\n"
                             "Browsing No\n"
                             "WebInterface No\n"
                             "DefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(d));
    // What cupsd writes goes below the temporary folder, while the backends, filters and data are
    // the installed ones.
    writeFile(d + QStringLiteral("/cups-files.conf"), QStringLiteral("ServerRoot %1\n"
                                                                     "RequestRoot %1/spool\n"
                                                                     "CacheDir %1/cache\n"
                                                                     "StateDir %1/state\n"
                                                                     "TempDir %1/tmp\n"
                                                                     "AccessLog %1/log/access_log\n"
                                                                     "ErrorLog %1/log/error_log\n"
                                                                     "PageLog %1/log/page_log\n"
                                                                     "ServerBin /usr/lib/cups\n"
                                                                     "DataDir /usr/share/cups\n"
                                                                     "SystemGroup root\n")
                                                          .arg(d));

    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground, so the child process is the daemon itself and pause()
    // and terminate() reach it.
    m_cupsd->start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                           QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
    if (!m_cupsd->waitForStarted(10000))
        fail(QStringLiteral("cupsd did not start: ") + m_cupsd->errorString());
    const QDeadlineTimer deadline(15000);
    // A started process is not yet listening, so ask until it answers, and give up early if it has
    // exited.
    while (!socketAnswers(server())) {
        if (deadline.hasExpired() || m_cupsd->state() != QProcess::Running)
            fail(QStringLiteral("cupsd is not answering: ") + QString::fromLocal8Bit(m_cupsd->readAll()) +
                 errorLog());
        QThread::msleep(20);
    }
}

PrivateCups::~PrivateCups()
{
    if (m_cupsd && m_cupsd->state() != QProcess::NotRunning) {
        // A process held by SIGSTOP does not act on SIGTERM until it is continued.
        resume();
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(10000)) {
            m_cupsd->kill();
            m_cupsd->waitForFinished(5000);
        }
    }
}

// Freezes the daemon with its socket still open: clients can connect but get no answer until
// resume().
void PrivateCups::pause()
{
    // A pid of 0 or less would signal a whole process group.
    const qint64 pid = m_cupsd->processId();
    if (pid <= 0 || ::kill(pid_t(pid), SIGSTOP) != 0)
        fail(QStringLiteral("cupsd could not be stopped"));
}

// Does not throw, since the destructor calls it. Harmless if the daemon was not paused.
void PrivateCups::resume()
{
    const qint64 pid = m_cupsd->processId();
    if (pid > 0)
        ::kill(pid_t(pid), SIGCONT);
}

QString PrivateCups::server() const
{
    return m_dir.path() + QStringLiteral("/cups.sock");
}

// Waits up to 30 seconds for the tool and returns its standard output. A timeout, a crash or an
// exit code other than 0 throws with its error text.
QString PrivateCups::run(const QString &tool, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), server());
    p.setProcessEnvironment(env);
    p.start(findTool(tool), args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        fail(tool + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(" failed: ") +
             QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

void PrivateCups::addQueue(const QString &queue, const QString &deviceUri, const QString &info,
                           bool stopOnError)
{
    // -E has to come after -p: there it enables the queue and accepts jobs, while in front it
    // would ask for encryption.
    QStringList args = {QStringLiteral("-p"),
                        queue,
                        QStringLiteral("-E"),
                        QStringLiteral("-v"),
                        deviceUri,
                        QStringLiteral("-o"),
                        QStringLiteral("printer-is-shared=false"),
                        QStringLiteral("-o"),
                        stopOnError ? QStringLiteral("printer-error-policy=stop-printer")
                                    : QStringLiteral("printer-error-policy=abort-job")};
    if (!info.isEmpty())
        args << QStringLiteral("-D") << info;
    run(QStringLiteral("lpadmin"), args);
}

void PrivateCups::setDefault(const QString &queue)
{
    run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue});
}

// Stops printing only; the queue still takes new jobs. reject() is the reverse.
void PrivateCups::disable(const QString &queue)
{
    run(QStringLiteral("cupsdisable"), {queue});
}

void PrivateCups::reject(const QString &queue)
{
    run(QStringLiteral("cupsreject"), {queue});
}

// Suits queues added with stopOnError, which a failed job stops. Each check runs lpstat, so the
// wait can last somewhat longer than timeoutMs.
bool PrivateCups::waitUntilStopped(const QString &queue, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (run(QStringLiteral("lpstat"), {QStringLiteral("-p"), queue}).contains(QLatin1String("disabled")))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// lpstat prints one line per job, and "-W all" includes finished ones, so the count does not drop
// when a job is done.
int PrivateCups::jobCount(const QString &queue)
{
    const QString out = run(QStringLiteral("lpstat"),
                            {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue});
    return int(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

// Empty if there is no log yet, as when cupsd gave up before opening it.
QString PrivateCups::errorLog() const
{
    QFile f(m_dir.path() + QStringLiteral("/log/error_log"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(f.readAll());
}

} // namespace tandivo::test

#pragma once

// Real printing for tests: a private CUPS scheduler whose whole state lives in
// a temporary folder (clients reach it through its own socket), and loopback
// "printers" that keep every byte they are sent. Both fail loudly (throw) when
// what they need is missing; nothing is skipped.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QProcess;

namespace tandivo::test {

// A raw printer port on 127.0.0.1 (random port): each connection is one job,
// kept whole once the sender has finished.
class LoopbackPrinter
{
public:
    LoopbackPrinter();
    ~LoopbackPrinter();
    LoopbackPrinter(const LoopbackPrinter &) = delete;
    LoopbackPrinter &operator=(const LoopbackPrinter &) = delete;

    quint16 port() const { return m_port; }
    QString deviceUri() const;

    // The finished jobs, in the order they arrived.
    QList<QByteArray> jobs() const;
    // Waits until at least `count` jobs have finished; false on time-out.
    bool waitForJobs(int count, int timeoutMs = 20000) const;

    // A loopback port nobody listens on.
    static quint16 closedPort();

private:
    void acceptLoop();
    void readLoop(int fd);

    int m_listenFd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptThread;
    std::vector<std::thread> m_readers;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QList<QByteArray> m_jobs;
};

// A private cupsd. Queues are raw (no driver): they pass job bytes unchanged.
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    // The scheduler's socket: the CUPS server address of its clients.
    QString server() const;

    // A raw queue to `deviceUri` with `info` as its description (none when empty).
    // A failed job aborts by default; `stopOnError` stops the queue instead.
    void addQueue(const QString &queue, const QString &deviceUri, const QString &info = QString(),
                  bool stopOnError = false);
    void setDefault(const QString &queue);
    void disable(const QString &queue); // stopped: would hold jobs
    void reject(const QString &queue);  // refuses new jobs
    // Waits until the queue is stopped (after a failed job); false on time-out.
    bool waitUntilStopped(const QString &queue, int timeoutMs = 20000);
    // Jobs the scheduler knows for the queue, finished ones included.
    int jobCount(const QString &queue);

    // Stops the scheduler's process where it is (it takes connections and
    // answers nothing, as a hung one), and lets it go on.
    void pause();
    void resume();

    // Runs a CUPS client tool against this scheduler; throws unless it exits 0.
    QString run(const QString &tool, const QStringList &args);
    // The scheduler's error log (for failure messages).
    QString errorLog() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_cupsd;
};

} // namespace tandivo::test

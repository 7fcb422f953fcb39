#pragma once

// The built tandivo-standin run as a child process on a free loopback port,
// with a small JSON client for it.

#include <boost/json/value.hpp>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <string>

namespace tandivo::test {

// The demo's two accounts; both sign in with "demo1234".
inline const std::string kDemoAdmin = "admin@demo.tandivo";
inline const std::string kDemoCashier = "cashier@demo.tandivo";

struct Answer
{
    int status = 0; // 0: no answer
    std::string body;
    // The body as JSON (null when it is empty).
    boost::json::value json() const;
};

class StandinProcess
{
public:
    // Starts the service on `dataDir` with --port 0 and the extra arguments,
    // and waits until it says where it listens (a service that first grows
    // its demo to shop size needs longer). Throws when it does not.
    StandinProcess(const QString &dataDir, const QStringList &extra = {},
                   std::chrono::seconds startWithin = std::chrono::seconds(60));
    ~StandinProcess();
    StandinProcess(const StandinProcess &) = delete;
    StandinProcess &operator=(const StandinProcess &) = delete;

    // "http://127.0.0.1:<port>".
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    // Stops it with SIGTERM; the exit code (-1 when it had to be killed).
    int stop();
    int port() const { return m_port; }
    qint64 processId() const { return m_process.processId(); }

    Answer get(const std::string &path, const std::string &token = {}) const;
    Answer send(const std::string &method, const std::string &path, const boost::json::value &body,
                const std::string &token = {}) const;
    // The body as given: JSON that a JSON value cannot hold ("1e999"), or no JSON at all.
    Answer sendText(const std::string &method, const std::string &path, const std::string &text,
                    const std::string &token = {}) const;
    Answer del(const std::string &path, const std::string &token = {}) const;
    // Signs in and gives the token; throws when the sign-in fails.
    std::string signIn(const std::string &email, const std::string &password = "demo1234") const;

private:
    QProcess m_process;
    int m_port = 0;
};

// Runs the service with these arguments until it exits; its exit code.
int runStandin(const QStringList &arguments);

} // namespace tandivo::test

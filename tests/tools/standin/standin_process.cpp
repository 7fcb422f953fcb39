/*
 * Runs the tandivo-standin binary as a child process and talks to it over HTTP on the loopback
 * address. The constructor returns only after the child has printed its port, so the request
 * methods can rely on m_port. Each request builds its own client, and a request that gets no
 * answer comes back as an Answer with status 0 instead of an exception. signIn() goes through
 * send(), which writes the JSON as text and hands it to sendText(). runStandin() stands apart: it
 * runs the binary to its end and reads no port.
 */
#include "standin_process.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <boost/json/object.hpp>
#include <httplib.h>

#include <QRegularExpression>

#include <csignal>
#include <sys/prctl.h>

#include <stdexcept>

namespace tandivo::test {

namespace {

QString binary()
{
    // With TANDIVO_BUILD_DIR unset the prefix is empty and the path starts at the file system's
    // root.
    return qEnvironmentVariable("TANDIVO_BUILD_DIR") + QStringLiteral("/tools/standin/tandivo-standin");
}

httplib::Headers headersFor(const std::string &token)
{
    httplib::Headers h;
    // Without a token the header is left out altogether; signIn() relies on this, as it has no
    // token yet.
    if (!token.empty())
        h.emplace("Authorization", "Bearer " + token);
    return h;
}

// A client that waits for the answer however busy the machine is: the
// library's own 5 s read limit made sign-ins fail beside other tests.
// ctest's time-out still ends a service that never answers.
httplib::Client clientFor(int port)
{
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(std::chrono::seconds(60));
    client.set_read_timeout(std::chrono::seconds(240));
    client.set_write_timeout(std::chrono::seconds(240));
    return client;
}

Answer answerOf(const httplib::Result &r)
{
    // No HTTP response at all: the default Answer keeps status 0, and r must not be dereferenced.
    if (!r)
        return {};
    return Answer{r->status, r->body};
}

} // namespace

boost::json::value Answer::json() const
{
    // Empty text is not valid JSON, so it is turned into null before the parser sees it.
    return body.empty() ? boost::json::value(nullptr) : tandivo::json::parse(std::string_view(body));
}

StandinProcess::StandinProcess(const QString &dataDir, const QStringList &extra,
                               std::chrono::seconds startWithin)
{
    // Only stderr is passed through. Stdout stays with QProcess, because the loop below finds the
    // port in it.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that crashes takes its service with it, instead of leaving it running.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(binary(), QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                          QStringLiteral("--data"), dataDir} +
                                  extra);
    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
    QByteArray seen;
    // The limit applies to each wait for output, not to the start as a whole. All output is kept
    // in `seen`, so the exception can show what the service printed instead.
    while (m_process.waitForReadyRead(int(std::chrono::milliseconds(startWithin).count())) ||
           m_process.canReadLine()) {
        seen += m_process.readAll();
        const QRegularExpressionMatch m = listening.match(QString::fromUtf8(seen));
        if (m.hasMatch()) {
            m_port = m.captured(1).toInt();
            return;
        }
    }
    // A constructor that throws gets no destructor call, so the child has to be ended here.
    m_process.kill();
    m_process.waitForFinished();
    throw std::runtime_error("tandivo-standin did not start: " + seen.toStdString());
}

StandinProcess::~StandinProcess()
{
    // A test that has already called stop() leaves nothing to do here.
    if (m_process.state() != QProcess::NotRunning)
        stop();
}

int StandinProcess::stop()
{
    m_process.terminate();
    // A crash gives -1 as well, since exitCode() means something only after a normal exit.
    if (m_process.waitForFinished(30000))
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    m_process.kill();
    m_process.waitForFinished();
    return -1;
}

Answer StandinProcess::get(const std::string &path, const std::string &token) const
{
    httplib::Client client = clientFor(m_port);
    return answerOf(client.Get(path, headersFor(token)));
}

Answer StandinProcess::send(const std::string &method, const std::string &path,
                            const boost::json::value &body, const std::string &token) const
{
    return sendText(method, path, tandivo::json::writeJson(body), token);
}

Answer StandinProcess::sendText(const std::string &method, const std::string &path, const std::string &text,
                                const std::string &token) const
{
    httplib::Client client = clientFor(m_port);
    const char *type = "application/json";
    if (method == "POST")
        return answerOf(client.Post(path, headersFor(token), text, type));
    if (method == "PUT")
        return answerOf(client.Put(path, headersFor(token), text, type));
    if (method == "DELETE")
        return answerOf(client.Delete(path, headersFor(token), text, type));
    throw std::invalid_argument("unsupported method " + method);
}

Answer StandinProcess::del(const std::string &path, const std::string &token) const
{
    httplib::Client client = clientFor(m_port);
    // Sends no body, unlike sendText() with "DELETE".
    return answerOf(client.Delete(path, headersFor(token)));
}

std::string StandinProcess::signIn(const std::string &email, const std::string &password) const
{
    const Answer a =
        send("POST", "/auth/login", boost::json::object{{"email", email}, {"password", password}});
    if (a.status != 200)
        throw std::runtime_error("sign-in as " + email + " failed: " + a.body);
    return std::string(a.json().at("token").as_string());
}

int runStandin(const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(binary(), arguments);
    // Also false when the binary could not be started, so that case gives -1 too.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return p.exitCode();
}

} // namespace tandivo::test

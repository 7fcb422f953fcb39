/*
 * Receives unhandled errors through two process-wide hooks and posts them from detached tasks. The
 * handlers it replaces are kept as members, so that the destructor can put them back before the
 * lambdas holding this object go stale.
 */
#include "services/errors/error_reporter.h"

#include "core/json.h"
#include "data/remote/api_client.h"

namespace tandivo {

namespace {

// The first `limit` characters; a character is never split in half.
QString cut(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // When the last unit kept is the first half of a surrogate pair, the cut moves back by one, so
    // a limit of 200 can give 199. The limit must be at least 1.
    qsizetype end = limit;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

// The client is held by pointer across the wait and must outlive a post under way.
QCoro::Task<> postQuietly(ApiClient *client, boost::json::object report)
{
    try {
        co_await client->post(QStringLiteral("/errors/report"), std::move(report));
    } catch (...) {
        // A report that fails is dropped: it must never raise an error of its own.
    }
}

} // namespace

ErrorReporter::ErrorReporter(ApiClient &client) : m_client(client) {}

ErrorReporter::~ErrorReporter()
{
    // Without listen() nothing was kept, and restoring the empty members would remove the handlers
    // in force.
    if (!m_listening)
        return;
    setFrameworkErrorHandler(std::move(m_keptFrameworkHandler));
    setAsyncErrorHandler(std::move(m_keptAsyncHandler));
}

void ErrorReporter::listen()
{
    if (m_listening)
        return;
    m_listening = true;
    m_keptFrameworkHandler = setFrameworkErrorHandler([this](const QString &message, const QString &where) {
        if (m_keptFrameworkHandler)
            m_keptFrameworkHandler(message, where);
        report(message, where);
    });
    m_keptAsyncHandler =
        setAsyncErrorHandler([this](const QString &message) { report(message, QStringLiteral("app")); });
}

void ErrorReporter::report(QString message, QString where)
{
    // Built from the uncut texts, so messages that differ only beyond the length limit count as
    // two.
    const QString key = where + QLatin1Char('|') + message;
    if (m_seen.contains(key))
        return;
    m_seen.insert(key);
    if (!m_client.token())
        return;
    boost::json::object body;
    body["where"] = json::toJsonString(cut(where, maxWhereLength));
    body["message"] = json::toJsonString(cut(message, maxMessageLength));
    startDetached(postQuietly(&m_client, std::move(body)));
}

} // namespace tandivo

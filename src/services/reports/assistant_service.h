#pragma once

// The AI assistant as the service offers it: whether it is set up, the
// insights it writes about the business, and one question answered at a
// time. Only text goes either way; the service does the analysis. The reads
// are never served from the cache: stale insights would read as today's.
// Failures reach the caller as the client throws them.
//
//     AssistantService ai(scope.api());
//     if (co_await ai.enabled()) { std::optional<QString> text = co_await ai.insights(); }
//     const QString reply = co_await ai.ask(question);

#include <QCoro/QCoroTask>

#include <QString>

#include <optional>

namespace boost::json {
class value;
}

namespace tandivo {
class ApiClient;
}

namespace tandivo::reports {

// "enabled" is the JSON value true (not the text "true"); false for any other
// answer, an object or not.
bool assistantEnabled(const boost::json::value &answer);
// A member as one text: a string as it is, another value in its JSON text;
// none when missing or null.
std::optional<QString> replyText(const boost::json::value &answer, const char *key);

class AssistantService
{
public:
    explicit AssistantService(ApiClient &api) : m_api(&api) {}

    // GET "/ai/status".
    QCoro::Task<bool> enabled() const;
    // GET "/ai/insights": the insights text, none when the answer has none.
    // An answer that is not an object fails.
    QCoro::Task<std::optional<QString>> insights() const;
    // POST "/ai/ask" with {"question"}: the reply, "" when it has no "answer".
    QCoro::Task<QString> ask(QString question) const;

private:
    ApiClient *m_api;
};

} // namespace tandivo::reports

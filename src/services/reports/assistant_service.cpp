/*
 * Turns three requests to the AI endpoints into a flag or a text. The status and insights reads go
 * out with neverCached set, the question is posted as a one-member JSON object, and two free
 * functions pick the wanted member from the reply. When the client returns no value, the caller
 * gets false, none or "", the same as for a missing member.
 */
#include "services/reports/assistant_service.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/request_options.h"

namespace tandivo::reports {

namespace bj = boost::json;

bool assistantEnabled(const bj::value &answer)
{
    // if_object() gives null for other kinds, so a status of another shape reads as off, where
    // replyText() would throw.
    const bj::object *o = answer.if_object();
    const bj::value *enabled = o ? o->if_contains("enabled") : nullptr;
    return enabled && enabled->is_bool() && enabled->get_bool();
}

std::optional<QString> replyText(const bj::value &answer, const char *key)
{
    const bj::value *v = json::asObject(answer, "the answer").if_contains(key);
    if (!v || v->is_null())
        return std::nullopt;
    return json::textForm(*v);
}

QCoro::Task<bool> AssistantService::enabled() const
{
    RequestOptions options;
    options.neverCached = true;
    ApiQuery noQuery;
    const std::optional<bj::value> answer =
        co_await m_api->get(QStringLiteral("/ai/status"), noQuery, options);
    co_return answer &&assistantEnabled(*answer);
}

QCoro::Task<std::optional<QString>> AssistantService::insights() const
{
    RequestOptions options;
    options.neverCached = true;
    ApiQuery noQuery;
    const std::optional<bj::value> answer =
        co_await m_api->get(QStringLiteral("/ai/insights"), noQuery, options);
    if (!answer)
        co_return std::nullopt;
    co_return replyText(*answer, "insights");
}

QCoro::Task<QString> AssistantService::ask(QString question) const
{
    bj::object body{{"question", json::toJsonString(question)}};
    // The body is moved away here and must not be used afterwards.
    const std::optional<bj::value> answer = co_await m_api->post(QStringLiteral("/ai/ask"), std::move(body));
    if (!answer)
        co_return QString();
    co_return replyText(*answer, "answer").value_or(QString());
}

} // namespace tandivo::reports

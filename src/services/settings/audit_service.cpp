/*
 * Reads the audit trail through the API client: entries() turns the filter into a query and has
 * pages streamed to a callback, while actions() reads one whole list. Neither method is itself a
 * coroutine, and both pass on the client rather than the service, so the client must live until
 * the returned task ends.
 */
#include "services/settings/audit_service.h"

#include "data/remote/api_client.h"
#include "data/remote/record_list.h"
#include "data/remote/streamed_pages.h"

#include "core/json.h"

namespace tandivo {

namespace bj = boost::json;

namespace {

QCoro::Task<QList<AuditActionKind>> readActionKinds(ApiClient &api)
{
    const std::optional<bj::value> answer = co_await api.get(QStringLiteral("/audit/actions"));
    co_return recordList<AuditActionKind>(answer, "the kinds of action", BadRow::fail);
}

} // namespace

ApiQuery AuditFilter::query() const
{
    ApiQuery q;
    // Tested for presence, not content: an action chosen as "" is still sent.
    if (action)
        q.push_back({QStringLiteral("action"), *action});
    if (!search.isEmpty())
        q.push_back({QStringLiteral("search"), search});
    return q;
}

QCoro::Task<> AuditService::entries(AuditFilter filter, std::function<void(QList<AuditEntry>)> onPage)
{
    return readStreamedPages<AuditEntry>(*m_api, QStringLiteral("/audit"), filter.query(), "an audit entry",
                                         std::move(onPage));
}

QCoro::Task<QList<AuditActionKind>> AuditService::actions()
{
    return readActionKinds(*m_api);
}

} // namespace tandivo

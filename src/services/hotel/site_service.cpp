/*
 * Sends the website editor's requests through an API client it points to but does not own. Loading
 * insists on an object, while the domain check accepts any answer; the saves wait for the request
 * to finish and return nothing from it.
 */
#include "services/hotel/site_service.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"

namespace tandivo::hotel {

QCoro::Task<SiteRecord> SiteService::load()
{
    const std::optional<json::bj::value> answer = co_await m_api->get(QStringLiteral("/hotel/site"));
    // Without this check an odd answer would load as a record of defaults, which a later save
    // could write over the real site.
    if (!answer || !answer->is_object())
        throw json::FormatError("the site record is not an object");
    co_return SiteRecord::fromJson(answer->get_object());
}

QCoro::Task<> SiteService::saveWebsite(WebsiteDraft draft)
{
    json::bj::object body = draft.toJson();
    co_await m_api->put(QStringLiteral("/hotel/site"), std::move(body));
}

QCoro::Task<> SiteService::saveAddress(AddressDraft draft)
{
    json::bj::object body = draft.toJson();
    co_await m_api->put(QStringLiteral("/hotel/site/domain"), std::move(body));
}

QCoro::Task<DomainCheck> SiteService::checkDomain()
{
    json::bj::object noBody;
    const std::optional<json::bj::value> answer =
        co_await m_api->post(QStringLiteral("/hotel/site/domain/verify"), std::move(noBody));
    const json::bj::object *o = answer ? answer->if_object() : nullptr;
    // Starts as not verified with no message, so an answer that is not an object reads as an
    // unverified domain, not as an error.
    DomainCheck check;
    if (o) {
        check.message = json::textFormOrNull(*o, "message").value_or(QString());
        check.verified = json::flagIfTrue(*o, "verified");
    }
    co_return check;
}

} // namespace tandivo::hotel

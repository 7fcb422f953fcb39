#pragma once

// Requests of the booking website's editor: the site record read whole, the
// website and its address saved apart (each body only its own keys), and the
// check that the hotel's own domain points at the service. Keeps no state.
//
//     SiteService site(scope.api());
//     SiteRecord record = co_await site.load();
//     co_await site.saveWebsite(draft);
//     DomainCheck check = co_await site.checkDomain();

#include "services/hotel/site_record.h"

#include <QCoro/QCoroTask>

namespace tandivo {
class ApiClient;
} // namespace tandivo

namespace tandivo::hotel {

class SiteService
{
public:
    explicit SiteService(ApiClient &api) : m_api(&api) {}

    // GET "/hotel/site"; fails when the answer is not an object.
    QCoro::Task<SiteRecord> load();
    // PUT "/hotel/site".
    QCoro::Task<> saveWebsite(WebsiteDraft draft);
    // PUT "/hotel/site/domain".
    QCoro::Task<> saveAddress(AddressDraft draft);
    // POST "/hotel/site/domain/verify" {}: the service's message and whether
    // the domain points at it.
    QCoro::Task<DomainCheck> checkDomain();

private:
    ApiClient *m_api;
};

} // namespace tandivo::hotel

/*
 * Puts handlers on the HTTP server, either open or behind a bearer token, and sets up the
 * service's endpoints. A guarded handler is wrapped by authorised(), which first resolves the
 * token to a Caller through the shared store; without one the answer is 401 and the handler is not
 * entered. Once a handler has returned, the wrapper records the request in the audit trail. The
 * kept reading is attached to the store and built only after the endpoint families have been
 * added.
 */
#include "routes.h"

#include "audit_trail.h"

#include "credentials.h"
#include "http_json.h"
#include "json_members.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <chrono>

namespace tandivo::standin {

namespace {

// Gives nothing when the header is not a bearer token, the token's digest is unknown, its user is
// gone or the user's "active" is false; the wrapper answers all of these with the same 401.
std::optional<Caller> callerOf(SharedStore &store, const httplib::Request &req)
{
    constexpr std::string_view scheme = "Bearer ";
    const std::string header = req.get_header_value("Authorization");
    // The scheme must match to the letter, case and space included. "Bearer " alone is 7
    // characters, as long as the scheme, so `<=` refuses it before an empty token is looked up.
    if (header.size() <= scheme.size() || header.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    const std::string digest = tokenDigest(std::string_view(header).substr(scheme.size()));
    return store.transaction([&](StandinStore &s) -> std::optional<Caller> {
        const std::optional<std::string> userId = s.userIdForToken(digest);
        if (!userId)
            return std::nullopt;
        std::optional<UserRecord> user = s.userById(*userId);
        if (!user)
            return std::nullopt;
        if (!tandivo::json::flagUnlessFalse(user->json, "active"))
            return std::nullopt;
        return Caller{user->id, std::move(user->json)};
    });
}

} // namespace

// A user without a role reads as "", which fails comparisons with "ADMIN" and "MANAGER".
std::string Caller::role() const
{
    return textMember(user, "role").value_or("");
}

std::string Caller::branchId() const
{
    return textMember(user, "branchId").value_or("");
}

void Routes::openGet(const std::string &path, OpenHandler handler)
{
    m_server.Get(path, std::move(handler));
}

void Routes::openPost(const std::string &path, OpenHandler handler)
{
    m_server.Post(path, std::move(handler));
}

void Routes::get(const std::string &path, Handler handler)
{
    m_server.Get(path, authorised(std::move(handler)));
}

void Routes::post(const std::string &path, Handler handler)
{
    m_server.Post(path, authorised(std::move(handler)));
}

void Routes::put(const std::string &path, Handler handler)
{
    m_server.Put(path, authorised(std::move(handler)));
}

void Routes::del(const std::string &path, Handler handler)
{
    m_server.Delete(path, authorised(std::move(handler)));
}

// The wrapper captures `this`, so Routes must live as long as the server may call its handlers. A
// handler that throws leaves no audit entry, nor does a 401.
Routes::OpenHandler Routes::authorised(Handler handler)
{
    return [this, handler = std::move(handler)](const httplib::Request &req, httplib::Response &res) {
        const std::optional<Caller> caller = callerOf(m_store, req);
        if (!caller) {
            sendError(res, 401, "Unauthorized");
            return;
        }
        handler(*caller, req, res);
        recordAudit(m_store, *caller, req, res);
    };
}

int64_t nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The server tries patterns in the order they were added and the first match answers, so moving a
// family can change which handler gets a path.
void addAllRoutes(Routes &routes)
{
    addHealthRoutes(routes);
    addAuthRoutes(routes);
    addAccountRoutes(routes);
    addSettingsRoutes(routes);
    addSyncRoutes(routes);
    addDocumentRoutes(routes);
    addErrorReportRoutes(routes);
    addProductCreateRoutes(routes);
    addProductReferenceRoutes(routes);
    addRatesRoutes(routes);
    addTaxRoutes(routes);
    addImportRoutes(routes);
    addTillRoutes(routes);
    addMessagingRoutes(routes);
    addPaymentRoutes(routes);
    addCustomerRoutes(routes);
    addPromotionRoutes(routes);
    // Before the sales documents: "/sales-orders/pending" is no document id.
    addRestaurantRoutes(routes);
    addShiftRoutes(routes);
    addDiaryRoutes(routes);
    addStockRoutes(routes);
    addPurchaseRoutes(routes);
    addSupplierRoutes(routes);
    addShipmentRoutes(routes);
    addCashRoutes(routes);
    addMessagingSettingsRoutes(routes);
    addPaymentSettingsRoutes(routes);
    addOnlineStoreRoutes(routes);
    addSalesDocumentRoutes(routes);
    addSalesActionRoutes(routes);
    addSalesOrderRoutes(routes);
    addUserRoutes(routes);
    addAuditRoutes(routes);
    addHotelRoutes(routes);
    addHotelSiteRoutes(routes);
    addAccountingRoutes(routes);
    addManufacturingRoutes(routes);
    addPayrollRoutes(routes);
    addReportRoutes(routes);
    addDailySummaryRoutes(routes);
    addRentalRoutes(routes);
    addImageRoutes(routes);
    // From here on every write keeps the reading (and the ledger) up to date.
    routes.store().watch(&routes.reading());
    // Writes made before the watch was attached did not reach the reading, so it is built once
    // from the whole store. ~Routes detaches it, as the reading is destroyed with Routes.
    routes.store().transaction([&routes](StandinStore &s) { routes.reading().build(s); });
}

} // namespace tandivo::standin

#pragma once

// Where endpoints are registered. An endpoint family lives in its own
// routes_*.cpp with one add*Routes function, listed once in routes.cpp.

#include "kept_reading.h"
#include "shared_store.h"
#include "streamed_json.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace tandivo::standin {

// The signed-in user behind a request's bearer token.
struct Caller
{
    std::string userId;
    boost::json::object user; // the user as the service shows it
    std::string role() const;
    std::string branchId() const; // "" when the user has none
};

class Routes
{
public:
    using OpenHandler = std::function<void(const httplib::Request &, httplib::Response &)>;
    using Handler = std::function<void(const Caller &, const httplib::Request &, httplib::Response &)>;

    Routes(httplib::Server &server, SharedStore &store) : m_server(server), m_store(store) {}
    ~Routes() { m_store.watch(nullptr); }
    Routes(const Routes &) = delete;
    Routes &operator=(const Routes &) = delete;

    SharedStore &store() { return m_store; }
    // The one reading of the documents, kept as they are written: what the
    // reports, the daily summary and the shift's figures read.
    KeptReading &reading() { return m_reading; }
    // Its readings as a source (document_reading.h).
    ReadingOf keptReadingOf()
    {
        return [this](const ReadingAsk &ask) { return m_reading.reading(ask); };
    }
    // What the health answer calls this service: "shop" or "cloud". Set before the routes are added.
    const std::string &serverRole() const { return m_serverRole; }
    void setServerRole(std::string role) { m_serverRole = std::move(role); }
    // The long answers being written as they are read.
    StreamWatch &streams() { return m_streams; }

    // Endpoints that need no token.
    void openGet(const std::string &path, OpenHandler handler);
    void openPost(const std::string &path, OpenHandler handler);

    // Endpoints that need "Authorization: Bearer <token>"; without a valid
    // one they answer 401 {"error":"Unauthorized"}.
    void get(const std::string &path, Handler handler);
    void post(const std::string &path, Handler handler);
    void put(const std::string &path, Handler handler);
    void del(const std::string &path, Handler handler);

private:
    OpenHandler authorised(Handler handler);

    httplib::Server &m_server;
    SharedStore &m_store;
    KeptReading m_reading;
    StreamWatch m_streams;
    std::string m_serverRole = "shop";
};

// Seconds since the epoch, for the times the store records.
int64_t nowSeconds();

void addAllRoutes(Routes &routes);

void addHealthRoutes(Routes &routes);
void addAuthRoutes(Routes &routes);
void addAccountRoutes(Routes &routes);
void addSettingsRoutes(Routes &routes);
void addSyncRoutes(Routes &routes);
void addDocumentRoutes(Routes &routes);
void addErrorReportRoutes(Routes &routes);
void addProductCreateRoutes(Routes &routes);
void addProductReferenceRoutes(Routes &routes);
void addRatesRoutes(Routes &routes);
void addTaxRoutes(Routes &routes);
void addImportRoutes(Routes &routes);
void addTillRoutes(Routes &routes);
void addMessagingRoutes(Routes &routes);
void addPaymentRoutes(Routes &routes);
void addCustomerRoutes(Routes &routes);
void addPromotionRoutes(Routes &routes);
void addSalesDocumentRoutes(Routes &routes);
void addSalesActionRoutes(Routes &routes);
void addSalesOrderRoutes(Routes &routes);
void addRestaurantRoutes(Routes &routes);
void addShiftRoutes(Routes &routes);
void addDiaryRoutes(Routes &routes);
void addStockRoutes(Routes &routes);
void addPurchaseRoutes(Routes &routes);
void addSupplierRoutes(Routes &routes);
void addShipmentRoutes(Routes &routes);
void addCashRoutes(Routes &routes);
void addMessagingSettingsRoutes(Routes &routes);
void addPaymentSettingsRoutes(Routes &routes);
void addOnlineStoreRoutes(Routes &routes);
void addUserRoutes(Routes &routes);
void addAuditRoutes(Routes &routes);
void addHotelRoutes(Routes &routes);
// The hotel's set-up, added by addHotelRoutes.
void addHotelSetupRoutes(Routes &routes);
void addHotelSiteRoutes(Routes &routes);
void addAccountingRoutes(Routes &routes);
void addManufacturingRoutes(Routes &routes);
void addPayrollRoutes(Routes &routes);
void addReportRoutes(Routes &routes);
void addDailySummaryRoutes(Routes &routes);
void addRentalRoutes(Routes &routes);
void addImageRoutes(Routes &routes);

} // namespace tandivo::standin

// The reports' own figures: "/reports/analytics" (the five sections of a
// period and location), "/reports/invoices" (the period's documents, by
// customer, cashier and type), "/reports/sales-payments",
// "/reports/receivables-aging" and "/reports/integrity", for managers and
// administrators. Each reads one snapshot of the store, so that a long
// period never holds the writers.
#include "caller_rules.h"
#include "http_json.h"
#include "report_analytics.h"
#include "report_own.h"
#include "routes.h"
#include "store_reader.h"

#include <httplib.h>

#include <sstream>

namespace tandivo::standin {

namespace {

// The ask of a request, or false once it answered 400.
bool readAsk(const httplib::Request &req, httplib::Response &res, ReportPeriodAsk &ask)
{
    if (const std::optional<std::string> why =
            readReportAsk(req.get_param_value("from"), req.get_param_value("to"), ask)) {
        sendError(res, 400, *why);
        return false;
    }
    ask.branchId = req.get_param_value("branchId");
    ask.customerId = req.get_param_value("customerId");
    ask.cashierId = req.get_param_value("cashierId");
    std::istringstream types(req.get_param_value("types"));
    for (std::string type; std::getline(types, type, ',');)
        if (!type.empty())
            ask.types.insert(type);
    return true;
}

} // namespace

void addReportRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/reports/analytics",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   ReportPeriodAsk ask;
                   if (!mayManageBusiness(caller, res) || !readAsk(req, res, ask))
                       return;
                   StoreReader snapshot(store.file());
                   sendJson(res, analyticsAnswer(snapshot, ask));
               });
    routes.get("/reports/invoices",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   ReportPeriodAsk ask;
                   if (!mayManageBusiness(caller, res) || !readAsk(req, res, ask))
                       return;
                   StoreReader snapshot(store.file());
                   sendJson(res, invoicesAnswer(readDocuments(snapshot, readingFor(ask)), ask));
               });
    routes.get("/reports/sales-payments",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   ReportPeriodAsk ask;
                   if (!mayManageBusiness(caller, res) || !readAsk(req, res, ask))
                       return;
                   // The staff member who took the payment.
                   ask.cashierId = req.get_param_value("staffId");
                   StoreReader snapshot(store.file());
                   sendJson(res, salesPaymentsAnswer(readDocuments(snapshot, ownReportsReading()), ask));
               });
    routes.get("/reports/receivables-aging",
               [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
                   if (!mayManageBusiness(caller, res))
                       return;
                   StoreReader snapshot(store.file());
                   sendJson(res, receivablesAnswer(readDocuments(snapshot, ownReportsReading()), QDate::currentDate()));
               });
    routes.get("/reports/integrity", [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        StoreReader snapshot(store.file());
        sendJson(res, integrityAnswer(snapshot, readDocuments(snapshot, ownReportsReading())));
    });
}

} // namespace tandivo::standin

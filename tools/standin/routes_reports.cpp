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
#include "streamed_json.h"

#include "core/json_writer.h"

#include <httplib.h>

#include <sstream>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The ask of a request, or false once it answered 400.
bool readAsk(const httplib::Request &req, httplib::Response &res, ReportPeriodAsk &ask)
{
    // Fills the period into ask, or returns the reason it cannot, which is sent to the client as
    // it stands.
    if (const std::optional<std::string> why =
            readReportAsk(req.get_param_value("from"), req.get_param_value("to"), ask)) {
        sendError(res, 400, *why);
        return false;
    }
    // httplib gives an empty text for a missing parameter, so a filter that was not sent stays
    // empty.
    ask.branchId = req.get_param_value("branchId");
    ask.customerId = req.get_param_value("customerId");
    ask.cashierId = req.get_param_value("cashierId");
    // Split at commas with empty pieces dropped: "a,,b" gives a and b, and a missing parameter
    // adds nothing.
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
    KeptReading &kept = routes.reading();
    // A local, so the analytics handler captures it by value, while store, kept and streams are
    // captured by reference.
    const ReadingOf read = routes.keptReadingOf();
    StreamWatch &streams = routes.streams();
    routes.get("/reports/analytics", [&store, &streams, read](const Caller &caller, const httplib::Request &req,
                                                              httplib::Response &res) {
        ReportPeriodAsk ask;
        // The role is checked before the parameters, so a caller without rights gets 403 even for
        // a bad period. Whichever check fails has already answered.
        if (!mayManageBusiness(caller, res) || !readAsk(req, res, ask))
            return;
        // Each request opens its own reader on the store's file, shared with the streamed answer
        // that reads from it.
        sendStreamed(res, streamedAnalytics(std::make_shared<StoreReader>(store.file()), read, ask,
                                            streams.started(req.path)));
    });
    routes.get("/reports/invoices", [&kept, &streams](const Caller &caller, const httplib::Request &req,
                                                      httplib::Response &res) {
        ReportPeriodAsk ask;
        if (!mayManageBusiness(caller, res) || !readAsk(req, res, ask))
            return;
        // Written one invoice at a time, the totals last.
        auto rows = std::make_shared<InvoiceRows>(kept.reading(readingFor(ask)), ask);
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        // Opens the object that the last part closes, giving {"invoices": [...], "totals": ...}.
        answer->text("{\"invoices\":");
        // Called for one row at a time; returning false ends the list.
        answer->list([rows](std::string &out) {
            bj::object row;
            if (!rows->next(row))
                return false;
            tandivo::json::writeJson(out, row);
            return true;
        });
        // The totals are asked for only when this part is written, after the list has gone through
        // the rows. Both parts share the same rows object, which keeps it alive until then.
        answer->later([rows](std::string &out) {
            out += ",\"totals\":";
            tandivo::json::writeJson(out, rows->totals());
            out += '}';
        });
        sendStreamed(res, std::move(answer));
    });
    routes.get("/reports/sales-payments",
               [&kept](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   ReportPeriodAsk ask;
                   if (!mayManageBusiness(caller, res) || !readAsk(req, res, ask))
                       return;
                   // The staff member who took the payment.
                   ask.cashierId = req.get_param_value("staffId");
                   sendJson(res, salesPaymentsAnswer(kept.reading(ownReportsReading()), ask));
               });
    routes.get("/reports/receivables-aging",
               [&kept](const Caller &caller, const httplib::Request &, httplib::Response &res) {
                   if (!mayManageBusiness(caller, res))
                       return;
                   // Takes no period: the ages are reckoned to today's date in the local time of
                   // the machine.
                   sendJson(res, receivablesAnswer(kept.reading(ownReportsReading()), QDate::currentDate()));
               });
    routes.get("/reports/integrity", [&store, &kept](const Caller &caller, const httplib::Request &, httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        // A plain local is enough here, since the answer is complete before the handler returns
        // and nothing is streamed.
        StoreReader snapshot(store.file());
        sendJson(res, integrityAnswer(snapshot, kept.reading(ownReportsReading())));
    });
}

} // namespace tandivo::standin

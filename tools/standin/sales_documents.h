#pragma once

// Sales documents (quotations, invoices, lay-bys) as the service keeps
// them: made from what the document editor sends, whether posted straight
// to "/sales-orders" or uploaded later from the outbox, once per client
// UUID either way.

#include "demo_sales_documents.h"
#include "routes.h"
#include "standin_store.h"

#include <boost/json/object.hpp>

#include <optional>
#include <string>

namespace tandivo::standin {

// Whether a "sales_order" upload is an editor's document (the till's sales
// have a shape of their own).
bool isEditorDocument(const boost::json::object &body);

// Why the body cannot be a document, or none.
std::optional<std::string> salesDocumentProblem(StandinStore &store, const boost::json::object &body,
                                                const Caller &caller);

// A line of a sale (the editor's or the till's) whose own discount is above
// the caller's "maxDiscountPct" (offers the till names in "offerPct" are not
// the cashier's); none for an admin or a user without a limit.
std::optional<std::string> discountLimitProblem(const Caller &caller, const boost::json::object &body);

// The stored document made from `body` under `id` and `orderNo`; the
// amounts are worked out here, each line keeps its "variantId" when sent.
boost::json::object salesDocumentRecord(StandinStore &store, const Caller &caller,
                                        const boost::json::object &body, const std::string &id,
                                        const std::string &orderNo);

// The document made from the body of that client UUID, if any.
std::optional<boost::json::object> salesDocumentByUuid(StandinStore &store, std::string_view clientUuid);

// POST "/sales-orders" of a document the editor wrote (isEditorDocument):
// checked, kept once per "clientUuid" (posted or uploaded), its sale taken
// off stock; a repeat is answered with the record the first copy made.
void postSalesDocument(SharedStore &store, const Caller &caller, const httplib::Request &req,
                       httplib::Response &res);

// A new document from the body: stored, its sale taken off stock.
boost::json::object addSalesDocument(StandinStore &store, const Caller &caller,
                                     const boost::json::object &body);

} // namespace tandivo::standin

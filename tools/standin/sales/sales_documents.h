#pragma once

// Sales documents (quotations, invoices, lay-bys) as the service keeps
// them, made from what the document editor sends.

#include "demo_sales_documents.h"
#include "routes.h"
#include "standin_store.h"

#include <boost/json/object.hpp>

#include <optional>
#include <string>

namespace tandivo::standin {

// The record that holds the next number of the service's own sequence
// ("SO-7", "RF-3"); its presence also says the demo documents were made.
inline constexpr std::string_view kSalesNumbering = "sales_order_state";

// Subtotal, tax and total of a document's "lines", each line's net before tax.
void addDocumentTotals(boost::json::object &doc);
// {"id","name"} of a user.
boost::json::object userReference(const boost::json::object &user);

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

// A new document from the body: stored, its sale taken off stock.
boost::json::object addSalesDocument(StandinStore &store, const Caller &caller,
                                     const boost::json::object &body);

} // namespace tandivo::standin

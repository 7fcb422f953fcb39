#pragma once

// What may still be refunded of an invoice: each refund line must match a
// line of the invoice (product, variant, price, discount and tax), the
// quantities of all its refunds stay within what was sold, and the money
// within what was paid. After a refund the invoice reads "PARTLY_REFUNDED"
// or "REFUNDED".

#include "standin_store.h"

#include <boost/json/object.hpp>

#include <string>

namespace tandivo::standin {

// Why this refund cannot be recorded against `invoice`, or "".
std::string refundLimitProblem(StandinStore &s, const boost::json::object &invoice,
                               const boost::json::object &refund);

// The invoice's status once its refunds (this one stored) are counted.
std::string refundedStatus(StandinStore &s, const boost::json::object &invoice);

} // namespace tandivo::standin

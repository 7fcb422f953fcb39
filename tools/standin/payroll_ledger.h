#pragma once

// Where pay runs and payslip payments reach the books. The stand-in keeps
// no ledger yet; once it does, these post the run's wage expense against
// wages payable and each payment against cash, each once per client UUID.

#include "standin_store.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <string_view>

namespace tandivo::standin {

// The payslips a run made (none posts nothing).
void postPayRunToLedger(StandinStore &store, std::string_view clientUuid, const boost::json::array &payslips);
// One payslip paid.
void postPayslipPaymentToLedger(StandinStore &store, std::string_view clientUuid,
                                const boost::json::object &payslip);

} // namespace tandivo::standin

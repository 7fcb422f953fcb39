#include "payroll_ledger.h"

namespace tandivo::standin {

// Hooks for the ledger: nothing to post into until the stand-in keeps one.
void postPayRunToLedger(StandinStore &, std::string_view, const boost::json::array &) {}

void postPayslipPaymentToLedger(StandinStore &, std::string_view, const boost::json::object &) {}

} // namespace tandivo::standin

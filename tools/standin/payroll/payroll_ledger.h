#pragma once

// Where pay runs and payslip payments reach the books, each once (keyed by
// the run and by the payslip, so a repeated request posts nothing):
// - a run: salaries and the employer's social security (6400) against what
//   is withheld or owed to the authorities (2400) and the net pay owed to
//   staff (Salaries Payable, made on first use), dated when the run was made
//   or at the end of its month, whichever is earlier;
// - a payment: the net pay owed against the bank when the employee has a
//   bank account, else against cash, dated when it was paid.
// A rebuild posts whatever of them the ledger lacks from the payslips, so
// payslips that came without a run (the demo's) are booked too.

#include "standin_store.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <cstddef>

namespace tandivo::standin {

// The run ({"id", "period", "createdAt"}) and the payslips it made (none posts nothing).
void postPayRunToLedger(StandinStore &store, const boost::json::object &run,
                        const boost::json::array &payslips);
// One payslip paid ("paidAt" set).
void postPayslipPaymentToLedger(StandinStore &store, const boost::json::object &payslip);
// Every run and payment of the payslips kept that the ledger lacks; how many entries it posted.
size_t postPayrollToLedger(StandinStore &store);

} // namespace tandivo::standin

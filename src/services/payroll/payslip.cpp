/*
 * Fills a Payslip from one JSON record by way of the lenient readers in pay_amounts, taking the
 * figures as sent: gross and net pay are not checked against the lines or against each other.
 */
#include "services/payroll/payslip.h"

#include "core/json_convert.h"

namespace tandivo::payroll {

namespace bj = boost::json;

Payslip Payslip::fromJson(const bj::object &o)
{
    Payslip p;
    p.id = shownText(o, "id");
    p.status = shownText(o, "status");
    // The match is exact and case-sensitive, so "paid" or an empty status leaves the flag false.
    p.paid = p.status == QLatin1String("PAID");
    if (const bj::value *e = json::member(o, "employee"); e && e->is_object()) {
        const bj::object &employee = e->get_object();
        p.name = shownText(employee, "name");
        p.jobTitle = shownText(employee, "jobTitle");
        // Not read with shownText, which gives the same empty text for a missing number and an
        // empty one.
        if (const bj::value *n = json::member(employee, "ssnitNumber"))
            p.ssnitNumber = json::textForm(*n);
        p.bankName = shownText(employee, "bankName");
        p.bankAccount = shownText(employee, "bankAccount");
    }
    p.basic = payAmount(json::member(o, "basic"));
    p.allowanceLines = payLines(json::member(o, "allowanceLines"));
    p.gross = payAmount(json::member(o, "gross"));
    p.ssnitEmployee = payAmount(json::member(o, "ssnitEmployee"));
    p.paye = payAmount(json::member(o, "paye"));
    p.deductionLines = payLines(json::member(o, "deductionLines"));
    p.otherDeductions = payAmount(json::member(o, "otherDeductions"));
    p.netPay = payAmount(json::member(o, "netPay"));
    p.ssnitEmployer = payAmount(json::member(o, "ssnitEmployer"));
    return p;
}

} // namespace tandivo::payroll

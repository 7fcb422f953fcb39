#pragma once

// A payslip as GET "/payroll/payslips" lists it, read leniently: amounts as
// payAmount reads them (missing or unreadable: 0), lines that are not a list
// as none, an "employee" that is not an object as no employee. Every figure
// is the service's; only the deductions total is added up here.
//
//     const Payslip p = Payslip::fromJson(o);
//     row.subtitle = money(p.gross) + money(p.deductionsTotal());

#include "services/payroll/pay_amounts.h"

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::payroll {

struct Payslip
{
    QString id; // the text form of "id"
    QString status;
    bool paid = false; // "status" is "PAID"
    // Of "employee", each as text (empty when missing); the SSNIT number is
    // none when missing, so that the page can tell it from an empty one.
    QString name;
    QString jobTitle;
    std::optional<QString> ssnitNumber;
    QString bankName;
    QString bankAccount;
    double basic = 0;
    QList<PayLine> allowanceLines;
    double gross = 0;
    double ssnitEmployee = 0;
    double paye = 0;
    QList<PayLine> deductionLines;
    double otherDeductions = 0;
    double netPay = 0;
    double ssnitEmployer = 0;

    static Payslip fromJson(const boost::json::object &o);

    // The employee's contribution, the tax and the other deductions.
    double deductionsTotal() const { return ssnitEmployee + paye + otherDeductions; }
};

} // namespace tandivo::payroll

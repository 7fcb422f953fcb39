#pragma once

// The printable page of one payslip: a self-contained A4 HTML page with the
// business, the employee, earnings and deductions side by side, the net pay
// and the employer's contribution. Every amount is the service's except the
// deductions total. Texts from the settings and the payslip are escaped; the
// logo is written only as a strictly valid image data address.
//
//     const QString html = payslipHtml(payslip, {.shopName = s.shopName, .logoData = s.logoData,
//                                                .currency = s.currency, .period = u"2025-03"_s,
//                                                .generated = clock.now()});
//     co_await documents::printHtmlDocument(scope.devices(), html);

#include "services/payroll/payslip.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tandivo::payroll {

struct PayslipPageSetup
{
    QString shopName;
    std::optional<QString> logoData;
    QString currency;
    QString period; // the month the payslip was listed under
    QDateTime generated;
};

QString payslipHtml(const Payslip &payslip, const PayslipPageSetup &setup);

} // namespace tandivo::payroll

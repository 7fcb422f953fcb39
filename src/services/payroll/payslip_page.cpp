#include "services/payroll/payslip_page.h"

#include "services/documents/html_escape.h"
#include "services/documents/receipt_logo.h"

#include "core/format.h"

namespace tandivo::payroll {

namespace {

using documents::escapeHtml;

const QString kPayslipStyle = QStringLiteral(
    "@page{size:A4;margin:16mm}"
    "body{font-family:Arial,Helvetica,sans-serif;font-size:12px;color:#222;margin:0}"
    "@media screen{body{max-width:178mm;margin:16mm auto}}"
    ".head{display:flex;justify-content:space-between;align-items:flex-end;border-bottom:2px solid #714B67;"
    "padding-bottom:10px;margin-bottom:14px}"
    ".shop{font-size:20px;font-weight:bold;color:#714B67}"
    ".logo{max-height:56px;max-width:150px;object-fit:contain}"
    ".right{text-align:right}"
    ".muted{color:#777}"
    ".who{display:flex;justify-content:space-between;margin-bottom:16px}"
    ".cols{display:flex;gap:24px}"
    ".col{flex:1 1 0}"
    "h3{color:#714B67;font-size:13px;margin:0 0 6px}"
    "table{width:100%;border-collapse:collapse}"
    "td{padding:5px 0;border-bottom:1px solid #eee}"
    "td.amt{text-align:right;white-space:nowrap}"
    "tr.sum td{font-weight:bold}"
    ".net{display:flex;justify-content:space-between;align-items:center;background:#f2ebf1;padding:12px 14px;"
    "-webkit-print-color-adjust:exact;print-color-adjust:exact;"
    "margin-top:18px}"
    ".net .label{font-weight:bold;color:#714B67}"
    ".net .figure{font-size:20px;font-weight:bold}"
    ".foot{margin-top:18px;font-size:10px;color:#777}");

QString payslipRow(const QString &escapedLabel, const QString &amount, bool sum = false)
{
    return QStringLiteral("<tr%1><td>%2</td><td class=\"amt\">%3</td></tr>")
        .arg(sum ? QStringLiteral(" class=\"sum\"") : QString(), escapedLabel, escapeHtml(amount));
}

} // namespace

QString payslipHtml(const Payslip &p, const PayslipPageSetup &s)
{
    const auto money = [&s](double x) { return format::money(s.currency, x); };

    QString logo;
    if (const std::optional<QString> source = documents::logoImageSource(s.logoData))
        logo = QStringLiteral("<img class=\"logo\" src=\"%1\" alt=\"\"><br>").arg(*source);

    QString earnings = payslipRow(QStringLiteral("Basic salary"), money(p.basic));
    for (const PayLine &l : p.allowanceLines)
        earnings += payslipRow(escapeHtml(l.name), money(l.amount));
    earnings += payslipRow(QStringLiteral("Gross"), money(p.gross), true);

    QString deductions = payslipRow(QStringLiteral("SSNIT (employee 5.5%)"), money(p.ssnitEmployee)) +
                         payslipRow(QStringLiteral("PAYE (income tax)"), money(p.paye));
    for (const PayLine &l : p.deductionLines)
        deductions += payslipRow(escapeHtml(l.name), money(l.amount));
    deductions += payslipRow(QStringLiteral("Total"), money(p.deductionsTotal()), true);

    const QString ssnit = p.ssnitNumber ? escapeHtml(*p.ssnitNumber) : QStringLiteral("\u2014");

    QString html;
    html.reserve(4096);
    html +=
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Payslip</title><style>") +
        kPayslipStyle + QStringLiteral("</style></head><body>");
    html +=
        QStringLiteral("<div class=\"head\"><div>%1<div class=\"shop\">%2</div></div>"
                       "<div class=\"right\"><b>PAYSLIP</b><div class=\"muted\">Period: %3</div></div></div>")
            .arg(logo, escapeHtml(s.shopName), escapeHtml(s.period));
    html += QStringLiteral("<div class=\"who\"><div><div class=\"muted\">Employee</div><b>%1</b><br>%2</div>"
                           "<div class=\"right\"><div class=\"muted\">SSNIT No.</div>%3<br>%4 %5</div></div>")
                .arg(escapeHtml(p.name), escapeHtml(p.jobTitle), ssnit, escapeHtml(p.bankName),
                     escapeHtml(p.bankAccount));
    html += QStringLiteral("<div class=\"cols\"><div class=\"col\"><h3>Earnings</h3><table>%1</table></div>"
                           "<div class=\"col\"><h3>Deductions</h3><table>%2</table></div></div>")
                .arg(earnings, deductions);
    html += QStringLiteral("<div class=\"net\"><span class=\"label\">NET PAY</span>"
                           "<span class=\"figure\">%1</span></div>")
                .arg(escapeHtml(money(p.netPay)));
    html += QStringLiteral("<div class=\"foot\">Employer SSNIT contribution (13%): %1. Generated %2.</div>")
                .arg(escapeHtml(money(p.ssnitEmployer)),
                     s.generated.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    html += QStringLiteral("</body></html>");
    return html;
}

} // namespace tandivo::payroll

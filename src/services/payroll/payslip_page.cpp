/*
 * Builds the HTML text of a printed payslip. payslipHtml first makes the parts that vary, the logo
 * and the rows of the two tables, and then puts them into fixed blocks between pageShell and
 * pageEnd. Free text is escaped as it enters a row or block, and the finished rows are inserted as
 * they are, since escaping them again would show their tags.
 */
#include "services/payroll/payslip_page.h"

#include "services/documents/html_escape.h"
#include "services/documents/page_shell.h"
#include "services/documents/receipt_logo.h"

#include "core/format.h"

namespace tandivo::payroll {

namespace {

using documents::escapeHtml;

// Adjacent literals are joined with nothing between them, which is why "flex-" and "end" may stand
// on separate lines. The width limit applies on screen only and leaves paper alone.
// print-color-adjust keeps the tint behind the net pay, as browsers otherwise tend to drop
// backgrounds when printing.
constexpr QStringView kPayslipStyle = u"body{font-size:12px}"
                                      u"@media screen{body{max-width:178mm;margin:16mm auto}}"
                                      u".head{display:flex;justify-content:space-between;align-items:flex-"
                                      u"end;border-bottom:2px solid var(--accent);"
                                      u"padding-bottom:10px;margin-bottom:14px}"
                                      u".shop{font-size:20px;font-weight:bold;color:var(--accent)}"
                                      u".logo{max-height:56px;max-width:150px;object-fit:contain}"
                                      u".right{text-align:right}"
                                      u".muted{color:var(--muted)}"
                                      u".who{display:flex;justify-content:space-between;margin-bottom:16px}"
                                      u".cols{display:flex;gap:24px}"
                                      u".col{flex:1 1 0}"
                                      u"h3{color:var(--accent);font-size:13px;margin:0 0 6px}"
                                      u"table{width:100%;border-collapse:collapse}"
                                      u"td{padding:5px 0;border-bottom:1px solid var(--rule)}"
                                      u"td.amt{text-align:right;white-space:nowrap}"
                                      u"tr.sum td{font-weight:bold}"
                                      u".net{display:flex;justify-content:space-between;align-items:center;"
                                      u"background:var(--tint);padding:12px 14px;"
                                      u"-webkit-print-color-adjust:exact;print-color-adjust:exact;"
                                      u"margin-top:18px}"
                                      u".net .label{font-weight:bold;color:var(--accent)}"
                                      u".net .figure{font-size:20px;font-weight:bold}"
                                      u".foot{margin-top:18px;font-size:10px;color:var(--muted)}";

// The label must arrive escaped and the amount must not, as it is escaped here. The three values
// go into one arg() call, which fills all markers in a single pass: a line named "%3" stays "%3",
// where chained calls would replace it with the amount.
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
    // Without a usable logo the text stays empty and nothing stands above the shop name.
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
    // The total comes from deductionsTotal, not from adding the lines above. With 110 SSNIT, 200
    // tax and 50 of other deductions it is 360, whatever the single lines say.
    deductions += payslipRow(QStringLiteral("Total"), money(p.deductionsTotal()), true);

    // A missing number shows a dash, an empty one shows nothing.
    const QString ssnit = p.ssnitNumber ? escapeHtml(*p.ssnitNumber) : QStringLiteral("\u2014");

    QString html = documents::pageShell(u"Payslip", kPayslipStyle);
    // A size hint only: a longer page still grows the text.
    html.reserve(4096);
    html +=
        QStringLiteral("<div class=\"head\"><div>%1<div class=\"shop\">%2</div></div>"
                       "<div class=\"right\"><b>PAYSLIP</b><div class=\"muted\">Period: %3</div></div></div>")
            .arg(logo, escapeHtml(s.shopName), escapeHtml(s.period));
    html += QStringLiteral("<div class=\"who\"><div><div class=\"muted\">Employee</div><b>%1</b><br>%2</div>"
                           "<div class=\"right\"><div class=\"muted\">SSNIT No.</div>%3<br>%4 %5</div></div>")
                .arg(escapeHtml(p.name), escapeHtml(p.jobTitle), ssnit, escapeHtml(p.bankName),
                     escapeHtml(p.bankAccount));
    // Both tables go in with one arg() call, so a "%2" inside an allowance's name is not taken for
    // the deductions' place.
    html += QStringLiteral("<div class=\"cols\"><div class=\"col\"><h3>Earnings</h3><table>%1</table></div>"
                           "<div class=\"col\"><h3>Deductions</h3><table>%2</table></div></div>")
                .arg(earnings, deductions);
    html += QStringLiteral("<div class=\"net\"><span class=\"label\">NET PAY</span>"
                           "<span class=\"figure\">%1</span></div>")
                .arg(escapeHtml(money(p.netPay)));
    // The % of "(13%)" is no marker, as no digit follows it. The time is turned to the computer's
    // local zone and needs no escaping, since its format gives only digits and punctuation.
    html += QStringLiteral("<div class=\"foot\">Employer SSNIT contribution (13%): %1. Generated %2.</div>")
                .arg(escapeHtml(money(p.ssnitEmployer)),
                     s.generated.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    html += documents::pageEnd();
    return html;
}

} // namespace tandivo::payroll

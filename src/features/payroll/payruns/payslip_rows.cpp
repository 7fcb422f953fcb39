/*
 * Maps a payslip to the texts and colours of its list row, with the paid flag alone choosing
 * glyph, tone and caption.
 */
#include "features/payroll/payruns/payslip_rows.h"

#include "core/format.h"

#include <QCoreApplication>

namespace tandivo::payroll {

ui::RowTexts payslipRowTexts(const Payslip &p, const QString &currency)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("tandivo::payroll", text); };
    ui::RowTexts t;
    t.glyph = p.paid ? Glyph::checkCircle : Glyph::schedule;
    t.tone = p.paid ? ui::ColorRole::success : ui::ColorRole::warning;
    t.title = p.name;
    // Both amounts go into one arg call, so a percent sign inside the first is not taken for a
    // placeholder.
    t.subtitle = tr("Gross %1 \u00b7 Deductions %2")
                     .arg(format::money(currency, p.gross), format::money(currency, p.deductionsTotal()));
    t.figure = format::money(currency, p.netPay);
    t.caption = p.paid ? tr("paid") : tr("draft");
    t.captionTone = p.paid ? ui::ColorRole::success : ui::ColorRole::warning;
    return t;
}

} // namespace tandivo::payroll

#pragma once

// One payslip in a dialog: the month, basic, each allowance, gross, the
// employee's social security, the tax, each deduction, the net pay and the
// employer's contribution. "Mark paid" (drafts only) pays it while the
// dialog stays open and busy, and closes it once the service took the
// payment; a refusal or no answer is said on the dialog's failure line and
// the payslip stays a draft. "Print / PDF" prints it and leaves the dialog
// open; "Close" closes it.
//
// Object names: "payslipDialog", "markPaid", "printPayslip", "closePayslip",
// and the figures "payslipRow<n>" (label and value in one text, numbered
// from 0).

#include "services/payroll/payroll_service.h"
#include "services/payroll/payslip.h"
#include "services/sync/action_key.h"
#include "shared/ui/dialog_frame.h"

#include <functional>

class QLabel;

namespace tandivo::payroll {

// One row of the dialog: the label at the left, the value at the right.
struct PayslipDialogRow
{
    QString label;
    QString value;
    bool bold = false;
    bool dividerBefore = false;
};

// The rows of a payslip, in order.
QList<PayslipDialogRow> payslipDialogRows(const Payslip &p, const QString &currency);

class PayslipDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    struct Setup
    {
        Payslip payslip;
        QString period; // the month the payslip was listed under
        QString currency;
        PayrollService payroll;
        ActionKey payKey; // kept by the list per payslip, so a retry is the same payment
    };

    PayslipDialog(QWidget *parent, Setup setup);

    // What "Print / PDF" runs.
    void setPrint(std::function<void()> print) { m_print = std::move(print); }

private:
    QCoro::Task<> markPaid();

    Setup m_setup;
    std::function<void()> m_print;
};

} // namespace tandivo::payroll

/*
 * Turns a payslip into label and value rows and lays them out in a two-column grid in the dialog.
 * The rows are built apart from any widget, so the constructor only places them and adds the
 * buttons. Paying and printing both start from a button; paying uses the payslip id, service and
 * key held in m_setup for as long as the dialog lives.
 */
#include "features/payroll/payruns/payslip_dialog.h"

#include "core/format.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace tandivo::payroll {

// Gross and net are printed as the payslip carries them, not summed from the lines above them. Two
// rows ask for a divider: the first deduction and the net pay.
QList<PayslipDialogRow> payslipDialogRows(const Payslip &p, const QString &currency)
{
    const auto money = [&currency](double x) { return format::money(currency, x); };
    const auto less = [&money](double x) -> QString { return QStringLiteral("- ") + money(x); };
    QList<PayslipDialogRow> rows;
    rows.append({PayslipDialog::tr("Basic"), money(p.basic)});
    for (const PayLine &l : p.allowanceLines)
        rows.append({QStringLiteral("  + ") + l.name, money(l.amount)});
    rows.append({PayslipDialog::tr("Gross"), money(p.gross), true});
    rows.append({PayslipDialog::tr("SSNIT (5.5%)"), less(p.ssnitEmployee), false, true});
    rows.append({PayslipDialog::tr("PAYE (tax)"), less(p.paye)});
    for (const PayLine &l : p.deductionLines)
        rows.append({QStringLiteral("  - ") + l.name, less(l.amount)});
    rows.append({PayslipDialog::tr("NET PAY"), money(p.netPay), true, true});
    return rows;
}

PayslipDialog::PayslipDialog(QWidget *parent, Setup setup)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("payslipDialog"),
                               .title = tr("Payslip \u00b7 %1").arg(setup.payslip.name)}),
      m_setup(std::move(setup))
{
    // From here on m_setup must be read: setup was moved from in the initialiser list, after the
    // base class had taken the name for its title.
    const Payslip &p = m_setup.payslip;
    body()->addWidget(ui::label(m_setup.period, ui::TextRole::helper, this, QStringLiteral("payslipPeriod")));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(0, 1);
    int at = 0;
    int n = 0;
    for (const PayslipDialogRow &r : payslipDialogRows(p, m_setup.currency)) {
        if (r.dividerBefore) {
            auto *rule = new QFrame(this);
            rule->setFrameShape(QFrame::HLine);
            grid->addWidget(rule, at++, 0, 1, 2);
        }
        const QString name = QStringLiteral("payslipRow%1").arg(n++);
        QLabel *label = ui::label(r.label, ui::TextRole::body, this, name + QStringLiteral("Label"));
        QLabel *value = ui::label(r.value, ui::TextRole::body, this, name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::setEmphasis(label, r.bold);
        ui::setEmphasis(value, r.bold);
        label->setContentsMargins(0, 2, 0, 2);
        value->setContentsMargins(0, 2, 0, 2);
        grid->addWidget(label, at, 0);
        grid->addWidget(value, at, 1);
        ++at;
    }
    body()->addLayout(grid);
    body()->addWidget(
        ui::label(tr("Employer SSNIT (13%): %1").arg(format::money(m_setup.currency, p.ssnitEmployer)),
                  ui::TextRole::caption, this, QStringLiteral("payslipEmployer")));

    addDismissButton(QStringLiteral("closePayslip"), tr("Close"));
    QPushButton *print =
        addButton(ui::ButtonRole::outlined, QStringLiteral("printPayslip"), tr("Print / PDF"), Glyph::print);
    connect(print, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without setPrint the button does nothing.
        if (m_print)
            m_print();
    });
    // Whether it is paid is taken once, as the dialog opens.
    if (!p.paid) {
        addConfirmButton(QStringLiteral("markPaid"), tr("Mark paid"));
        setConfirmAction([this] { return markPaid(); });
    }
    ui::tellKeptOnClose(this, m_setup.payKey);
}

QCoro::Task<> PayslipDialog::markPaid()
{
    // Each try sends the same kept key. A failure is not caught here but passes on to whoever
    // awaits the confirm action.
    QCoro::Task<> paying = m_setup.payroll.markPaid({.payslipId = m_setup.payslip.id}, m_setup.payKey);
    co_await std::move(paying);
}

} // namespace tandivo::payroll

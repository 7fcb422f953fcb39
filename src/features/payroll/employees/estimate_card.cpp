/*
 * Works out the figures of a month's pay and shows them in a fixed grid. estimateRows() is the
 * single source of the rows: the constructor calls it without input to lay out labels and dashes,
 * and showEstimate() calls it again and replaces only the amounts. The two match by position, so
 * the rows must keep their number and order whatever the input.
 */
#include "features/payroll/employees/estimate_card.h"

#include "features/payroll/arithmetic/payroll_calc.h"

#include "core/format.h"
#include "core/money.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::payroll {

namespace {

QString trCard(const char *text)
{
    return QCoreApplication::translate("tandivo::payroll", text);
}

} // namespace

QList<EstimateRow> estimateRows(const std::optional<EstimateInput> &input, const QString &currency)
{
    // Worked out unrounded; each figure shown rounds its exact amount, as the payslip stores it.
    const auto money = [&currency](double x) { return format::money(currency, roundWorkedCents(x)); };
    const QString none = QStringLiteral("\u2014");
    QList<EstimateRow> rows{{QStringLiteral("estimateGross"), trCard("Gross"), none},
                            {QStringLiteral("estimateSsnit"), trCard("SSNIT (5.5%)"), none},
                            {QStringLiteral("estimatePaye"), trCard("PAYE (tax)"), none},
                            {QStringLiteral("estimateOther"), trCard("Other deductions"), none},
                            {QStringLiteral("estimateNet"), trCard("Estimated net pay"), none, true}};
    if (!input)
        return rows;
    // With a basic salary of 1,000, allowances of 200 and the labelled rate of 5.5%, gross is
    // 1,200, SSNIT 55 and the taxable pay 1,145. Deductions do not lower the taxable pay.
    const double basic = input->basic;
    const double ssnit = basic * kSsnitEmployeeRate;
    const double taxable = basic + input->allowances - ssnit;
    rows[0].amount = money(basic + input->allowances);
    rows[1].amount = QStringLiteral("- ") + money(ssnit);
    // The tax is never asked for on a negative amount; such pay counts as 0.
    rows[2].amount = QStringLiteral("- ") + money(computePaye(taxable < 0 ? 0 : taxable));
    rows[3].amount = QStringLiteral("- ") + money(input->deductions);
    // Worked out from the inputs, not from the rounded figures above, so adding those up may
    // differ by a cent or so.
    rows[4].amount = money(netPay(basic, input->allowances, input->deductions));
    return rows;
}

EstimateCard::EstimateCard(const QString &currency, QWidget *parent)
    : ui::Card(parent, QStringLiteral("estimateCard")), m_currency(currency)
{
    column()->addWidget(ui::label(tr("Estimated monthly pay"), ui::TextRole::title, this));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);
    int at = 0;
    for (const EstimateRow &r : estimateRows(std::nullopt, currency)) {
        // The bold net row gets a line above it, which takes a grid row of its own; hence the
        // separate counter.
        if (r.bold) {
            auto *rule = new QFrame(this);
            rule->setFrameShape(QFrame::HLine);
            grid->addWidget(rule, at++, 0, 1, 2);
        }
        QLabel *label = ui::label(r.label, r.bold ? ui::TextRole::title : ui::TextRole::body, this);
        QLabel *figure = ui::label(r.amount, r.bold ? ui::TextRole::title : ui::TextRole::body, this, r.name);
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::setEmphasis(label, r.bold);
        ui::setEmphasis(figure, r.bold);
        grid->addWidget(label, at, 0);
        grid->addWidget(figure, at, 1);
        // Appended in row order, which showEstimate() relies on.
        m_figures.append(figure);
        ++at;
    }
    column()->addLayout(grid);
    m_note = ui::wrappedLabel(tr("Enter each amount as a number of 0 or more to see the estimate."),
                              ui::TextRole::helper, this, QStringLiteral("estimateNote"));
    column()->addWidget(m_note);
    m_note->hide();
}

void EstimateCard::showEstimate(const std::optional<EstimateInput> &input)
{
    const QList<EstimateRow> rows = estimateRows(input, m_currency);
    for (int i = 0; i < rows.size(); ++i)
        m_figures.at(i)->setText(rows.at(i).amount);
    // The note explains the dashes, so it shows only while there is no input.
    m_note->setVisible(!input);
}

} // namespace tandivo::payroll

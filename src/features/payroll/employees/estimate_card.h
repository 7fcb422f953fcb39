#pragma once

// The employee form's live estimate of a month's pay: gross, the employee's
// social security, the tax, the other deductions and the estimated net pay,
// worked out again at every keystroke of an amount. While an amount cannot be
// taken (it does not read, or is below 0) the figures show "—": an estimate
// never counts such an amount as 0.
//
//     m_card->showEstimate(EstimateInput{basic, allowances, deductions});   // or std::nullopt
//
// The figures are "estimateGross", "estimateSsnit", "estimatePaye",
// "estimateOther" and "estimateNet".

#include "shared/ui/card.h"

#include <QList>
#include <QString>

#include <optional>

class QLabel;

namespace tandivo::payroll {

struct EstimateInput
{
    double basic = 0;
    double allowances = 0;
    double deductions = 0;
};

struct EstimateRow
{
    QString name; // the figure's object name
    QString label;
    QString amount;
    bool bold = false;
};

// The card's rows; "—" for every amount when there is no input.
QList<EstimateRow> estimateRows(const std::optional<EstimateInput> &input, const QString &currency);

class EstimateCard : public ui::Card
{
    Q_OBJECT
public:
    EstimateCard(const QString &currency, QWidget *parent = nullptr);

    void showEstimate(const std::optional<EstimateInput> &input);

private:
    QString m_currency;
    QList<QLabel *> m_figures;
    QLabel *m_note;
};

} // namespace tandivo::payroll

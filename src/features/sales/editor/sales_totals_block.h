#pragma once

// The totals under the lines, aligned right: "Untaxed Amount", "Tax" (only
// when some line carries tax), a rule, and "Total" in bold, each amount as
// the currency code and two decimals.
//
// Object names: "untaxedAmount", "taxAmount", "totalAmount".

#include <QWidget>

class QLabel;

namespace tandivo::sales {

class SalesTotalsBlock : public QWidget
{
    Q_OBJECT
public:
    explicit SalesTotalsBlock(QWidget *parent = nullptr);

    void showAmounts(const QString &currency, double subtotal, double tax, double total);

private:
    QLabel *m_untaxed;
    QLabel *m_tax;
    QLabel *m_taxCaption;
    QLabel *m_total;
};

} // namespace tandivo::sales

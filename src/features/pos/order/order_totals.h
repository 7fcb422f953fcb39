#pragma once

// The totals under the order lines: the offer savings (green, when there
// are any), the untaxed amount and the tax (faded, when there is tax), and
// the total in bold.

#include <QWidget>

class QLabel;

namespace tandivo::pos {

class CartProvider;

class OrderTotals : public QWidget
{
    Q_OBJECT
public:
    explicit OrderTotals(QWidget *parent = nullptr);

    void present(const CartProvider &cart);

private:
    QWidget *m_offers;
    QLabel *m_offersLabel;
    QLabel *m_offersAmount;
    QWidget *m_untaxed;
    QLabel *m_untaxedAmount;
    QWidget *m_tax;
    QLabel *m_taxAmount;
    QLabel *m_total;
};

} // namespace tandivo::pos

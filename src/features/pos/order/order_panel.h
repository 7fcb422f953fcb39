#pragma once

// The till's order panel, top to bottom: the lines of the sale (or "Order
// is empty"), the totals, the customer row, the keypad and the pay buttons.
// The till fills it from the cart and its own state and is told of every
// action.

#include <QWidget>

class QStackedWidget;

namespace tandivo::pos {

class CustomerRow;
class Keypad;
class OrderLinesModel;
class OrderTotals;
class PayButtons;
class RowButtonView;

class OrderPanel : public QWidget
{
    Q_OBJECT
public:
    explicit OrderPanel(QWidget *parent = nullptr);

    OrderLinesModel *lines() const { return m_model; }
    RowButtonView *lineView() const { return m_view; }
    OrderTotals *totals() const { return m_totals; }
    CustomerRow *customerRow() const { return m_customers; }
    Keypad *keypad() const { return m_keypad; }
    PayButtons *payButtons() const { return m_pay; }

    // Shows the lines, or "Order is empty" when there are none.
    void showEmpty(bool empty);
    // Brings the line's row into view.
    void scrollToRow(int row);

Q_SIGNALS:
    void lineClicked(int row);
    void removeClicked(int row);

private:
    OrderLinesModel *m_model;
    RowButtonView *m_view;
    QStackedWidget *m_linesStack;
    OrderTotals *m_totals;
    CustomerRow *m_customers;
    Keypad *m_keypad;
    PayButtons *m_pay;
};

} // namespace tandivo::pos

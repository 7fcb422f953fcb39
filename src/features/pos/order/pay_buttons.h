#pragma once

// The buttons at the foot of the order panel. In restaurant dine-in
// service: the way back to the tables, "Send to Kitchen", and "Bill /
// Payment" for a user who may take it; otherwise "Payment", or a disabled
// "Payment not permitted" for a user who may not complete orders.

#include <QWidget>

class QPushButton;

namespace tandivo::pos {

class PayButtons : public QWidget
{
    Q_OBJECT
public:
    struct State
    {
        bool dineIn = false; // restaurant dine-in service
        bool mayPay = false;
        bool hasLines = false;
        double total = 0;
        QString tableName;    // in dine-in service; empty for none
        bool sending = false; // the order is on its way to the kitchen
    };

    explicit PayButtons(QWidget *parent = nullptr);

    void setState(const State &state);

Q_SIGNALS:
    void payRequested();
    void sendToKitchenRequested();
    void tablesRequested();

private:
    QPushButton *m_tables;
    QPushButton *m_sendToKitchen;
    QPushButton *m_bill;
    QPushButton *m_pay;
    QPushButton *m_notPermitted;
};

} // namespace tandivo::pos

#pragma once

// Reprints of any recorded sale: find it by its number (every kind is
// listed), and its till receipt opens as it was recorded, marked as a
// reprint and naming the user who recorded it, ready to print.
//
// Object names: "reprintScreen"; "reprintSalesSearch",
// "reprintSalesSearchButton", "reprintSalesList"; the receipt dialog's (see
// receipt_text_dialog.h).

#include "data/models/sales_order.h"

#include <QCoro/QCoroTask>

#include <QWidget>

namespace tandivo {
class AppScope;
}

namespace tandivo::sales {

class SaleSearchList;

class ReprintScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ReprintScreen(AppScope &scope, QWidget *parent = nullptr);

private:
    QCoro::Task<> openReceipt(SalesOrder sale);

    AppScope &m_scope;
    SaleSearchList *m_list;
};

} // namespace tandivo::sales

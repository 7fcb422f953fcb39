#pragma once

// The end of a sale: "Paid · <methods>", the change to give, the receipt
// text, "Print" (as often as asked) and "New Order", which closes it.

#include "features/pos/checkout/sale_recording.h"

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"

class QPushButton;

namespace tandivo::devices {
class Devices;
}

namespace tandivo::pos {

class SaleCompleteDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    SaleCompleteDialog(devices::Devices &devices, PaymentResult payment, RecordedSale sale,
                       QWidget *parent = nullptr);

    QCoro::Task<> print();

private:
    devices::Devices &m_devices;
    RecordedSale m_sale;
    QPushButton *m_print;
};

// Shows the dialog over the till and waits until it closes.
QCoro::Task<> showSaleComplete(QWidget *till, devices::Devices &devices, PaymentResult payment,
                               RecordedSale sale);

} // namespace tandivo::pos

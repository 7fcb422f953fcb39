#pragma once

// "Which order arrived?": one choice an open order, its number and supplier,
// and under it its lines, what is still due, the deposits and whether part
// of it came already.
//
// Object names: "orderChoiceDialog", choices "orderChoice", "cancelChoice".

#include "services/purchasing/purchase_order.h"
#include "shared/ui/dialog_frame.h"

#include <optional>

namespace tandivo::purchasing {

// The second line of a choice: "3 line(s) · GHS 1,250.00 · GHS 200.00 paid · part-delivered",
// in the order's own currency.
QString orderChoiceDetail(const PurchaseOrder &order, const QString &businessCurrency);

class OrderChoiceDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    OrderChoiceDialog(QWidget *parent, const QList<PurchaseOrder> &orders, const QString &businessCurrency);

    // The index of the order chosen.
    std::optional<int> chosen() const { return m_chosen; }

private:
    std::optional<int> m_chosen;
};

} // namespace tandivo::purchasing

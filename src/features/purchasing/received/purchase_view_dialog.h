#pragma once

// The purchase view: number and supplier as its title, the reference, one
// line a movement (quantity × unit cost), the total, what was paid and the
// balance (total less paid), and the actions that apply: "Pay supplier"
// while something is owed, "Return goods" on a received purchase with a
// total, "Correct" for a manager on a receipt nothing was paid on that is
// no correction itself, and always "WhatsApp" and "Print / Save PDF",
// which leave the view open.
//
// Object names: "purchaseView", "purchaseReference", "movementRow",
// "viewTotal", "viewPaid", "viewBalance", "closeView", "payFromView",
// "returnFromView", "correctFromView", "whatsappPurchase", "printPurchase".

#include "services/purchasing/purchase_record.h"
#include "shared/ui/dialog_frame.h"

#include <functional>

namespace tandivo::purchasing {

class PurchaseViewDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    enum class Choice { none, pay, returnGoods, correct };

    // `share` and `print` run while the view stays open, given the view to report in.
    PurchaseViewDialog(QWidget *parent, const PurchaseRecord &record, const QString &currency, bool managerOrAbove,
                       std::function<void(QWidget *)> share, std::function<void(QWidget *)> print);

    Choice choice() const { return m_choice; }

private:
    void choose(Choice c);

    Choice m_choice = Choice::none;
};

} // namespace tandivo::purchasing

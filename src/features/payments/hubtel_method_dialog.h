#pragma once

#include "shared/ui/dialog_frame.h"

namespace tandivo::payments {

// "Take GHS 12.50": a mobile-money prompt on the customer's phone, or the
// Hubtel checkout page. Ends with the choice, or rejected when closed
// without one.
class HubtelMethodDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    enum Choice { prompt = 2, checkoutPage = 3 };

    HubtelMethodDialog(QWidget *parent, double amount);
};

} // namespace tandivo::payments

#pragma once

#include "services/payments/pay_prompts.h"
#include "shared/ui/dialog_frame.h"

#include <QUrl>

namespace tandivo::payments {

// "Payment link": the message to send, "Copy" (the address alone, to the
// clipboard; the dialog stays), and "WhatsApp" and "Email", which end it with
// that choice.
class PaymentLinkDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    enum Choice { whatsapp = 2, email = 3 };

    PaymentLinkDialog(QWidget *parent, LinkSetup setup);

private:
    void copy();

    LinkSetup m_setup;
};

} // namespace tandivo::payments

#pragma once

#include "services/payments/payment_intent.h"
#include "services/payments/payment_requests.h"
#include "services/payments/payment_service.h"

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace tandivo::ui {
class BusyButton;
class FormField;
} // namespace tandivo::ui

namespace tandivo::payments {

// "Mobile Money prompt": the customer's number, network and name. "Send
// prompt" asks the service to prompt the customer's phone and ends accepted
// with the started payment; the form stays, with the reason, when the number
// is too short or the service refuses. Nothing can be pressed while the
// request runs, so one press starts one payment.
class MomoPromptDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    MomoPromptDialog(QWidget *parent, PaymentService service, PaymentPurpose purpose, QString phone,
                     std::optional<QString> name);

    // The started payment, once accepted.
    const PaymentIntent &intent() const { return m_intent; }

private:
    bool checkNumber();
    QCoro::Task<> send();

    PaymentService m_service;
    PaymentPurpose m_purpose;
    ui::FormField *m_number;
    QComboBox *m_network;
    ui::FormField *m_name;
    PaymentIntent m_intent;
};

} // namespace tandivo::payments

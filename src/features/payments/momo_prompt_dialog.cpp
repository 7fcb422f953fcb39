/*
 * Collects a mobile number, network and optional name, and starts a Hubtel mobile-money payment
 * from them. The number check runs first and keeps the form open when it fails; then send() builds
 * the request, awaits the service and stores the started payment for the caller to read. An error
 * thrown there leaves nothing stored.
 */
#include "features/payments/momo_prompt_dialog.h"

#include "services/payments/momo_number.h"
#include "services/payments/share_texts.h"

#include "services/payments/payment_status.h"

#include "core/user_error.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace tandivo::payments {

MomoPromptDialog::MomoPromptDialog(QWidget *parent, PaymentService service, PaymentPurpose purpose,
                                   QString phone, std::optional<QString> name)
    : DialogFrame(parent, {.objectName = QStringLiteral("momoPromptDialog"),
                           .title = tr("Mobile Money prompt"),
                           .width = ui::DialogWidth::narrow}),
      m_service(service), m_purpose(std::move(purpose))
{
    // Read from the member, because the purpose parameter was already moved into it.
    body()->addWidget(
        ui::label(amountText(m_purpose.amount), ui::TextRole::headline, this, QStringLiteral("momoAmount")));

    m_number = new ui::FormField(QStringLiteral("momoNumber"), tr("Customer mobile number"), this);
    m_number->setHint(tr("024 123 4567"));
    m_number->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_number->edit()->setText(phone);
    body()->addWidget(m_number);

    m_network = new QComboBox;
    m_network->setObjectName(QStringLiteral("momoNetwork"));
    // The label is what the user sees; the id travels as item data, and send() puts it in the
    // request as the channel.
    for (const MomoNetwork &n : momoNetworks())
        m_network->addItem(n.label, n.id);
    body()->addWidget(new ui::FormField(m_network, QStringLiteral("momoNetwork"), tr("Network"), this));

    m_name = new ui::FormField(QStringLiteral("momoName"), tr("Customer name (optional)"), this);
    m_name->edit()->setText(name.value_or(QString()));
    body()->addWidget(m_name);

    failureLine()->setObjectName(QStringLiteral("momoError"));
    addDismissButton(QStringLiteral("cancelPrompt"), tr("Cancel"));
    addConfirmButton(QStringLiteral("sendPrompt"), tr("Send prompt"));
    setConfirmCheck([this] { return checkNumber(); });
    setConfirmAction([this] { return send(); });
    m_number->edit()->setFocus();
}

bool MomoPromptDialog::checkNumber()
{
    if (!isValidMomoNumber(m_number->edit()->text().trimmed())) {
        m_number->setError(tr("Enter a valid mobile number."));
        m_number->edit()->setFocus();
        return false;
    }
    m_number->setError(std::nullopt);
    return true;
}

QCoro::Task<> MomoPromptDialog::send()
{
    const QString name = m_name->edit()->text().trimmed();
    HubtelMomoRequest request;
    // Copied rather than moved, so a second try after a failure still has the purpose.
    request.purpose = m_purpose;
    // A name of spaces only trims to empty and becomes "Customer" too.
    request.customerName = name.isEmpty() ? QStringLiteral("Customer") : name;
    // Sent as typed: the service reads the spaces and signs itself.
    request.customerMsisdn = m_number->edit()->text().trimmed();
    request.channel = m_network->currentData().toString();

    QPointer<MomoPromptDialog> self(this);
    QCoro::Task<PaymentIntent> started = m_service.startHubtelMomo(std::move(request));
    const PaymentIntent intent = co_await std::move(started);
    // An empty reference is accepted only for a payment already approved: no id with any other
    // status throws, while a present id passes whatever the status.
    if (intent.intentId.isEmpty() && paymentStatusOf(intent.status) != PaymentStatus::approved)
        throw UserError(tr("The payment service sent no payment reference."));
    // The dialog may have been closed during the request; its member is written only while it
    // exists.
    if (self)
        m_intent = intent;
}

} // namespace tandivo::payments

#include "features/payments/momo_prompt_dialog.h"

#include "features/payments/dialog_parts.h"
#include "services/payments/momo_number.h"
#include "services/payments/share_texts.h"

#include "services/payments/payment_status.h"

#include "core/async.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::payments {

MomoPromptDialog::MomoPromptDialog(QWidget *parent, PaymentService service, PaymentPurpose purpose,
                                   QString phone, std::optional<QString> name)
    : QDialog(parent), m_service(service), m_purpose(std::move(purpose))
{
    setObjectName(QStringLiteral("momoPromptDialog"));
    setFixedWidth(360);
    const DialogParts parts = layoutDialog(this, tr("Mobile Money prompt"));

    parts.column->addWidget(
        ui::label(amountText(m_purpose.amount), ui::TextRole::headline, this, QStringLiteral("momoAmount")));

    m_number = new ui::FormField(QStringLiteral("momoNumber"), tr("Customer mobile number"), this);
    m_number->setHint(tr("024 123 4567"));
    m_number->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_number->edit()->setText(phone);
    parts.column->addWidget(m_number);

    m_network = new QComboBox;
    m_network->setObjectName(QStringLiteral("momoNetwork"));
    for (const MomoNetwork &n : momoNetworks())
        m_network->addItem(n.label, n.id);
    parts.column->addWidget(new ui::FormField(m_network, QStringLiteral("momoNetwork"), tr("Network"), this));

    m_name = new ui::FormField(QStringLiteral("momoName"), tr("Customer name (optional)"), this);
    m_name->edit()->setText(name.value_or(QString()));
    parts.column->addWidget(m_name);

    m_error = ui::wrappedLabel(QString(), ui::TextRole::error, this, QStringLiteral("momoError"));
    m_error->hide();
    parts.column->addWidget(m_error);

    m_cancel = ui::button(ui::ButtonRole::text, QStringLiteral("cancelPrompt"), tr("Cancel"), this);
    m_cancel->setAutoDefault(false);
    m_send = new ui::BusyButton(QStringLiteral("sendPrompt"), tr("Send prompt"), this);
    m_send->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_send, &QPushButton::clicked, this, [this] { startDetached(send()); });
    parts.actions->addWidget(m_cancel);
    parts.actions->addWidget(m_send);
    m_number->edit()->setFocus();
}

void MomoPromptDialog::reject()
{
    if (!m_sending)
        QDialog::reject();
}

void MomoPromptDialog::setSending(bool sending)
{
    m_sending = sending;
    m_send->setBusy(sending);
    m_cancel->setEnabled(!sending);
    for (QWidget *input : {m_number->input(), static_cast<QWidget *>(m_network), m_name->input()})
        input->setEnabled(!sending);
}

QCoro::Task<> MomoPromptDialog::send()
{
    if (m_sending)
        co_return;
    ui::showText(m_error, std::nullopt);
    const QString number = m_number->edit()->text().trimmed();
    if (!isValidMomoNumber(number)) {
        m_number->setError(tr("Enter a valid mobile number."));
        m_number->edit()->setFocus();
        co_return;
    }
    m_number->setError(std::nullopt);
    const QString name = m_name->edit()->text().trimmed();

    HubtelMomoRequest request;
    request.purpose = m_purpose;
    request.customerName = name.isEmpty() ? QStringLiteral("Customer") : name;
    // Sent as typed: the service reads the spaces and signs itself.
    request.customerMsisdn = number;
    request.channel = m_network->currentData().toString();

    QPointer<MomoPromptDialog> self(this);
    setSending(true);
    QCoro::Task<PaymentIntent> started = m_service.startHubtelMomo(std::move(request));
    QCoro::Task<std::optional<PaymentIntent>> guarded =
        ui::guarded(this, std::move(started), ui::OnFailure::line(m_error));
    const std::optional<PaymentIntent> intent = co_await std::move(guarded);
    if (!self)
        co_return;
    setSending(false);
    if (!intent)
        co_return;
    if (intent->intentId.isEmpty() && paymentStatusOf(intent->status) != PaymentStatus::approved) {
        ui::showText(m_error, tr("The payment service sent no payment reference."));
        co_return;
    }
    m_intent = *intent;
    accept();
}

} // namespace tandivo::payments

/*
 * Shows the payment field, the method list and the balance, and reports edits without keeping the
 * amount or the method itself. Edits leave as signals, and the owner hands the values back with
 * the total through showAmounts(), which sets the captions, the visibility and the balance. The
 * amount's own text is not written there, so an update does not disturb what is being typed.
 */
#include "features/sales/editor/payment_block.h"

#include "core/format.h"
#include "services/sales/sales_document_draft.h"
#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/money_field.h"
#include "shared/ui/number_text.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::sales {

// m_amount has to be declared before m_field, because members are initialised in declaration order
// and the form field is built around it.
PaymentBlock::PaymentBlock(bool layby, QWidget *parent)
    : QWidget(parent), m_layby(layby), m_amount(new ui::MoneyField(QStringLiteral("amountPaid"))),
      m_field(new ui::FormField(m_amount, QStringLiteral("amountPaid"), QString(), this)),
      m_methodCaption(ui::label(tr("How it was paid"), ui::TextRole::label, this)),
      m_method(ui::comboBox(QStringLiteral("paymentMethod"), ui::ComboWidth::full, this)),
      m_balance(ui::label(QString(), ui::TextRole::helper, this, QStringLiteral("balance")))
{
    setObjectName(QStringLiteral("paymentBlock"));
    setFixedWidth(280);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_field);
    column->addWidget(m_methodCaption);
    // The code is stored as the item's data and is what methodChanged carries; the translated
    // label is for display.
    const std::pair<QString, QString> methods[] = {{QStringLiteral("cash"), tr("Cash")},
                                                   {QStringLiteral("card"), tr("Card")},
                                                   {QStringLiteral("mobile_money"), tr("Mobile Money")},
                                                   {QStringLiteral("bank"), tr("Bank Transfer")}};
    for (const auto &[code, label] : methods)
        m_method->addItem(label, code);
    column->addWidget(m_method);
    m_balance->setAlignment(Qt::AlignRight);
    column->addWidget(m_balance);

    connect(m_amount, &QLineEdit::textChanged, this,
            [this](const QString &text) { Q_EMIT amountChanged(ui::readNumber(text).value_or(0)); });
    // Connected after the list is filled, so adding the items announces no method.
    connect(m_method, &QComboBox::currentIndexChanged, this, [this] {
        const QString code = m_method->currentData().toString();
        // Without a current item the data reads as an empty string, and the signal then carries
        // cash.
        Q_EMIT methodChanged(code.isEmpty() ? QStringLiteral("cash") : code);
    });
}

QLineEdit *PaymentBlock::amountEdit() const
{
    return m_amount;
}

void PaymentBlock::showAmounts(const QString &currency, double total, double amountPaid,
                               const QString &method)
{
    m_field->setLabel(m_layby ? tr("Initial deposit (%1)").arg(currency)
                              : tr("Amount paid now (optional, %1)").arg(currency));
    // An amount at or below the epsilon counts as nothing paid, and the method is hidden together
    // with its caption.
    const bool paid = amountPaid > kPaidEpsilon;
    m_methodCaption->setVisible(paid);
    m_method->setVisible(paid);
    ui::selectData(m_method, method);
    // Paying more than the total shows zero, not a negative debt: of a total of 100, 30 paid
    // leaves 70, while 120 paid gives max(0, -20) = 0.
    m_balance->setText(
        tr("Balance (customer debt): %1 %2").arg(currency, format::fixed(std::max(0.0, total - amountPaid))));
}

} // namespace tandivo::sales

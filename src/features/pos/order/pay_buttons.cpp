/*
 * Creates all five buttons once and lets setState decide which are visible, enabled and how they
 * are labelled. Each call sets the whole picture from the given State, so nothing carries over
 * from an earlier one. Clicks leave as signals without data, and the receiver has to know the
 * order itself.
 */
#include "features/pos/order/pay_buttons.h"

#include "features/pos/figures/till_text.h"
#include "shared/ui/buttons.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::pos {

namespace {

// Button texts come partly from the service (the table's name): no "&" may
// turn into a shortcut mark.
QString buttonText(QString text)
{
    // Qt draws "&&" as a single "&", so a table named "A & B" is passed as "A && B" and shows as
    // "A & B".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

PayButtons::PayButtons(QWidget *parent)
    : QWidget(parent),
      m_tables(ui::button(ui::ButtonRole::text, QStringLiteral("tablesButton"), QString(), this)),
      m_sendToKitchen(ui::button(ui::ButtonRole::filled, QStringLiteral("sendToKitchenButton"),
                                 tr("Send to Kitchen"), this)),
      m_bill(ui::button(ui::ButtonRole::outlined, QStringLiteral("billButton"), QString(), this)),
      m_pay(ui::button(ui::ButtonRole::filled, QStringLiteral("payButton"), QString(), this)),
      m_notPermitted(ui::button(ui::ButtonRole::outlined, QStringLiteral("paymentNotPermitted"),
                                tr("Payment not permitted"), this, Glyph::lock))
{
    setObjectName(QStringLiteral("payButtons"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 12);
    column->setSpacing(6);
    m_sendToKitchen->setFixedHeight(52);
    m_bill->setFixedHeight(48);
    m_pay->setFixedHeight(52);
    m_notPermitted->setFixedHeight(52);
    m_notPermitted->setEnabled(false);
    for (QPushButton *b : {m_tables, m_sendToKitchen, m_bill, m_pay, m_notPermitted})
        column->addWidget(b);
    // An aligned widget keeps its own width, while the buttons without an alignment fill the
    // column.
    column->setAlignment(m_tables, Qt::AlignLeft);
    connect(m_pay, &QPushButton::clicked, this, &PayButtons::payRequested);
    // Both payment buttons raise the same signal; they differ in look and in when they are shown.
    connect(m_bill, &QPushButton::clicked, this, &PayButtons::payRequested);
    connect(m_sendToKitchen, &QPushButton::clicked, this, &PayButtons::sendToKitchenRequested);
    connect(m_tables, &QPushButton::clicked, this, &PayButtons::tablesRequested);
    // The default State has neither dineIn nor mayPay, so until the owner calls setState only the
    // disabled "Payment not permitted" button shows.
    setState({});
}

void PayButtons::setState(const State &state)
{
    m_tables->setVisible(state.dineIn);
    m_tables->setText(state.tableName.isEmpty() ? tr("Tables")
                                                : buttonText(tr("Table %1 · change").arg(state.tableName)));
    m_sendToKitchen->setVisible(state.dineIn);
    // Disabled while sending, so a second tap cannot ask for the same order again once the owner
    // has set that flag.
    m_sendToKitchen->setEnabled(state.hasLines && !state.sending);
    // In dine-in service a user without mayPay sees no payment button at all; the notice at the
    // end is for other service only.
    m_bill->setVisible(state.dineIn && state.mayPay);
    m_bill->setEnabled(state.hasLines);
    m_bill->setText(tr("Bill / Payment   %1").arg(tillMoney(state.total)));
    m_pay->setVisible(!state.dineIn && state.mayPay);
    m_pay->setEnabled(state.hasLines);
    m_pay->setText(tr("Payment   %1").arg(tillMoney(state.total)));
    // Together with m_pay this covers service outside dine-in: exactly one of the two is visible
    // there.
    m_notPermitted->setVisible(!state.dineIn && !state.mayPay);
}

} // namespace tandivo::pos

/*
 * Offers one button for each order it is given; a click stores that order's index and accepts the
 * dialog. The index counts in the list passed to the constructor, so the caller must look it up in
 * that same list, unchanged.
 */
#include "features/purchasing/goods_receipt/order_choice_dialog.h"

#include "core/format.h"
#include "shared/ui/buttons.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::purchasing {

QString orderChoiceDetail(const PurchaseOrder &order, const QString &businessCurrency)
{
    const QString currency = order.currencyCode(businessCurrency);
    QStringList parts{QObject::tr("%1 line(s)").arg(order.lines.size()), format::money(currency, order.outstandingValue)};
    // The deposit and the delivery note are added only when they apply: an order of 2 lines with
    // 500 due and neither reads "2 line(s) · GHS 500.00".
    if (order.unusedDeposit > 0)
        parts.append(QObject::tr("%1 paid").arg(format::money(currency, order.unusedDeposit)));
    if (order.partlyDelivered)
        parts.append(QObject::tr("part-delivered"));
    return parts.join(QStringLiteral(" · "));
}

OrderChoiceDialog::OrderChoiceDialog(QWidget *parent, const QList<PurchaseOrder> &orders, const QString &currency)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("orderChoiceDialog"), .title = tr("Which order arrived?")})
{
    for (int i = 0; i < orders.size(); ++i) {
        const PurchaseOrder &o = orders[i];
        QPushButton *choice = ui::button(
            ui::ButtonRole::text, QStringLiteral("orderChoice"),
            tr("%1 - %2").arg(o.purchaseNo, o.supplierName) + u'\n' + orderChoiceDetail(o, currency), this);
        // The index is captured by value, as the loop variable and the list reference do not
        // outlive the constructor.
        connect(choice, &QPushButton::clicked, this, [this, i] {
            m_chosen = i;
            accept();
        });
        body()->addWidget(choice);
    }
    addDismissButton(QStringLiteral("cancelChoice"), tr("Cancel"));
}

} // namespace tandivo::purchasing

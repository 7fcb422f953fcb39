/*
 * Sets up the plain mode's button and wording: a press on the base panel's button is passed on as
 * orderAsked, and nothing here changes the form itself.
 */
#include "features/purchasing/goods_receipt/plain_receipt_panel.h"

#include <QPushButton>

namespace tandivo::purchasing {

PlainReceiptPanel::PlainReceiptPanel(AppScope &scope, QWidget *parent)
    : ReceiptModePanel(ui::ButtonRole::outlined, QStringLiteral("fromOrder"), tr("From an order"),
                       Glyph::pendingActions, parent),
      m_posting(scope)
{
    connect(button(), &QPushButton::clicked, this, &PlainReceiptPanel::orderAsked);
}

ReceiptModePanel::Heading PlainReceiptPanel::heading() const
{
    // No tone is set, unlike the correction mode, which asks for the warning colour.
    return {.title = tr("Goods Receipt"),
            .tone = std::nullopt,
            .help = tr("Receive stock from a supplier (updates cost price)"),
            .receive = tr("Receive into Stock"),
            .receiving = tr("Receiving...")};
}

} // namespace tandivo::purchasing

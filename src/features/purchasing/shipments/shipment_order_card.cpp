/*
 * Shows one order as a header that folds a body open and shut. The constructor builds everything
 * from the order it is given and nothing refreshes it later, so a changed order needs a new card.
 * The header's checked state drives the fold: its toggled signal shows or hides the body, swaps
 * the arrow and announces the change. The pay and remove buttons merely emit signals, leaving the
 * work to whoever connects to them.
 */
#include "features/purchasing/shipments/shipment_order_card.h"

#include "core/format.h"
#include "services/purchasing/purchase_record.h"
#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/layout_builder.h"
#include "shared/ui/roles.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::purchasing {

ShipmentOrderCard::ShipmentOrderCard(const ShipmentOrder &order, const QString &currency, bool locked,
                                     QWidget *parent)
    : QFrame(parent), m_body(new QWidget(this))
{
    setObjectName(QStringLiteral("shipmentOrderCard"));
    setProperty("orderId", order.id);
    ui::setSurfaceRole(this, ui::SurfaceRole::card);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);

    auto *header = new QToolButton(this);
    header->setObjectName(QStringLiteral("orderCardHeader"));
    header->setAutoRaise(true);
    header->setCheckable(true);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QLabel *title = ui::label(order.supplierName.value_or(tr("Supplier")), ui::TextRole::rowTitle, header,
                              QStringLiteral("orderCardTitle"));
    ui::setEmphasis(title, true);
    QLabel *line = ui::label(shipmentOrderLine(order, currency),
                             order.isPaid() ? ui::TextRole::success : ui::TextRole::warning, header,
                             QStringLiteral("orderCardLine"));
    QLabel *total = ui::label(format::money(currency, order.total), ui::TextRole::amount, header,
                              QStringLiteral("orderCardTotal"));
    ui::setEmphasis(total, true);
    QLabel *arrow = icons::label(Glyph::expandMore, 22, ui::color(ui::ColorRole::mutedText), header);
    ui::HBox{ui::LayoutItem(ui::VBox{title, line}).stretch(1), total, arrow}.attachTo(header);
    // A tool button takes its size from its own text and icon, not from a layout placed inside it.
    // The height is therefore worked out from the two stacked labels plus 12 pixels; without it
    // they could be cut off.
    header->setMinimumHeight(title->sizeHint().height() + line->sizeHint().height() + 12);
    column->addWidget(header);

    m_body->setObjectName(QStringLiteral("orderCardBody"));
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 4, 0, 0);
    for (const ShipmentOrderLine &l : order.lines) {
        auto *row = new QWidget(m_body);
        row->setObjectName(QStringLiteral("orderLineRow"));
        // Created empty so that the label's own font can measure the name. A name wider than 320
        // pixels is cut with an ellipsis, and the tooltip keeps it in full.
        QLabel *name = ui::label(QString(), ui::TextRole::body, row, QStringLiteral("orderLineName"));
        name->setText(name->fontMetrics().elidedText(l.productName, Qt::ElideRight, 320));
        name->setToolTip(l.productName);
        QLabel *quantity = ui::label(
            QStringLiteral("%1 × %2").arg(quantityText(l.quantity), format::money(currency, l.unitCost)),
            ui::TextRole::helper, row, QStringLiteral("orderLineQty"));
        QLabel *value = ui::label(format::money(currency, l.quantity * l.unitCost), ui::TextRole::body, row,
                                  QStringLiteral("orderLineValue"));
        ui::HBox{ui::stretched(name, 1), quantity, value}.attachTo(row);
        body->addWidget(row);
    }
    auto *divider = new QFrame(m_body);
    divider->setFrameShape(QFrame::HLine);
    body->addWidget(divider);
    auto *foot = new QHBoxLayout;
    foot->addWidget(ui::label(tr("Paid %1").arg(format::money(currency, order.paid())), ui::TextRole::helper,
                              m_body, QStringLiteral("orderPaid")));
    foot->addStretch(1);
    // On a locked shipment or a paid order the button is never created and payButton() returns
    // null, so callers must test it.
    if (!locked && !order.isPaid()) {
        m_pay = ui::button(ui::ButtonRole::outlined, QStringLiteral("payOrder"), tr("Pay"), m_body,
                           Glyph::payments);
        connect(m_pay, &QPushButton::clicked, this, &ShipmentOrderCard::payRequested);
        foot->addWidget(m_pay);
    }
    // The same holds for removeButton(), which is null unless the shipment is open and the order
    // can be removed.
    if (!locked && order.removable()) {
        m_remove = new QToolButton(m_body);
        m_remove->setObjectName(QStringLiteral("removeOrder"));
        m_remove->setToolTip(tr("Remove order"));
        m_remove->setIcon(icons::icon(Glyph::deleteOutline, 20, ui::color(ui::ColorRole::error)));
        m_remove->setAutoRaise(true);
        connect(m_remove, &QToolButton::clicked, this, &ShipmentOrderCard::removeRequested);
        foot->addWidget(m_remove);
    }
    body->addLayout(foot);
    column->addWidget(m_body);
    // The header starts unchecked, so the body has to start hidden for the two to agree.
    m_body->hide();

    // The signal comes with a real change of state, from a click or from setUnfolded() alike.
    connect(header, &QToolButton::toggled, this, [this, arrow](bool on) {
        m_body->setVisible(on);
        arrow->setText(icons::text(on ? Glyph::expandLess : Glyph::expandMore));
        Q_EMIT foldChanged(on);
    });
}

bool ShipmentOrderCard::unfolded() const
{
    // Asks for the body's own hidden flag. isVisible() would also be false while the card or one
    // of its parents is not shown, and an unfolded card would then pass for folded.
    return !m_body->isHidden();
}

void ShipmentOrderCard::setUnfolded(bool unfolded)
{
    // Goes through the header so that body, arrow and foldChanged follow together; setting the
    // state it already has emits nothing. The lookup relies on the object name given in the
    // constructor.
    findChild<QToolButton *>(QStringLiteral("orderCardHeader"))->setChecked(unfolded);
}

} // namespace tandivo::purchasing

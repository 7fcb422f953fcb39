/*
 * Asks which shipment an order should join and attaches it through the service. The constructor
 * builds the choice from the open shipments it is given, and the confirm button runs track(),
 * which stores the resulting shipment id for the caller to read once the dialog closes. That id
 * stays empty until an attach succeeds, which is how the caller tells a dismissed dialog from a
 * finished one.
 */
#include "features/purchasing/orders/track_dialog.h"

#include "services/purchasing/shipment_service.h"
#include "services/scope/app_scope.h"
#include "shared/ui/form_field.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace tandivo::purchasing {

QList<Shipment> openShipments(const QList<Shipment> &all)
{
    QList<Shipment> out;
    for (const Shipment &s : all) {
        if (s.open())
            out.append(s);
    }
    return out;
}

TrackDialog::TrackDialog(QWidget *parent, AppScope &scope, ActionKey key, QString orderId,
                         const QString &purchaseNo, const std::optional<QString> &reference,
                         const QList<Shipment> &open)
    : ui::DialogFrame(parent,
                      {.objectName = QStringLiteral("trackDialog"), .title = tr("Track %1").arg(purchaseNo)}),
      m_scope(scope), m_key(std::move(key)), m_orderId(std::move(orderId)),
      m_reference(new ui::FormField(QStringLiteral("trackReference"),
                                    tr("Reference (container, waybill, invoice no)"), this))
{
    body()->addWidget(ui::wrappedLabel(tr("Put this order in a consignment so its freight and clearing costs "
                                          "land on the goods when they arrive."),
                                       ui::TextRole::helper, this, QStringLiteral("trackNote")));
    // Without open shipments m_shipment stays null, and track() takes that to mean a new shipment.
    if (!open.isEmpty()) {
        m_shipment = new QComboBox(this);
        m_shipment->setObjectName(QStringLiteral("trackShipment"));
        // Keeps index 0 for the new shipment, so the open ones start at 1; track() and the
        // visibility of the reference both rely on this.
        m_shipment->addItem(tr("Open a new shipment"), QVariant());
        for (const Shipment &s : open)
            m_shipment->addItem(QStringLiteral("%1 - %2").arg(s.shipmentNo, s.status), s.id);
        body()->addWidget(
            new ui::FormField(m_shipment, QStringLiteral("trackShipment"), tr("Shipment"), this));
        // The reference names a new shipment only.
        connect(m_shipment, &QComboBox::currentIndexChanged, this,
                [this](int index) { m_reference->setVisible(index <= 0); });
    }
    m_reference->edit()->setText(reference.value_or(QString()));
    body()->addWidget(m_reference);
    addDismissButton(QStringLiteral("cancelTrack"), tr("Cancel"));
    addConfirmButton(QStringLiteral("confirmTrack"), tr("Track"));
    setConfirmAction([this] { return track(); }, ui::OnFailure::snackBar());
    ui::tellKeptOnClose(this, m_key);
}

// Has no catch of its own: a failed attach throws out of the wait, leaves m_shipmentId empty and
// is reported by the confirm action's handler.
QCoro::Task<> TrackDialog::track()
{
    QPointer<TrackDialog> self(this);
    std::optional<QString> existing;
    // With two open shipments, index 2 sends the second one's id; index 0, or no selection at -1,
    // leaves existing empty.
    if (m_shipment && m_shipment->currentIndex() > 0)
        existing = m_shipment->currentData().toString();
    OrderTracking tracking{.orderId = m_orderId, .shipmentId = existing, .reference = m_reference->edit()->text()};
    ShipmentService service(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<QString> attaching = service.attach(std::move(tracking), m_key);
    const QString id = co_await std::move(attaching);
    // The dialog may have been destroyed during the wait, so the member is written only while it
    // still exists.
    if (self)
        m_shipmentId = id;
}

} // namespace tandivo::purchasing

#include "features/purchasing/shipments/shipments_page.h"

#include "features/purchasing/list_row.h"
#include "features/purchasing/shipments/shipment_chip.h"

#include "core/format.h"
#include "shared/empty_state.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::purchasing {

QString destinationName(const QList<Branch> &branches, const QString &branchId)
{
    for (const Branch &b : branches) {
        if (b.id == branchId)
            return b.name;
    }
    return QString();
}

ShipmentsPage::ShipmentsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shipmentsPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->addWidget(
        ui::wrappedLabel(
            tr("Consignments — group orders from several suppliers and track them until they land"),
            ui::TextRole::helper, this, QStringLiteral("shipmentsHint")),
        1);
    QPushButton *add = ui::button(ui::ButtonRole::filled, QStringLiteral("newShipmentButton"),
                                  tr("New Shipment"), this, Glyph::add);
    connect(add, &QPushButton::clicked, this, &ShipmentsPage::createRequested);
    // A desktop has no pull-down: the lists load again from here.
    QPushButton *refresh = ui::button(ui::ButtonRole::text, QStringLiteral("refreshShipments"), tr("Refresh"),
                                      this, Glyph::refresh);
    connect(refresh, &QPushButton::clicked, this, &ShipmentsPage::reloadRequested);
    top->addWidget(refresh);
    top->addWidget(add);
    column->addLayout(top);

    m_empty = new EmptyState(
        Glyph::localShipping, tr("No shipments yet"),
        tr("Create a shipment to consolidate orders from different suppliers into one arrival."),
        tr("New Shipment"), [this] { Q_EMIT createRequested(); });
    m_empty->setObjectName(QStringLiteral("noShipments"));
    column->addWidget(m_empty, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_rows = new QWidget(m_scroll);
    m_rowColumn = new QVBoxLayout(m_rows);
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(0);
    m_rowColumn->addStretch(1);
    m_scroll->setWidget(m_rows);
    column->addWidget(m_scroll, 1);
    setShipments({}, {}, QString());
}

void ShipmentsPage::setShipments(const QList<Shipment> &shipments, const QList<Branch> &branches,
                                 const QString &currency)
{
    while (m_rowColumn->count() > 1) {
        QLayoutItem *item = m_rowColumn->takeAt(0);
        delete item->widget();
        delete item;
    }
    bool first = true;
    for (const Shipment &s : shipments) {
        if (!first) {
            auto *divider = new QFrame(m_rows);
            divider->setFrameShape(QFrame::HLine);
            divider->setObjectName(QStringLiteral("shipmentDivider"));
            m_rowColumn->insertWidget(m_rowColumn->count() - 1, divider);
        }
        first = false;
        auto *row = new ListRow(QStringLiteral("shipmentRow"), m_rows);
        row->setGlyph(Glyph::localShipping, ui::ColorRole::primary);
        row->setTitle(s.title());
        row->setBadge(QStringLiteral("x"), ui::ColorRole::mutedText);
        row->badgeLabel()->setObjectName(QStringLiteral("shipmentChip"));
        showShipmentChip(row->badgeLabel(), s.status);
        row->setSubtitle(shipmentListLine(s, destinationName(branches, s.destinationBranchId), currency));
        row->setTrailing(format::money(currency, s.orderedTotal), ui::TextRole::amount,
                         s.owing() ? tr("owing %1").arg(format::money(currency, s.balanceTotal)) : tr("paid"),
                         s.owing() ? ui::TextRole::warning : ui::TextRole::success);
        row->setProperty("shipmentId", s.id);
        connect(row, &QAbstractButton::clicked, this, [this, id = s.id] { Q_EMIT openRequested(id); });
        m_rowColumn->insertWidget(m_rowColumn->count() - 1, row);
    }
    m_empty->setVisible(shipments.isEmpty());
    m_scroll->setVisible(!shipments.isEmpty());
}

} // namespace tandivo::purchasing

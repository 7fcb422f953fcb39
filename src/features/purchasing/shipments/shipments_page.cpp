/*
 * Shows a hint row with two buttons and, below it, either a painted list or an empty panel,
 * depending on what setShipments was last given. The constructor builds the widgets and ends with
 * an empty fill, so the page is in a proper state before data arrives. A fill writes the model's
 * rows and a parallel list of ids in one pass, and a chosen row is turned back into an id through
 * that list. The page loads nothing itself: its buttons and rows emit signals for its owner to act
 * on.
 */
#include "features/purchasing/shipments/shipments_page.h"

#include "features/purchasing/shipments/shipment_chip.h"

#include "core/format.h"
#include "shared/empty_state.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/list_page.h"
#include "shared/ui/painted_row_model.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/row_delegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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

ShipmentsPage::ShipmentsPage(QWidget *parent)
    : QWidget(parent), m_list(new ui::RecordListView(QStringLiteral("shipmentList"), this)),
      m_model(new ui::RowTextsModel(this))
{
    setObjectName(QStringLiteral("shipmentsPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    // The stretch of 1 gives the hint the spare width, which keeps both buttons at the far end of
    // the row.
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
    // The panel and the list both have stretch 1. A hidden widget takes no room in a layout, so
    // whichever one is visible fills the page.
    column->addWidget(m_empty, 1);
    m_list->setModel(m_model);
    ui::paintRows(m_list, {.height = 56, .margin = 12, .glyphSlot = 36});
    // The row is an index into m_ids, so the list must show the model's rows in the order of the
    // last fill.
    ui::onRecordChosen(m_list, this, [this](int row) {
        if (row >= 0 && row < m_ids.size())
            Q_EMIT openRequested(m_ids.at(row));
    });
    column->addWidget(m_list, 1);
    // Has to come last, as it uses the model, the panel and the list.
    setShipments({}, {}, QString());
}

void ShipmentsPage::setShipments(const QList<Shipment> &shipments, const QList<Branch> &branches,
                                 const QString &currency)
{
    QList<ui::RowTexts> rows;
    rows.reserve(shipments.size());
    m_ids.clear();
    for (const Shipment &s : shipments) {
        const ShipmentStatusLook look = shipmentStatusLook(s.status);
        // With an ordered total of 500 and a balance of 120, the figure reads 500 and the caption
        // "owing 120" in the warning tone; once owing() is false the caption is "paid" in the
        // success tone.
        rows.append(ui::RowTexts{
            .glyph = Glyph::localShipping,
            .tone = ui::ColorRole::primary,
            .title = s.title(),
            .chip = look.word,
            .chipTone = chipTone(look.tone),
            .subtitle = shipmentListLine(s, destinationName(branches, s.destinationBranchId), currency),
            .figure = format::money(currency, s.orderedTotal),
            .caption = s.owing() ? tr("owing %1").arg(format::money(currency, s.balanceTotal)) : tr("paid"),
            .captionTone = s.owing() ? ui::ColorRole::warning : ui::ColorRole::success});
        m_ids.append(s.id);
    }
    // The ids are complete before the model changes, so a row chosen as a result of the change
    // already finds its id.
    m_model->setRecords(std::move(rows));
    m_empty->setVisible(shipments.isEmpty());
    m_list->setVisible(!shipments.isEmpty());
}

} // namespace tandivo::purchasing

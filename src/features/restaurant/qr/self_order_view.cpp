/*
 * Switches between a notice and a page of codes, depending on whether there is a slug. The
 * constructor builds both pages once, and present() can then be called repeatedly with fresh data.
 * The shop's card is rebuilt only when the slug differs from the one shown, while the list of
 * table codes is made anew on each call that has a slug. Both kinds of link come from
 * selfOrderLink(), with the table's id added for the per-table ones.
 */
#include "features/restaurant/qr/self_order_view.h"

#include "features/restaurant/qr/qr_card.h"
#include "features/restaurant/qr/table_codes_view.h"

#include "services/restaurant/self_order_code.h"
#include "shared/empty_state.h"
#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::restaurant {

SelfOrderView::SelfOrderView(QWidget *parent)
    : QWidget(parent), m_pages(new QStackedWidget(this)), m_codes(new TableCodesView)
{
    setObjectName(QStringLiteral("selfOrderView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pages);

    m_missing = new EmptyState(
        Glyph::qrCodeScanner, tr("Self-order not available yet"),
        tr("Your shop needs a public link first. Save your business details under Settings → Business."),
        std::nullopt, {}, m_pages);
    m_missing->setObjectName(QStringLiteral("selfOrderMissing"));
    m_pages->addWidget(m_missing);

    // The shop's code at the left, the tables' codes filling the rest.
    m_codesPage = new QWidget(m_pages);
    auto *row = new QHBoxLayout(m_codesPage);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    auto *shop = new QWidget(m_codesPage);
    shop->setFixedWidth(340);
    auto *shopColumn = new QVBoxLayout(shop);
    shopColumn->setContentsMargins(0, 0, 0, 0);
    shopColumn->setSpacing(8);
    shopColumn->addWidget(ui::label(tr("Scan to order"), ui::TextRole::title, shop));
    shopColumn->addWidget(ui::wrappedLabel(
        tr("One code does it all: guests scan with their phone camera, choose dine-in (and type their table "
           "number), take-away or delivery (with their phone), then order. It lands in the till's Orders tray "
           "and fires to the kitchen."),
        ui::TextRole::helper, shop));
    // An empty holder keeps the card's place in the column, so present() can swap the card without
    // touching the rest of the layout.
    m_shopSlot = new QWidget(shop);
    new QVBoxLayout(m_shopSlot);
    m_shopSlot->layout()->setContentsMargins(0, 0, 0, 0);
    shopColumn->addWidget(m_shopSlot);
    shopColumn->addWidget(ui::wrappedLabel(
        tr("Phones cannot open these codes yet: they hold the link's query only, with no web address in front."),
        ui::TextRole::note, shop, QStringLiteral("selfOrderCaveat")));
    shopColumn->addStretch(1);
    row->addWidget(shop, 0, Qt::AlignTop);

    m_tablesPart = new QWidget(m_codesPage);
    auto *tables = new QVBoxLayout(m_tablesPart);
    tables->setContentsMargins(0, 0, 0, 0);
    tables->setSpacing(8);
    tables->addWidget(ui::label(tr("Optional: per-table codes"), ui::TextRole::title, m_tablesPart));
    tables->addWidget(ui::wrappedLabel(
        tr("Prefer not to have guests type a table number? A per-table code pre-fills the table automatically."),
        ui::TextRole::helper, m_tablesPart));
    // The codes view was created without a parent; from here on the tables' part owns it.
    m_codes->setParent(m_tablesPart);
    tables->addWidget(m_codes, 1);
    row->addWidget(m_tablesPart, 1);
    m_pages->addWidget(m_codesPage);
}

void SelfOrderView::present(const std::optional<QString> &slug, const QList<DiningFloor> &floors)
{
    if (!slug || slug->isEmpty()) {
        // With the slug forgotten, the next usable one builds a new card even if it is the same as
        // before.
        m_shownSlug.reset();
        m_pages->setCurrentWidget(m_missing);
        return;
    }
    // On the first call no slug is remembered, which differs from a present one, so the card is
    // built then too.
    if (m_shownSlug != slug) {
        if (m_shopCard) {
            // deleteLater() waits for the event loop. Hiding the old card now takes it out of the
            // layout, so it does not share the slot with the new one until then.
            m_shopCard->hide();
            m_shopCard->deleteLater();
        }
        m_shopCard = new QrCard(tr("Scan to order — dine-in, take-away & delivery"), selfOrderLink(*slug));
        m_shopSlot->layout()->addWidget(m_shopCard);
        m_shownSlug = slug;
    }
    QList<TableCode> codes;
    // Both names go into one arg() call, so a table name that contains "%2" is not taken for a
    // place to fill.
    for (const DiningFloor &floor : floors)
        for (const DiningTable &table : floor.tables)
            codes.append({tr("Table %1 (%2)").arg(table.name, floor.name), selfOrderLink(*slug, table.id)});
    // Without tables the heading and its hint disappear along with the grid, and the shop's code
    // stands alone.
    m_tablesPart->setVisible(!codes.isEmpty());
    m_codes->setCodes(std::move(codes));
    m_pages->setCurrentWidget(m_codesPage);
}

} // namespace tandivo::restaurant

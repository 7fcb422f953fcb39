/*
 * Rebuilds the whole page from each answer: setPurchases() empties the column, then adds either an
 * error panel, an empty panel, or a header with a scrolling column of row widgets. Nothing is kept
 * between calls except the column itself, so a row's click handler carries its own record. Refresh
 * and retry only emit reloadRequested; the owner is expected to call setPurchases() again.
 */
#include "features/purchasing/received_page.h"

#include "features/purchasing/list_row.h"

#include "services/purchasing/purchase_history.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::purchasing {

// The column stays empty until the first setPurchases().
ReceivedPage::ReceivedPage(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("receivedPage"));
    m_column->setContentsMargins(0, 0, 0, 0);
}

void ReceivedPage::setPurchases(const QList<PurchaseRecord> &records, const std::optional<QString> &error)
{
    // takeAt() hands over the layout item but not its widget, so both are let go separately, the
    // widget being read before its item is deleted. The widget goes by deleteLater() because this
    // call can come from a click on a button inside it.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (error) {
        auto *panel = new EmptyState(Glyph::cloudOff, tr("Could not load your purchases"),
                                     *error + tr("\n\nYour receipts are safe — this is only the list failing to arrive."),
                                     tr("Retry"), [this] { Q_EMIT reloadRequested(); }, this);
        panel->setObjectName(QStringLiteral("purchasesFailed"));
        m_column->addWidget(panel);
        return;
    }
    const QList<PurchaseRecord> receipts = receiptsOf(records);
    if (receipts.isEmpty()) {
        // What receiptsOf() left out is taken as still on order: with 4 records and no receipts
        // the message is given 4.
        const int ordered = int(records.size() - receipts.size());
        // No pull-down on a desktop: the panel offers the refresh itself.
        auto *panel = new EmptyState(Glyph::receiptLong, tr("No purchases yet"), noReceiptsMessage(ordered),
                                     tr("Refresh"), [this] { Q_EMIT reloadRequested(); }, this);
        panel->setObjectName(QStringLiteral("noPurchases"));
        m_column->addWidget(panel);
        return;
    }
    auto *head = new QWidget(this);
    auto *hl = new QHBoxLayout(head);
    hl->setContentsMargins(0, 0, 0, 0);
    QLabel *count = ui::label(tr("%1 receipt(s)").arg(receipts.size()), ui::TextRole::body, head,
                              QStringLiteral("receiptCount"));
    ui::setEmphasis(count, true);
    hl->addWidget(count, 1);
    QPushButton *refresh = ui::button(ui::ButtonRole::text, QStringLiteral("refreshPurchases"), QString(), head,
                                      Glyph::refresh);
    refresh->setToolTip(tr("Refresh"));
    connect(refresh, &QPushButton::clicked, this, [this] { Q_EMIT reloadRequested(); });
    hl->addWidget(refresh);
    m_column->addWidget(head);

    auto *scroll = new QScrollArea(this);
    // Lets the inner widget follow the width of the scroll area, so the rows fill it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *rows = new QWidget(scroll);
    auto *rc = new QVBoxLayout(rows);
    rc->setContentsMargins(0, 0, 0, 0);
    rc->setSpacing(0);
    // Read once for all the rows; a currency changed later shows only after the next
    // setPurchases().
    const QString currency = m_scope.settings().settings().currency;
    for (const PurchaseRecord &r : receipts) {
        const HistoryRow texts = historyRow(r, currency);
        auto *row = new ListRow(QStringLiteral("purchaseRow"), rows);
        row->setGlyph(texts.settled ? Glyph::checkCircle : Glyph::schedule,
                      texts.settled ? ui::ColorRole::success : ui::ColorRole::warning);
        row->setTitle(texts.title);
        row->setSubtitle(texts.subtitle);
        row->setTrailing(texts.total, ui::TextRole::amount, texts.owing,
                         texts.settled ? ui::TextRole::success : ui::TextRole::warning);
        // The record is captured by value, since the receipts list is gone once this method
        // returns while the row can be clicked long after.
        connect(row, &QAbstractButton::clicked, this, [this, r] { Q_EMIT openRequested(r); });
        rc->addWidget(row);
    }
    // Takes up the spare height when the rows do not fill the view, so a few receipts stay
    // together at the top instead of spreading out.
    rc->addStretch(1);
    scroll->setWidget(rows);
    // The stretch gives the scroll area all the height the header does not need.
    m_column->addWidget(scroll, 1);
}

} // namespace tandivo::purchasing

/*
 * Shows the stock totals as a scrolling column of cards, or an empty state when there is no stock
 * item. The constructor builds both pages once, and setSummary() then picks the page and refills
 * the cards and the category model on each call, so no figures are kept here. A press on the
 * low-stock card leaves as reviewLowRequested, for the owner of the page to act on.
 */
#include "features/stock/levels/stock_summary_page.h"

#include "features/stock/levels/category_total_model.h"
#include "features/stock/levels/stock_low_warning.h"

#include "core/format.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/ui/card.h"
#include "shared/ui/labels.h"
#include "shared/ui/notice.h"
#include "shared/ui/roles.h"
#include "shared/ui/row_delegate.h"
#include "shared/ui/stat_card.h"

#include <QHBoxLayout>
#include <QListView>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::stock {

StockSummaryPage::StockSummaryPage(QWidget *parent)
    : QWidget(parent), m_states(new QStackedWidget(this)),
      m_noStock(new EmptyState(Glyph::insights, tr("No stock yet"),
                               tr("Totals appear here once stock is received into a branch.")))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_states);
    m_noStock->setObjectName(QStringLiteral("noStockYet"));
    // The order of the two addWidget() calls on m_states matters: the empty state becomes index 0
    // and the scroll area index 1, and setSummary() selects them by number. Adding it here also
    // gives the empty state its parent.
    m_states->addWidget(m_noStock);

    auto *scroll = new QScrollArea(m_states);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(12);

    m_lowWarning = new LowWarningCard(content);
    connect(m_lowWarning, &LowWarningCard::activated, this, &StockSummaryPage::reviewLowRequested);
    column->addWidget(m_lowWarning);

    auto *pair = new QHBoxLayout;
    pair->setSpacing(12);
    m_totalItems =
        new ui::StatCard(QStringLiteral("totalItems"), tr("Total items"), content, Glyph::inventory);
    m_stockValue =
        new ui::StatCard(QStringLiteral("stockValue"), tr("Stock value (cost)"), content, Glyph::wallet);
    pair->addWidget(m_totalItems, 1);
    pair->addWidget(m_stockValue, 1);
    column->addLayout(pair);
    m_retailValue = new ui::StatCard(QStringLiteral("retailValue"), tr("Retail value"), content, Glyph::sell);
    column->addWidget(m_retailValue);

    column->addWidget(ui::label(tr("By category"), ui::TextRole::title, content));
    // Rows painted from a model: the page scrolls as a whole, so the list is
    // as tall as its rows and paints only those in sight.
    auto *card = new ui::Card(content, QStringLiteral("categoryCard"));
    m_categoryModel = new CategoryTotalModel(this);
    m_categories = new QListView(card);
    m_categories->setObjectName(QStringLiteral("categoryList"));
    m_categories->setModel(m_categoryModel);
    m_categories->setItemDelegate(new ui::RowDelegate({}, m_categories));
    m_categories->setUniformItemSizes(true);
    m_categories->setFrameShape(QFrame::NoFrame);
    m_categories->setSelectionMode(QAbstractItemView::NoSelection);
    m_categories->setFocusPolicy(Qt::NoFocus);
    m_categories->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both scroll bars are off because the list is to be as tall as its content; the outer scroll
    // area does the scrolling. This relies on setSummary() setting the height again whenever the
    // rows change.
    m_categories->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_categories->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    card->add(m_categories);
    column->addWidget(card);
    column->addStretch(1);
    scroll->setWidget(content);
    m_states->addWidget(scroll);
}

// Fills the cards even when `noItems` hides them, so the scrolling page does not keep older
// figures behind the empty state. A low count of 0 hides the warning, and any count above 0 shows
// it with that number in its title.
void StockSummaryPage::setSummary(const StockSummary &summary, bool noItems, const QString &currency)
{
    m_states->setCurrentIndex(noItems ? 0 : 1);
    m_lowWarning->setVisible(summary.lowCount > 0);
    m_lowWarning->setTitle(QString::number(summary.lowCount) + tr(" item(s) low on stock"));
    m_totalItems->setFigure(quantityText(summary.quantity));
    m_stockValue->setFigure(format::money(currency, summary.costValue));
    m_retailValue->setFigure(format::money(currency, summary.retailValue));

    m_categoryModel->setTotals(summary.categories, currency);
    // Must follow setTotals(), since the height is taken from the new row count: 5 rows give five
    // times the row height, and no rows give 0. The height used here has to match what the
    // delegate draws, or rows would be cut off or leave a gap.
    m_categories->setFixedHeight(m_categoryModel->rowCount() * ui::RowLook().height);
}

} // namespace tandivo::stock

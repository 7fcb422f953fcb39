/*
 * Shows stock totals as cards with a list of categories beneath, or an empty state when there are
 * no items. The constructor builds both views once, and setSummary() then picks the view, replaces
 * the figures and rebuilds the category rows. The page works nothing out from the stock itself:
 * its totals arrive ready-made, and a tap on the low-stock card is passed on as a signal.
 */
#include "features/stock/stock_summary_page.h"

#include "features/stock/stock_low_warning.h"

#include "core/format.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/ui/card.h"
#include "shared/ui/labels.h"
#include "shared/ui/notice.h"
#include "shared/ui/roles.h"
#include "shared/ui/stat_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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
    // The empty state is made without a parent and becomes the stack's child here. Being added
    // first gives it index 0 and the scroll area below index 1, the numbers setSummary() relies
    // on.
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
    auto *card = new ui::Card(content, QStringLiteral("categoryList"));
    m_categories = card;
    // Kept so that setSummary() can refill the rows without rebuilding the card around them.
    m_categoryRows = card->column();
    column->addWidget(card);
    column->addStretch(1);
    scroll->setWidget(content);
    m_states->addWidget(scroll);
}

// Can be called again after each load, as nothing from the previous summary is kept. With noItems
// set, the figures are still filled in, but on the view that is out of sight.
void StockSummaryPage::setSummary(const StockSummary &summary, bool noItems, const QString &currency)
{
    m_states->setCurrentIndex(noItems ? 0 : 1);
    // A count of 0 hides the card; 3 shows it with "3 item(s) low on stock".
    m_lowWarning->setVisible(summary.lowCount > 0);
    m_lowWarning->setTitle(QString::number(summary.lowCount) + tr(" item(s) low on stock"));
    m_totalItems->setFigure(quantityText(summary.quantity));
    m_stockValue->setFigure(format::money(currency, summary.costValue));
    m_retailValue->setFigure(format::money(currency, summary.retailValue));

    // takeAt() removes an entry from the layout but leaves its widget alive under the card, so
    // both are deleted. Taking index 0 each time works because the rest move up, and the loop ends
    // when the layout is empty and returns null.
    while (QLayoutItem *item = m_categoryRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int n = 0;
    for (const CategoryTotal &c : summary.categories) {
        auto *row = new QWidget(m_categories);
        // Numbered by position, starting at 0 on each fill, so a name such as "category_0" means
        // the first row and not a particular category.
        row->setObjectName(QStringLiteral("category_%1").arg(n++));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(4, 6, 4, 6);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(ui::label(c.name, ui::TextRole::body, row, QStringLiteral("categoryName")));
        texts->addWidget(
            ui::label(categorySubtitle(c), ui::TextRole::caption, row, QStringLiteral("categoryCounts")));
        // The stretch gives the texts the spare width and pushes the value to the right edge.
        line->addLayout(texts, 1);
        auto *value = new QVBoxLayout;
        value->setSpacing(2);
        QLabel *money = ui::label(format::money(currency, c.costValue), ui::TextRole::body, row,
                                  QStringLiteral("categoryValue"));
        ui::setEmphasis(money, true);
        value->addWidget(money, 0, Qt::AlignRight);
        value->addWidget(ui::label(tr("at cost"), ui::TextRole::caption, row), 0, Qt::AlignRight);
        line->addLayout(value);
        m_categoryRows->addWidget(row);
    }
}

} // namespace tandivo::stock

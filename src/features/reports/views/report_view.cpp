#include "features/reports/views/report_view.h"

#include "features/reports/views/block_chart.h"
#include "features/reports/views/report_hero_view.h"
#include "features/reports/views/report_tables.h"
#include "features/reports/views/summary_box.h"

#include "core/off_thread.h"
#include "shared/ui/block_table.h"
#include "shared/ui/card.h"
#include "shared/ui/labels.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::reports {

namespace {

// Cards added in one turn of the event loop, at most this long.
constexpr int kFillBudgetMs = 12;

} // namespace

ReportView::ReportView(const QString &objectName, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(objectName);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_more.setSingleShot(true);
    m_more.setInterval(0);
    connect(&m_more, &QTimer::timeout, this, &ReportView::addCards);
}

void ReportView::showReport(ReadReport report)
{
    // Blocks of the last report not yet shown: long ones take a while to free.
    if (isFilling())
        releaseOffThread(std::exchange(m_blocks, {}));
    m_blocks = std::move(report.blocks);
    m_currency = std::move(report.currency);
    m_next = 0;
    m_cards = 0;
    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("reportCards"));
    m_cardsLayout = new QVBoxLayout(column);
    m_cardsLayout->setContentsMargins(16, 12, 16, 24);
    m_cardsLayout->setSpacing(12);
    if (!report.hero.tiles.isEmpty())
        m_cardsLayout->addWidget(new KpiGrid(report.hero.tiles, column));
    if (report.hero.chart)
        m_cardsLayout->addWidget(headlineCard(*report.hero.chart, m_currency, column));
    if (m_blocks.isEmpty() && report.hero.isEmpty()) {
        QLabel *none = ui::label(tr("No data for this report."), ui::TextRole::helper, column,
                                 QStringLiteral("reportNoData"));
        m_cardsLayout->addStretch(1);
        m_cardsLayout->addWidget(none, 0, Qt::AlignCenter);
    }
    m_cardsLayout->addStretch(1);
    delete takeWidget();
    setWidget(column);
    // Set while the view shows: it would stay hidden.
    column->show();
    m_column = column;
    addCards();
}

void ReportView::addCards()
{
    QElapsedTimer clock;
    clock.start();
    while (m_next < m_blocks.size()) {
        const int index = int(m_next++);
        QWidget *card = cardFor(index, m_blocks[index]);
        // Before the closing stretch.
        m_cardsLayout->insertWidget(m_cardsLayout->count() - 1, card);
        ++m_cards;
        if (clock.elapsed() >= kFillBudgetMs)
            break;
    }
    if (m_next < m_blocks.size()) {
        m_more.start();
        return;
    }
    // Each block was moved into its card.
    m_blocks.clear();
    m_next = 0;
    Q_EMIT filled();
}

QWidget *ReportView::cardFor(int index, ReadBlock &block)
{
    const QString n = QString::number(index);
    auto *card = new ui::Card(m_column, QStringLiteral("reportCard_") + n);
    QLabel *title =
        ui::wrappedLabel(block.title, ui::TextRole::title, card, QStringLiteral("reportCardTitle_") + n);
    card->add(title);
    if (block.hasHeaders) {
        if (QWidget *chart = blockChart(QStringLiteral("reportChart_") + n, block.chart, m_currency, card))
            card->add(chart);
        card->add(sortableReportTable(QStringLiteral("reportTable_") + n, std::move(block.table), card));
    } else {
        card->add(new SummaryBox(QStringLiteral("reportSummary_") + n, std::move(block.summary), card));
    }
    return card;
}

} // namespace tandivo::reports

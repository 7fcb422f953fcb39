/*
 * Builds the top of a graphical report: key-figure tiles that rearrange themselves as the width
 * changes, and one headline chart in a card. The tiles are made once, and each resize only moves
 * them between grid cells when the column count changes.
 */
#include "features/reports/views/report_hero_view.h"

#include "features/reports/views/block_chart.h"

#include "shared/ui/card.h"
#include "shared/ui/labels.h"
#include "shared/ui/stat_card.h"

#include <QGridLayout>
#include <QResizeEvent>

namespace tandivo::reports {

KpiGrid::KpiGrid(const QList<Kpi> &tiles, QWidget *parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("reportKpis"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(12);
    for (int i = 0; i < tiles.size(); ++i) {
        const Kpi &k = tiles.at(i);
        auto *tile = new ui::StatCard(QStringLiteral("reportKpi_") + QString::number(i), k.label, this);
        tile->setBadge(k.glyph, ui::hueColor(k.hue));
        tile->setFigureFits(true);
        tile->setFigure(k.value);
        m_tiles.append(tile);
    }
    place(kpiColumns(width()));
}

void KpiGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(kpiColumns(event->size().width()));
}

void KpiGrid::place(int columns)
{
    // The count starts at 0, so the first call from the constructor lays the tiles out; later
    // resizes within the same count cost nothing.
    if (columns == m_columns)
        return;
    m_columns = columns;
    // removeWidget only takes a tile out of the layout; it stays a child of the grid and is added
    // again below.
    for (ui::StatCard *tile : std::as_const(m_tiles))
        m_grid->removeWidget(tile);
    // All three columns are set, so going from three to two clears the third one's stretch, which
    // would otherwise hold empty width.
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    // Tile 4 lands in row 1, column 1 of three columns, or row 2, column 0 of two.
    for (int i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles.at(i), i / columns, i % columns);
}

QWidget *headlineCard(const HeadlineChart &chart, const QString &currency, QWidget *parent)
{
    auto *card = new ui::Card(parent, QStringLiteral("reportHeadline"));
    card->add(ui::wrappedLabel(chart.title, ui::TextRole::title, card, QStringLiteral("reportHeadlineTitle")));
    // The headline charts are the block charts' columns and ring, always drawn.
    const ChartPlan plan{chart.kind == HeadlineKind::ring ? ChartKind::composition : ChartKind::timeBars,
                         chart.points};
    if (QWidget *drawn = blockChart(QStringLiteral("reportHeadlineChart"), plan, currency, card))
        card->add(drawn);
    return card;
}

} // namespace tandivo::reports

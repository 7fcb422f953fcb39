#pragma once

// The hero of a report as the graphical view shows it: its key-figure tiles
// in a grid (three a row when wider than 640, else two; kpiColumns) and its
// headline chart in a card, the column chart with its caption or the ring
// with its legend.
//
// Object names: the grid "reportKpis" with tiles "reportKpi_<i>" (a StatCard:
// "reportKpi_<i>Label", "reportKpi_<i>Figure", "reportKpi_<i>Badge"); the card
// "reportHeadline", its title "reportHeadlineTitle" and chart "reportHeadlineChart"
// (block_chart.h names its parts).

#include "features/reports/blocks/report_hero.h"

#include <QList>
#include <QWidget>

class QGridLayout;

namespace tandivo::ui {
class StatCard;
}

namespace tandivo::reports {

class KpiGrid : public QWidget
{
    Q_OBJECT
public:
    KpiGrid(const QList<Kpi> &tiles, QWidget *parent = nullptr);

    int columns() const { return m_columns; }
    const QList<ui::StatCard *> &tiles() const { return m_tiles; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(int columns);

    QGridLayout *m_grid;
    QList<ui::StatCard *> m_tiles;
    int m_columns = 0;
};

QWidget *headlineCard(const HeadlineChart &chart, const QString &currency, QWidget *parent);

} // namespace tandivo::reports

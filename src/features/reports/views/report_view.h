#pragma once

// The graphical view of a report: one scrolling column, first the report's
// key figures and headline chart (report_hero_view.h), then each block in
// a card of its own (a summary as a box of lines, a table as a sortable table of
// at most 300 rows with its totals over all), or "No data for this report."
// when there is nothing to show. A report of many blocks is laid out a few
// cards at a time, so that the window never waits on it.
//
// Object names: the column "reportCards", the hero's "reportKpis" and
// "reportHeadline", each card "reportCard_<i>" with
// its table "reportTable_<i>" or summary "reportSummary_<i>" (i counts the
// blocks from 0), and "reportNoData". A table block's chart, when it gets
// one, stands above its table as "reportChart_<i>" (block_chart.h).

#include "features/reports/rules/report_reading.h"

#include <QScrollArea>
#include <QTimer>

class QVBoxLayout;

namespace tandivo::reports {

class ReportView : public QScrollArea
{
    Q_OBJECT
public:
    explicit ReportView(const QString &objectName, QWidget *parent = nullptr);

    void showReport(ReadReport report);
    // Whether cards are still being added.
    bool isFilling() const { return m_next < m_blocks.size(); }
    int cardCount() const { return m_cards; }

Q_SIGNALS:
    // Every card of the report shown last is in place.
    void filled();

private:
    void addCards();
    QWidget *cardFor(int index, ReadBlock &block);

    QWidget *m_column = nullptr;
    QVBoxLayout *m_cardsLayout = nullptr;
    QList<ReadBlock> m_blocks;
    QString m_currency;
    qsizetype m_next = 0;
    int m_cards = 0;
    QTimer m_more;
};

} // namespace tandivo::reports

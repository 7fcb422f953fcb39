#pragma once

// A ring of sections (a pie with a hole) and beside it a legend: a square
// of each section's colour, its label, cut to one line, and its share of
// the total in whole percent. The first few points become sections, in the
// order given; shares are taken of all points. A total that is not above
// zero shows the empty text instead.
//
//     auto *ring = new charts::RingChart(QStringLiteral("methodsRing"), this);
//     ring->setPoints(points);               // at most 8 sections unless setSections says
//
// Section i has seriesColor(i) of the theme. The ring is 150 px across:
// sections 40 thick around a hole of radius 32, 2 px apart. Parts: "NView",
// "NLegend" (one "NLegendRow" per section, each with a "NLegendLabel" and a
// "NLegendShare"), "NEmpty" after its name N.

#include "shared/charts/chart_point.h"

#include <QWidget>

#include <functional>

class QChart;
class QChartView;
class QLabel;
class QPieSeries;
class QStackedWidget;
class QVBoxLayout;

namespace tandivo::charts {

class RingChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int diameter = 150;
    static constexpr int thickness = 40;
    static constexpr int holeRadius = 32;
    static constexpr int sectionGap = 2;

    explicit RingChart(const QString &objectName, QWidget *parent = nullptr);

    void setPoints(QList<ChartPoint> points);
    const QList<ChartPoint> &points() const { return m_points; }
    void setSections(int most); // 8 unless set
    // A share in the legend; "12%" unless set.
    void setShareText(std::function<QString(int percent)> text);
    void setEmptyText(const QString &text); // "No data." unless set
    void setAnimated(bool animated);        // 150 ms; on unless set

    int sectionCount() const;
    // The middle of section i's band, in this widget's coordinates.
    QPointF sectionPoint(int index) const;
    QChart *chart() const { return m_chart; }

private:
    void rebuild();

    QList<ChartPoint> m_points;
    int m_most = 8;
    std::function<QString(int)> m_shareText;
    QStackedWidget *m_pages;
    QLabel *m_empty;
    QWidget *m_ring;
    QChartView *m_view;
    QChart *m_chart;
    QPieSeries *m_series = nullptr;
    QWidget *m_legend;
    QVBoxLayout *m_legendRows;
    // The legend's rows, one a section shown.
    struct LegendRow
    {
        QWidget *line = nullptr;
        QLabel *name = nullptr;
        QLabel *share = nullptr;
    };
    QList<LegendRow> m_rows;
};

} // namespace tandivo::charts

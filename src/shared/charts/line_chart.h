#pragma once

// A line through labelled values with the area under it filled faintly, in
// the primary colour: occupancy by day, revenue by month. Dots at the points
// when asked; about six labels on the bottom axis unless told; the left axis
// at round steps unless given its range and step.
//
//     auto *chart = new charts::LineChart(QStringLiteral("occupancyChart"), this);
//     const charts::ValueRange range = charts::roundedRange(values, 20, 100);   // 72.5 -> 0..80
//     chart->setValueRange(range, range.max / 4);
//     chart->setAxisValueText([](double v) { return QString::number(int(v)); });
//     chart->setDots(points.size() < 32);
//     chart->setPoints(points);
//
// Point i is at x = i. Parts: "NView" after its name N.

#include "shared/charts/chart_geometry.h"
#include "shared/charts/chart_point.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAreaSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;

namespace tandivo::charts {

class LineChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int axisWidth = 46;
    static constexpr int labelHeight = 30;

    explicit LineChart(const QString &objectName, QWidget *parent = nullptr);

    void setPoints(QList<ChartPoint> points);
    const QList<ChartPoint> &points() const { return m_points; }

    void setDots(bool dots);                               // off unless set
    void setLabelsWanted(int wanted);                      // about 6 unless set
    void setValueText(std::function<QString(double)> text);          // tooltips
    void setAxisValueText(std::function<QString(double)> text);      // compactNumber unless set
    void setAxisLabel(std::function<QString(const QString &)> text); // the label unless set
    // The value axis and its tick step; headroomRange from 0 and a round step unless set.
    void setValueRange(std::optional<ValueRange> range, std::optional<double> tickStep = std::nullopt);
    void setChartHeight(int height); // 240 unless set
    void setAnimated(bool animated); // 150 ms, linear; on unless set

    // Where point `index` is drawn, in this widget's coordinates.
    QPointF pointAt(int index) const;
    QChart *chart() const { return m_chart; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void place();

    QList<ChartPoint> m_points;
    bool m_dots = false;
    int m_labelsWanted = 6;
    std::function<QString(double)> m_valueText;
    std::function<QString(double)> m_axisValueText;
    std::function<QString(const QString &)> m_axisLabel;
    std::optional<ValueRange> m_range;
    std::optional<double> m_tickStep;
    int m_height = 240;
    QChartView *m_view;
    QChart *m_chart;
    QLineSeries *m_line = nullptr;
    QCategoryAxis *m_x = nullptr;
};

} // namespace tandivo::charts

#pragma once

// A column chart of labelled values, one column singled out in the
// highlight colour (the best day, say). The columns share the width; when
// more than fit, the chart scrolls sideways with narrow columns, and a note
// may say so. Left axis: values at round steps, in compact form unless told;
// bottom axis: every k-th label, k chosen so that they do not crowd.
//
//     auto *chart = new charts::ColumnChart(QStringLiteral("salesChart"), this);
//     chart->setValueText([currency](double v) { return format::money(currency, v); });   // tooltips
//     chart->setAxisLabel([](const QString &day) { return day.mid(5); });                  // "03-14"
//     chart->setScrollNote(tr("Scroll sideways for the rest of the period."));
//     chart->setPoints(points, charts::indexOfLargest(values));
//
// Its geometry is columnLayout() of chart_geometry.h for its width: the
// value axis keeps 46 px at the left and the labels 30 px at the foot.
// Parts: "NView" (the chart), "NScroll", "NNote", "NEmpty" after its name N.

#include "shared/charts/chart_geometry.h"
#include "shared/charts/chart_point.h"

#include <QWidget>

#include <functional>
#include <optional>

class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QLabel;
class QScrollArea;
class QStackedWidget;

namespace tandivo::charts {

class ColumnChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int axisWidth = 46;
    static constexpr int labelHeight = 30;

    explicit ColumnChart(const QString &objectName, QWidget *parent = nullptr);

    // `highlighted`: the column drawn in the highlight colour; none: no column.
    void setPoints(QList<ChartPoint> points, std::optional<int> highlighted = std::nullopt);
    const QList<ChartPoint> &points() const { return m_points; }
    std::optional<int> highlighted() const { return m_highlighted; }

    // A value in the tooltip (under the label); its shortest decimal unless set.
    void setValueText(std::function<QString(double)> text);
    // A value on the left axis; compactNumber unless set.
    void setAxisValueText(std::function<QString(double)> text);
    // What the bottom axis shows of a label; the label unless set.
    void setAxisLabel(std::function<QString(const QString &)> text);
    // The value axis and its tick step; headroomRange and a round step unless set.
    void setValueRange(std::optional<ValueRange> range, std::optional<double> tickStep = std::nullopt);
    void setChartHeight(int height); // 240 unless set
    void setEmptyText(const QString &text);  // "No data." unless set
    void setScrollNote(const QString &text); // under a chart that scrolls; none unless set
    void setAnimated(bool animated);         // 150 ms, linear; on unless set

    const ColumnLayout &layout() const { return m_layout; }
    // Where column `index` is drawn, in this widget's coordinates.
    QRectF barRect(int index) const;
    QChart *chart() const { return m_chart; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void place();

    QList<ChartPoint> m_points;
    std::optional<int> m_highlighted;
    std::function<QString(double)> m_valueText;
    std::function<QString(double)> m_axisValueText;
    std::function<QString(const QString &)> m_axisLabel;
    std::optional<ValueRange> m_range;
    std::optional<double> m_tickStep;
    ValueRange m_shownRange;
    ColumnLayout m_layout;
    int m_height = 240;
    bool m_animated = true;

    QStackedWidget *m_pages;
    QLabel *m_empty;
    QScrollArea *m_scroll;
    QChartView *m_view;
    QChart *m_chart;
    QBarSeries *m_series = nullptr;
    QLabel *m_note;
    QString m_scrollNote;
};

} // namespace tandivo::charts

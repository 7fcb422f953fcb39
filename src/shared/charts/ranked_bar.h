#pragma once

// Bars painted in a track: a share of the longest, one per row of a ranked
// list. ShareBar is the bar alone (under a category of the cash report);
// RankedBarRow a whole row: the label, the bar in its track, the value at
// the right, red below zero.
//
//     auto *bar = new charts::ShareBar(0.4, ui::ColorRole::error, row);   // 40 % of the track, red
//     bar->setTrack(ui::ColorRole::outlineVariant, 8);                     // a thin bar, rounded ends
//
//     // most: the largest absolute value among the rows shown
//     auto *line = new charts::RankedBarRow(QStringLiteral("rankedRow"), point.label,
//                                           charts::rankFill(point.value, most),
//                                           format::money(currency, point.value), point.value < 0, list);
//
// paintShareBar() draws the same bar into any painter (a delegate, a page).

#include "shared/ui/theme.h"

#include <QWidget>

class QPainter;

namespace tandivo::charts {

// The track (rounded by `radius`) and over it, from its left end, the bar:
// `fill` of its width, never narrower than `least` (a bar of 0 still shows).
void paintShareBar(QPainter &painter, const QRectF &track, double fill, const QColor &bar, const QColor &trackColour,
                   double radius, double least);

class ShareBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double fill READ fill CONSTANT)
public:
    // Rounded ends, 8 px high over the chart track unless setTrack says.
    ShareBar(double fill, ui::ColorRole bar, QWidget *parent = nullptr);
    void setTrack(ui::ColorRole track, int height);

    double fill() const { return m_fill; }
    ui::ColorRole barRole() const { return m_bar; }
    // Where the bar is painted, in this widget's coordinates.
    QRectF barRect() const;
    QSize sizeHint() const override { return {120, height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fill;
    ui::ColorRole m_bar;
    ui::ColorRole m_track = ui::ColorRole::chartTrack;
};

class RankedBarRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int labelWidth = 140;
    static constexpr int valueWidth = 96;
    static constexpr int trackHeight = 18;
    static constexpr int trackRadius = 4;
    static constexpr int leastBar = 2;

    // `fill`: the bar's share of its track (rankFill); `negative`: the bar in
    // the negative colour and the value in the error colour.
    RankedBarRow(const QString &objectName, QString label, double fill, QString value, bool negative,
                 QWidget *parent = nullptr);

    const QString &label() const { return m_label; }
    const QString &value() const { return m_value; }
    double fill() const { return m_fill; }
    bool isNegative() const { return m_negative; }
    QRectF trackRect() const;
    QRectF barRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    double m_fill;
    QString m_value;
    bool m_negative;
};

} // namespace tandivo::charts

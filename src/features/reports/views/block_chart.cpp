/*
 * Turns a chart plan into a ready widget, and can put new points into some of those widgets later.
 * blockChart picks a builder by the plan's kind; columns and lines are wrapped with a caption,
 * while rankings and rings come in a box of their own. refillBlockChart finds the parts again by
 * type and object name, so the names given while building are part of how refilling works. The
 * figures and the ranking are worked out elsewhere and only laid out here.
 */
#include "features/reports/views/block_chart.h"

#include "features/reports/blocks/report_formats.h"

#include "shared/charts/column_chart.h"
#include "shared/charts/line_chart.h"
#include "shared/charts/ranked_bar.h"
#include "shared/charts/ring_chart.h"
#include "shared/ui/labels.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::reports {

namespace {

// Free functions have no QObject class to name their translation context, so it's given here. The
// context is part of the lookup key: renaming it would lose the existing translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("BlockChart", text);
}

// The caption over the chart, with a gap of 10 before it.
QWidget *captioned(const QString &objectName, const QList<charts::ChartPoint> &points,
                   const QString &currency, QWidget *chart, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(objectName);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The caption's figures and its best point come from the same points the chart draws, so the
    // two agree.
    const ChartFigures f = chartFigures(points);
    // refillBlockChart looks this label up by the box's name plus "Caption"; change the suffix in
    // both places.
    QLabel *caption =
        ui::wrappedLabel(QString(), ui::TextRole::body, box, objectName + QStringLiteral("Caption"));
    caption->setTextFormat(Qt::RichText);
    // value() gives a default point when the best index is outside the list, as it would be for an
    // empty one, where at() would break its precondition.
    caption->setText(chartCaptionText(points.value(f.best), f.total, f.average, currency));
    layout->addWidget(caption);
    // The chart was made without a parent; from here the box owns it and frees it.
    chart->setParent(box);
    layout->addWidget(chart);
    return box;
}

QWidget *columns(const QString &objectName, const QList<charts::ChartPoint> &points, const QString &currency,
                 QWidget *parent)
{
    auto *chart = new charts::ColumnChart(objectName + QStringLiteral("Columns"));
    // The currency is captured by value, because the chart may ask for a text long after this
    // function has returned.
    chart->setValueText([currency](double v) { return wholeMoney(currency, v); });
    chart->setAxisLabel([](const QString &label) { return axisLabelText(label); });
    chart->setEmptyText(tr("No data in this period."));
    chart->setScrollNote(tr("Scroll sideways for the rest of the period."));
    chart->setPoints(points, chartFigures(points).best);
    return captioned(objectName, points, currency, chart, parent);
}

QWidget *line(const QString &objectName, const QList<charts::ChartPoint> &points, const QString &currency,
              QWidget *parent)
{
    auto *chart = new charts::LineChart(objectName + QStringLiteral("Line"));
    chart->setValueText([currency](double v) { return wholeMoney(currency, v); });
    chart->setAxisLabel([](const QString &label) { return axisLabelText(label); });
    chart->setPoints(points);
    return captioned(objectName, points, currency, chart, parent);
}

QWidget *ranked(const QString &objectName, const QList<charts::ChartPoint> &points, const QString &currency,
                QWidget *parent, const RankedPoints *done)
{
    // A ranking worked out beforehand is used as it is and must belong to these same points: the
    // heading takes its "of" count from the points but the total and the bars from the ranking.
    // With 3 bars and 8 points it reads "top 3 of 8".
    const RankedPoints r = done ? *done : rankPoints(points);
    auto *box = new QWidget(parent);
    box->setObjectName(objectName);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(ui::label(tr("Total %1  \u00b7  top %2 of %3")
                                    .arg(wholeMoney(currency, r.total))
                                    .arg(r.top.size())
                                    .arg(points.size()),
                                ui::TextRole::rowTitle, box, objectName + QStringLiteral("RankedTotal")));
    for (int i = 0; i < r.top.size(); ++i) {
        // The bar's length is measured against the largest absolute value, and the sign goes in
        // separately as a flag, so a loss still gets a bar by its size.
        const charts::ChartPoint &p = r.top.at(i);
        layout->addWidget(new charts::RankedBarRow(
            objectName + QStringLiteral("RankedRow_") + QString::number(i), p.label,
            charts::rankFill(p.value, r.maxAbs), wholeMoney(currency, p.value), p.value < 0, box));
    }
    // Without points beyond the bars there is no rest line, so a search for "RankedRest" can come
    // back empty.
    if (r.restCount > 0)
        layout->addWidget(ui::label(
            tr("and %1 more, %2 between them").arg(r.restCount).arg(wholeMoney(currency, r.restSum)),
            ui::TextRole::helper, box, objectName + QStringLiteral("RankedRest")));
    return box;
}

QWidget *ring(const QString &objectName, const QList<charts::ChartPoint> &points, QWidget *parent)
{
    // Kept to its own width at the left, the legend beside the ring.
    auto *box = new QWidget(parent);
    box->setObjectName(objectName);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *chart = new charts::RingChart(objectName + QStringLiteral("Ring"), box);
    chart->setPoints(points);
    layout->addWidget(chart);
    layout->addStretch(1);
    return box;
}

} // namespace

// All four values go into one arg() call, which fills the places in a single pass. With chained
// calls, a label that itself holds "%3" would have it replaced by a later value.
QString chartCaptionText(const charts::ChartPoint &best, double total, double average,
                         const QString &currency)
{
    // Rich text for the bold total: the label is the service's text, escaped.
    return tr("<b>Total %1</b>&nbsp;&nbsp;&nbsp; Best %2 \u00b7 %3&nbsp;&nbsp;&nbsp; Average %4")
        .arg(wholeMoney(currency, total).toHtmlEscaped(), best.label.toHtmlEscaped(),
             wholeMoney(currency, best.value).toHtmlEscaped(), wholeMoney(currency, average).toHtmlEscaped());
}

// Returns null for a plan without a chart, so callers check before adding the result to a card.
// The ready ranking is read only for the ranking kind.
QWidget *blockChart(const QString &objectName, const ChartPlan &plan, const QString &currency,
                    QWidget *parent, const RankedPoints *rankedBars)
{
    QWidget *chart = nullptr;
    switch (plan.kind) {
    case ChartKind::timeBars:
        chart = columns(objectName, plan.points, currency, parent);
        break;
    case ChartKind::timeLine:
        chart = line(objectName, plan.points, currency, parent);
        break;
    case ChartKind::composition:
        chart = ring(objectName, plan.points, parent);
        break;
    case ChartKind::ranking:
        chart = ranked(objectName, plan.points, currency, parent, rankedBars);
        break;
    case ChartKind::none:
        break;
    }
    // A chart's few items are found faster by a walk than through an index,
    // and an index is rebuilt on a timer a while after they change: a pause
    // that would fall on whatever the user does next (a switch of view, a
    // scroll).
    if (chart)
        for (QGraphicsView *view : chart->findChildren<QGraphicsView *>())
            if (view->scene())
                view->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    return chart;
}

// Keep this in step with refillBlockChart. A block without a chart counts as refillable because
// its card has no chart to change, though refillBlockChart itself returns false for that kind.
bool refillableChart(ChartKind kind)
{
    return kind == ChartKind::none || kind == ChartKind::composition || kind == ChartKind::timeBars;
}

// The parts are looked up before anything is set, so a false result leaves the chart as it was.
// The caption is found through the box's current name, so a renamed box needs its parts renamed
// with it.
bool refillBlockChart(QWidget *chart, const ChartPlan &plan, const QString &currency)
{
    if (!chart)
        return false;
    switch (plan.kind) {
    case ChartKind::composition: {
        auto *ring = chart->findChild<charts::RingChart *>();
        if (!ring)
            return false;
        ring->setPoints(plan.points);
        return true;
    }
    case ChartKind::timeBars: {
        auto *columns = chart->findChild<charts::ColumnChart *>();
        auto *caption = chart->findChild<QLabel *>(chart->objectName() + QStringLiteral("Caption"));
        if (!columns || !caption)
            return false;
        // Only the caption takes the currency given here; the columns keep the one captured when
        // they were made. A chart is therefore refilled only within one report's currency.
        const ChartFigures f = chartFigures(plan.points);
        caption->setText(chartCaptionText(plan.points.value(f.best), f.total, f.average, currency));
        columns->setPoints(plan.points, f.best);
        return true;
    }
    default:
        return false;
    }
}

} // namespace tandivo::reports

/*
 * Builds the widgets of a hotel report from data that was already read, without asking the service
 * for anything. Each view first tests its own part of the report and gives an empty-state panel,
 * or for the trend's table a null, when there is nothing to show. Otherwise it stacks labels,
 * cards or a chart in a column, or hands a ready block to a table. The widgets returned have no
 * parent yet, so the caller must place or delete them.
 */
#include "features/hotel/reports/report_views.h"

#include "features/hotel/desk/fitted_list_view.h"
#include "features/hotel/reports/occupancy_axis.h"
#include "features/hotel/reports/report_card_model.h"

#include "shared/charts/line_chart.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/ui/block_table.h"
#include "shared/ui/labels.h"
#include "shared/ui/notice.h"
#include "shared/ui/roles.h"
#include "shared/ui/row_delegate.h"
#include "shared/ui/theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::hotel {

namespace {

constexpr int chartHeight = 200;

QString viewTr(const char *text)
{
    return QCoreApplication::translate("HotelReportViews", text);
}

QWidget *emptyView(const QString &name, Glyph glyph, const QString &title, const QString &message)
{
    auto *empty = new EmptyState(glyph, title, message);
    empty->setObjectName(name);
    return empty;
}

// Gives back two things: the view, and through `layout` its column, which the view owns. The
// pointer passed in is overwritten.
QWidget *viewColumn(QVBoxLayout *&layout)
{
    auto *view = new QWidget;
    layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return view;
}

// Takes the block by value, so the table gets its own copy and the report stays as it was.
ui::BlockTable *figureTable(const QString &name, ui::Block block)
{
    auto *t = new ui::BlockTable(name);
    t->setFitToRows(true);
    t->setBlock(std::move(block));
    return t;
}

// One look gives both the list and the delegate their row height, so the height fitted to the rows
// agrees with what is painted. The delegate and model are children of the list because a Qt view
// does not take ownership of either when they are set.
FittedListView *cardList(const QString &name, QList<ReportCard> cards, Glyph glyph, ui::ColorRole colour,
                         QWidget *parent)
{
    constexpr ui::RowLook look{.height = 64};
    auto *list = new FittedListView(name, look.height, parent);
    list->setItemDelegate(new ui::RowDelegate(look, list));
    list->setModel(new ReportCardModel(std::move(cards), glyph, colour, list));
    return list;
}

void addSection(QVBoxLayout *layout, const QString &name, const QString &title,
                const QList<ReportCard> &cards, Glyph glyph, ui::ColorRole colour)
{
    // A side without cards adds neither heading nor list, so no "(0)" is ever shown.
    if (cards.isEmpty())
        return;
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(icons::label(glyph, 20, ui::color(colour)));
    // Twelve arrivals read "Arrivals (12)". The label starts without a parent and gets one when
    // its row joins the column.
    heading->addWidget(
        ui::label(title + QStringLiteral(" (") + QString::number(cards.size()) + QLatin1Char(')'),
                  ui::TextRole::title, nullptr, name + QStringLiteral("Heading")));
    heading->addStretch(1);
    layout->addLayout(heading);
    // The parent is the view that viewColumn put this layout on, so the layout must already belong
    // to a widget here.
    layout->addWidget(cardList(name + QStringLiteral("List"), cards, glyph, colour, layout->parentWidget()));
}

} // namespace

QWidget *trendView(const HotelReport &report)
{
    if (report.occupancy.isEmpty())
        return emptyView(QStringLiteral("trendEmpty"), Glyph::showChart,
                         viewTr("No occupancy in this period"), viewTr("Try a wider date range."));
    QVBoxLayout *layout = nullptr;
    QWidget *view = viewColumn(layout);
    layout->addWidget(ui::label(viewTr("Occupancy %"), ui::TextRole::title, view));

    QList<double> values;
    values.reserve(report.occupancy.size());
    for (const charts::ChartPoint &p : report.occupancy)
        values.append(p.value);
    // The axis runs from 0 to this top in steps of a quarter: a top of 100 gives steps of 25.
    const double top = occupancyAxisTop(values);
    auto *chart = new charts::LineChart(QStringLiteral("occupancyChart"), view);
    chart->setChartHeight(chartHeight);
    chart->setValueRange(charts::ValueRange{0, top}, top / 4);
    // Axis labels drop any fraction, while the value text below keeps it: 62.5 reads "62" on the
    // axis but "62.5%" as a value.
    chart->setAxisValueText([](double v) { return QString::number(qint64(v)); });
    chart->setValueText([](double v) { return QString::number(v) + QLatin1Char('%'); });
    chart->setDots(periodDotsShown(int(report.occupancy.size())));
    chart->setPoints(report.occupancy);
    layout->addWidget(chart);
    return view;
}

// The caller must check for null before adding the result to a column. The test is on the same
// series as in trendView, so the table is left out exactly when that view is the empty panel.
QWidget *trendTable(const HotelReport &report)
{
    if (report.occupancy.isEmpty())
        return nullptr;
    return figureTable(QStringLiteral("trendTable"), report.periods);
}

QWidget *movementsView(const HotelReport &report)
{
    // The empty panel needs both sides to be empty; with departures alone, addSection skips the
    // arrivals and the view holds one section.
    if (report.arrivals.isEmpty() && report.departures.isEmpty())
        return emptyView(QStringLiteral("movementsEmpty"), Glyph::swapHoriz,
                         viewTr("No movements in this period"),
                         viewTr("No check-ins or check-outs fall in this range."));
    QVBoxLayout *layout = nullptr;
    QWidget *view = viewColumn(layout);
    addSection(layout, QStringLiteral("arrivals"), viewTr("Arrivals"), report.arrivals, Glyph::login,
               ui::ColorRole::success);
    addSection(layout, QStringLiteral("departures"), viewTr("Departures"), report.departures, Glyph::logout,
               ui::ColorRole::warning);
    return view;
}

QWidget *roomTypesView(const HotelReport &report)
{
    if (report.roomTypes.rows.isEmpty())
        return emptyView(QStringLiteral("roomTypesEmpty"), Glyph::category, viewTr("No room revenue yet"),
                         viewTr("No nights were sold in this period."));
    return figureTable(QStringLiteral("roomTypesTable"), report.roomTypes);
}

QWidget *ledgerView(const HotelReport &report)
{
    if (report.ledger.isEmpty())
        return emptyView(QStringLiteral("ledgerEmpty"), Glyph::checkCircle, viewTr("Everyone is settled"),
                         viewTr("No outstanding guest balances right now."));
    QVBoxLayout *layout = nullptr;
    QWidget *view = viewColumn(layout);
    auto *total = new ui::Notice(ui::Tone::error, QStringLiteral("ledgerTotal"), view);
    // The total arrives as finished text and is shown as it is, not summed from the cards here.
    total->setText(report.ledgerTotal);
    ui::setEmphasis(total->textLabel(), true);
    layout->addWidget(total);
    layout->addWidget(
        cardList(QStringLiteral("ledgerList"), report.ledger, Glyph::person, ui::ColorRole::mutedText, view));
    return view;
}

} // namespace tandivo::hotel

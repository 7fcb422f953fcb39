// A report block of 100,000 rows (a product, a quantity, revenue in whole
// units with the number behind it, a margin share).
//
// Timed: the table's work on one block, as a report shows it: the block read
// once (column kinds, every cell's number), sorted by revenue descending,
// the direction flipped, each time with its totals row over every row;
// against a bare std::sort of the same revenue numbers, descending then
// ascending. The ratio is the median of the rounds' ratios.
//
// Printed as "check" lines: the longest stall of the interface thread while
// the sortable table (1366x768) takes the block, sorts and flips it; the
// chart choice over the 100,000 rows; a column chart of 366 days drawn.

#include "bench_ratio.h"
#include "loop_watch.h"
#include "paired_rounds.h"

#include "features/reports/rules/chart_choice.h"
#include "features/reports/rules/table_reading.h"
#include "features/reports/views/block_chart.h"
#include "features/reports/views/report_tables.h"
#include "shared/charts/column_chart.h"
#include "shared/ui/block_table.h"
#include "shared/ui/block_table_model.h"
#include "shared/ui/theme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using namespace tandivo;
using namespace tandivo::reports;

constexpr int kRows = 100000;
constexpr int kRounds = 5;

const ui::Block &block()
{
    static const ui::Block b = [] {
        ui::Block out;
        out.columns = {{QStringLiteral("Product")}, {QStringLiteral("Qty")}, {QStringLiteral("Revenue")},
                       {QStringLiteral("Margin")}};
        out.rows.reserve(kRows);
        quint32 seed = 12345;
        for (int i = 0; i < kRows; ++i) {
            seed = seed * 1103515245u + 12345u;
            const double revenue = double(seed % 5000000) / 100.0;
            const int qty = int(seed % 97);
            out.rows.append({{{QStringLiteral("Product %1").arg(i)},
                              {QString::number(qty)},
                              ui::numberCell(revenue, QStringLiteral("GHS %L1").arg(qint64(revenue))),
                              {QStringLiteral("%1%").arg(double(seed % 1000) / 10.0, 0, 'f', 1)}}});
        }
        return out;
    }();
    return b;
}

const std::vector<double> &revenues()
{
    static const std::vector<double> r = [] {
        std::vector<double> out;
        out.reserve(kRows);
        for (const ui::BlockRow &row : block().rows)
            out.push_back(*row.cells.at(2).number);
        return out;
    }();
    return r;
}

void BM_TableReadSortFlip(benchmark::State &state)
{
    for (auto _ : state) {
        const ReadTable read = readTable(block());
        const ui::BlockTotalsRule rule = totalsRule(read.kinds);
        auto down = ui::BlockTableModel::arrange(read.block, 2, false, rule);
        auto up = ui::BlockTableModel::arrange(read.block, 2, true, rule);
        benchmark::DoNotOptimize(down.order.data());
        benchmark::DoNotOptimize(up.totals.data());
    }
}

void BM_BareSort(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<double> v = revenues();
        std::sort(v.begin(), v.end(), std::greater<>());
        std::sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v.data());
    }
}

const bench::Pair kPair{"BM_TableReadSortFlip", BM_TableReadSortFlip, "BM_BareSort", BM_BareSort};

struct Checks
{
    qint64 tableStallMs = 0;
    double pickChartMs = 0;
    double chart366Ms = 0;
};

// The sortable table of a report taking the block, then "Sort by" revenue and the direction.
qint64 tableStall()
{
    QWidget window;
    window.resize(1366, 768);
    window.show();
    // Read where the report is built, off the interface thread.
    ReadTable read = readTable(block());
    const test::LoopWatch stall;
    ui::BlockTable *table = sortableReportTable(QStringLiteral("t"), std::move(read), &window);
    table->resize(1300, 700);
    table->show();
    const auto settled = [table] { return QTest::qWaitFor([table] { return !table->model()->isArranging(); }, 60000); };
    if (!settled())
        std::abort();
    auto *sort = table->findChild<QComboBox *>(QStringLiteral("tSort"));
    sort->setCurrentIndex(3);
    Q_EMIT sort->activated(3);
    if (!settled())
        std::abort();
    table->findChild<QToolButton *>(QStringLiteral("tDirection"))->click();
    if (!settled())
        std::abort();
    QTest::qWait(50);
    return stall.longestStallMs();
}

Checks measure()
{
    Checks c;
    c.tableStallMs = tableStall();
    const ReadTable read = readTable(block());
    QStringList headers;
    for (const ui::BlockColumn &col : read.block.columns)
        headers.append(col.title);
    QElapsedTimer clock;
    clock.start();
    const ChartPlan plan = planChart(headers, read);
    c.pickChartMs = double(clock.nsecsElapsed()) / 1e6;
    if (plan.kind != ChartKind::ranking)
        std::abort();

    QList<charts::ChartPoint> days;
    for (int i = 0; i < 366; ++i)
        days.append({QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate), double((i * 37) % 500)});
    clock.restart();
    std::unique_ptr<QWidget> chart(blockChart(QStringLiteral("c"), {ChartKind::timeBars, days}, QStringLiteral("GHS"), nullptr));
    chart->resize(1300, 340);
    chart->show();
    QApplication::processEvents();
    const QPixmap drawn = chart->grab();
    c.chart366Ms = double(clock.nsecsElapsed()) / 1e6;
    benchmark::DoNotOptimize(drawn.width());
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::applyTheme(app);
    block();
    revenues();
    tandivo::bench::registerPairedRounds(kPair, kRounds, 1);
    return tandivo::bench::runAndPrintRatio(argc, argv, [](const tandivo::bench::Times &t) {
        const double ratio = tandivo::bench::medianRatio(t, kPair, kRounds);
        const Checks c = measure();
        std::printf("check report-table-stall-ms %lld 50\n", static_cast<long long>(c.tableStallMs));
        std::printf("check report-pick-chart-100k-ms %.1f 200\n", c.pickChartMs);
        std::printf("check report-column-chart-366-ms %.1f 500\n", c.chart366Ms);
        return ratio;
    });
}

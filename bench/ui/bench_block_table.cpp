// The kit's block table with a report block of 100,000 rows: the block set
// and the table shown and painted (with its totals row over every row),
// sorted by a figure and then by the names, each sort painted, and scrolled
// from top to bottom in 25 jumps (each painted); against the same steps on a
// bare QTableView over a model that hands out the same cells' texts and
// sorts its rows by the same numbers and texts, on the interface thread.
// Before the rounds, one run of the steps on the block table gives the
// longest time the interface thread was held in each step (the table sorts
// and totals a long block on a thread of its own) and the peak memory the
// table added to the block it was given, printed as "check" lines. The ratio
// is the median of the rounds' time(block table)/time(bare table), each
// until its last sort took effect.

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"

#include "core/format.h"
#include "shared/ui/block_table.h"
#include "shared/ui/theme.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace tandivo;

namespace {

constexpr int kRows = 100000;
constexpr int kJumps = 25;
constexpr int kNameColumn = 0;
constexpr int kFigureColumn = 3;
const QSize kSize(1334, 600);

struct Line
{
    QString name;
    double qty;
    double revenue;
    double profit;
};

const std::vector<Line> &lines()
{
    static const std::vector<Line> out = [] {
        std::vector<Line> l;
        l.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            const double qty = (i * 7919) % 500 + 1;
            const double revenue = qty * (2.5 + (i * 31) % 97);
            l.push_back({QStringLiteral("Product %1 %2").arg(qint64(i) * 104729 % kRows).arg(QChar(u'a' + i % 26)), qty,
                         revenue, revenue * ((i % 9) - 2) / 10.0});
        }
        return l;
    }();
    return out;
}

// The block a report gives: each figure's text and its number.
ui::Block makeBlock()
{
    ui::Block block{{{QStringLiteral("Product")},
                     {QStringLiteral("Qty"), true},
                     {QStringLiteral("Revenue"), true},
                     {QStringLiteral("Profit"), true}},
                    {}};
    block.rows.reserve(kRows);
    const QString ghs = QStringLiteral("GHS");
    for (const Line &l : lines())
        block.rows.append({{{l.name},
                            ui::numberCell(l.qty, format::grouped(l.qty, 0)),
                            ui::numberCell(l.revenue, format::money(ghs, l.revenue)),
                            ui::numberCell(l.profit, format::money(ghs, l.profit))}});
    return block;
}

// The baseline: the same texts, sorted by the same keys, nothing else.
class BareModel : public QAbstractTableModel
{
public:
    struct Row
    {
        QString texts[4];
        double numbers[4];
    };
    void setRows(std::vector<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_order.resize(m_rows.size());
        for (size_t i = 0; i < m_order.size(); ++i)
            m_order[i] = int(i);
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return m_rows[size_t(m_order[size_t(index.row())])].texts[index.column()];
    }
    void sort(int column, Qt::SortOrder order) override
    {
        Q_EMIT layoutAboutToBeChanged();
        const bool up = order == Qt::AscendingOrder;
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            const Row &x = m_rows[size_t(up ? a : b)];
            const Row &y = m_rows[size_t(up ? b : a)];
            return column == kNameColumn ? x.texts[column] < y.texts[column] : x.numbers[column] < y.numbers[column];
        });
        Q_EMIT layoutChanged();
    }

private:
    std::vector<Row> m_rows;
    std::vector<int> m_order;
};

std::vector<BareModel::Row> makeBareRows()
{
    std::vector<BareModel::Row> rows;
    rows.reserve(kRows);
    const QString ghs = QStringLiteral("GHS");
    for (const Line &l : lines())
        rows.push_back({{l.name, format::grouped(l.qty, 0), format::money(ghs, l.revenue), format::money(ghs, l.profit)},
                        {0, l.qty, l.revenue, l.profit}});
    return rows;
}

struct StepTimes
{
    qint64 openMs = 0;
    qint64 sortMs = 0;   // the longer of the two sorts
    qint64 scrollMs = 0; // the longest jump
};

QWidget &page()
{
    static QWidget *window = [] {
        auto *w = new QWidget;
        w->resize(kSize);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }();
    return *window;
}

QPixmap &canvas()
{
    static QPixmap pixmap(kSize);
    return pixmap;
}

void paint(QTableView &view)
{
    view.viewport()->render(&canvas());
    benchmark::DoNotOptimize(canvas());
}

// Lets the event loop run until `done` (a long block is sorted on a thread
// of its own, its result applied on this one).
template <typename Done> void waitFor(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents();
}

// The steps on one view; `open` fills its model and shows it, `sortBy`
// sorts, `done` says when the last of these took effect. The times are the
// longest the interface thread was held during each step.
template <typename Open, typename Sort, typename Done>
StepTimes steps(QTableView &view, Open open, Sort sortBy, Done done)
{
    StepTimes t;
    {
        const bench::StallWatch stall;
        open();
        QCoreApplication::processEvents();
        paint(view);
        waitFor(done);
        t.openMs = stall.longestStallMs();
    }
    for (const auto &[column, ascending] : {std::pair{kFigureColumn, false}, std::pair{kNameColumn, true}}) {
        const bench::StallWatch stall;
        sortBy(column, ascending);
        waitFor(done);
        paint(view);
        t.sortMs = std::max(t.sortMs, stall.longestStallMs());
    }

    QScrollBar *bar = view.verticalScrollBar();
    QElapsedTimer clock;
    for (int jump = 1; jump <= kJumps; ++jump) {
        clock.restart();
        bar->setValue(int(qint64(bar->maximum()) * jump / kJumps));
        paint(view);
        t.scrollMs = std::max(t.scrollMs, clock.elapsed());
    }
    return t;
}

StepTimes blockTableSteps(ui::Block block)
{
    ui::BlockTable table(QStringLiteral("report"), &page());
    table.hide();
    table.setSortable(true);
    table.setTotalsRule(ui::sumColumns(QStringLiteral("Total"), [](int, double sum) {
        return format::money(QStringLiteral("GHS"), sum);
    }));
    table.resize(kSize);
    return steps(
        *table.view(),
        [&] {
            table.setBlock(std::move(block));
            table.show();
        },
        [&](int column, bool ascending) { table.model()->sortBy(column, ascending); },
        [&] { return !table.model()->isArranging(); });
}

StepTimes bareSteps(std::vector<BareModel::Row> rows)
{
    BareModel model;
    QTableView table(&page());
    table.hide();
    table.setModel(&model);
    table.verticalHeader()->hide();
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.resize(kSize);
    return steps(
        table,
        [&] {
            model.setRows(std::move(rows));
            table.show();
        },
        [&](int column, bool ascending) { model.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder); },
        [] { return true; });
}

// The data each side is given is made outside the timed part, as a report's
// answer is parsed before its table opens.
void BM_BareTable(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<BareModel::Row> rows = makeBareRows();
        state.ResumeTiming();
        benchmark::DoNotOptimize(bareSteps(std::move(rows)));
    }
}

void BM_BlockTable(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ui::Block block = makeBlock();
        state.ResumeTiming();
        benchmark::DoNotOptimize(blockTableSteps(std::move(block)));
    }
}

constexpr int kRounds = 7;
const bench::Pair kPair{"BM_BlockTable", BM_BlockTable, "BM_BareTable", BM_BareTable};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::applyTheme(app);
    page();
    // Warm: fonts, style sheet and the views' first polish.
    (void)blockTableSteps(makeBlock());
    (void)bareSteps(makeBareRows());
    const StepTimes bare = bareSteps(makeBareRows());
    ui::Block block = makeBlock();
    double peakMb = 0;
    StepTimes watched;
    {
        const bench::PeakWatch peak;
        watched = blockTableSteps(std::move(block));
        peakMb = peak.peakAddedMb();
    }
    std::printf("bare table of %d rows, longest stalls: open %lld ms, sort %lld ms, scroll jump %lld ms\n", kRows,
                static_cast<long long>(bare.openMs), static_cast<long long>(bare.sortMs),
                static_cast<long long>(bare.scrollMs));
    std::printf("block table of %d rows, longest stalls: open %lld ms, sort %lld ms, scroll jump %lld ms, "
                "peak added %.1f MB\n",
                kRows, static_cast<long long>(watched.openMs), static_cast<long long>(watched.sortMs),
                static_cast<long long>(watched.scrollMs), peakMb);
    bench::registerPairedRounds(kPair, kRounds, 1);
    const std::unique_ptr<QWidget> window(&page());
    return bench::runAndPrintRatio(argc, argv, [&watched, peakMb](const bench::Times &t) {
        std::printf("check block-table-open-ms %lld 50\n", static_cast<long long>(watched.openMs));
        std::printf("check block-table-sort-ms %lld 50\n", static_cast<long long>(watched.sortMs));
        std::printf("check block-table-scroll-ms %lld 50\n", static_cast<long long>(watched.scrollMs));
        std::printf("check block-table-peak-added-mb %.1f 40\n", peakMb);
        return bench::medianRatio(t, kPair, kRounds);
    });
}

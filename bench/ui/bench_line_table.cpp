// The editable line table with a count sheet of 10,000 lines, as the
// stocktake shows it: the sheet opened (the lines set, the table shown and
// painted), scrolled from top to bottom in 25 jumps (each painted), and a
// count typed into one cell (its editor opened, a keystroke read and
// written into the line, the row painted again); against the same
// three steps on a bare QTableView over a model that only hands out the
// cells' texts, in paired rounds. Before the rounds, one run of the steps
// on the line table gives the longest time the interface thread was held by
// a step, printed as "check" lines (at most 50 ms each). The ratio is the
// median of the rounds' time(line table)/time(bare table).

#include "bench_ratio.h"
#include "paired_rounds.h"

#include "shared/ui/line_model.h"
#include "shared/ui/line_table.h"
#include "shared/ui/theme.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace tandivo;

namespace {

constexpr int kLines = 10000;
constexpr int kCountedColumn = 3;
constexpr int kJumps = 25;
const QSize kSize(1334, 600);

struct CountLine
{
    QString code;
    QString name;
    double expected = 0;
    std::optional<double> counted;
    double cost = 0;
};

QList<CountLine> makeLines()
{
    QList<CountLine> lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        lines.append(CountLine{QStringLiteral("SKU-%1").arg(i, 6, 10, QLatin1Char('0')),
                               QStringLiteral("Product number %1, 500 g").arg(i), double(i % 40),
                               std::nullopt, 1.25 + i % 17});
    return lines;
}

// Made once: a sheet's lines come from the service before it opens.
const QList<CountLine> &sheetLines()
{
    static const QList<CountLine> lines = makeLines();
    return lines;
}

ui::LineModel<CountLine> *sheetModel()
{
    auto *model = new ui::LineModel<CountLine>(
        {{.title = QStringLiteral("Code"), .text = [](const CountLine &l) { return l.code; }, .width = 120},
         {.title = QStringLiteral("Product"),
          .text = [](const CountLine &l) { return l.name; },
          .stretch = 3},
         {.title = QStringLiteral("Expected"),
          .kind = ui::CellKind::quantity,
          .number = [](const CountLine &l) { return l.expected; },
          .width = 110},
         {.title = QStringLiteral("Counted"),
          .kind = ui::CellKind::quantity,
          .name = QStringLiteral("counted"),
          .number = [](const CountLine &l) { return l.counted; },
          .write = [](CountLine &l, const ui::CellInput &in) { l.counted = in.value; },
          .width = 110},
         {.title = QStringLiteral("Difference"),
          .kind = ui::CellKind::shown,
          .number = [](const CountLine &l) -> std::optional<double> {
              if (!l.counted)
                  return std::nullopt;
              return *l.counted - l.expected;
          },
          .width = 110},
         {.title = QStringLiteral("Cost"),
          .kind = ui::CellKind::money,
          .number = [](const CountLine &l) { return l.cost; },
          .width = 110}});
    return model;
}

// The baseline: the texts of the same cells, nothing else.
class BareModel : public QAbstractTableModel
{
public:
    void setLines(QList<CountLine> lines)
    {
        beginResetModel();
        m_lines = std::move(lines);
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const CountLine &l = m_lines.at(index.row());
        switch (index.column()) {
        case 0:
            return l.code;
        case 1:
            return l.name;
        case 2:
            return QString::number(l.expected);
        case 3:
            return l.counted ? QString::number(*l.counted) : QString();
        case 4:
            return l.counted ? QString::number(*l.counted - l.expected) : QString();
        default:
            return QString::number(l.cost, 'f', 2);
        }
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable |
               (index.column() == 3 ? Qt::ItemIsEditable : Qt::NoItemFlags);
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        m_lines[index.row()].counted = value.toString().toDouble();
        Q_EMIT dataChanged(index, index);
        return true;
    }

private:
    QList<CountLine> m_lines;
};

struct StepTimes
{
    qint64 openMs = 0;
    qint64 scrollMs = 0; // the longest jump
    qint64 keystrokeMs = 0;
};

// The window the sheets open in, shown once, as the application's is (main deletes it).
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

// The three steps on one view; `open` fills its model and shows it.
template <typename Open, typename Edit> StepTimes steps(QTableView &view, Open open, Edit edit)
{
    StepTimes t;
    QElapsedTimer clock;
    clock.start();
    open();
    QCoreApplication::processEvents();
    paint(view);
    t.openMs = clock.elapsed();

    // Top to bottom in jumps, each painted.
    QScrollBar *bar = view.verticalScrollBar();
    for (int jump = 1; jump <= kJumps; ++jump) {
        clock.restart();
        bar->setValue(int(qint64(bar->maximum()) * jump / kJumps));
        paint(view);
        t.scrollMs = std::max(t.scrollMs, clock.elapsed());
    }

    clock.restart();
    edit();
    paint(view);
    t.keystrokeMs = clock.elapsed();
    return t;
}

StepTimes lineTableSteps()
{
    std::unique_ptr<ui::LineModel<CountLine>> model(sheetModel());
    ui::LineTable table(model.get(), QStringLiteral("countSheet"), &page());
    table.hide();
    table.resize(kSize);
    QList<CountLine> lines = sheetLines();
    return steps(
        table,
        [&] {
            model->setLines(std::move(lines));
            table.show();
        },
        [&] {
            const QModelIndex cell = model->index(kLines / 2, kCountedColumn);
            table.scrollTo(cell);
            table.setCurrentIndex(cell);
            QTest::keyClick(&table, Qt::Key_7);
            if (model->line(cell.row()).counted != 7.0)
                std::abort();
        });
}

StepTimes bareSteps()
{
    BareModel model;
    QTableView table(&page());
    table.hide();
    table.setModel(&model);
    table.setEditTriggers(QAbstractItemView::AnyKeyPressed);
    // Laid out as the line table is: rows of one height, no row numbers.
    table.verticalHeader()->hide();
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setDefaultSectionSize(42);
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.resize(kSize);
    QList<CountLine> lines = sheetLines();
    return steps(
        table,
        [&] {
            model.setLines(std::move(lines));
            table.show();
        },
        [&] {
            const QModelIndex cell = model.index(kLines / 2, kCountedColumn);
            table.scrollTo(cell);
            table.setCurrentIndex(cell);
            QTest::keyClick(&table, Qt::Key_7);
            auto *editor = qobject_cast<QLineEdit *>(table.indexWidget(cell));
            if (!editor)
                std::abort();
            Q_EMIT table.itemDelegate()->commitData(editor);
        });
}

void BM_BareTable(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareSteps());
}

void BM_LineTable(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(lineTableSteps());
}

constexpr int kRounds = 7;
const bench::Pair kPair{"BM_LineTable", BM_LineTable, "BM_BareTable", BM_BareTable};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::applyTheme(app);
    page();
    // Warm: fonts, style sheet and the views' first polish.
    (void)lineTableSteps();
    (void)bareSteps();
    (void)lineTableSteps();
    const StepTimes bare = bareSteps();
    const StepTimes watched = lineTableSteps();
    std::printf("bare table of %d lines: open %lld ms, longest scroll jump %lld ms, keystroke %lld ms\n",
                kLines, static_cast<long long>(bare.openMs), static_cast<long long>(bare.scrollMs),
                static_cast<long long>(bare.keystrokeMs));
    std::printf("line table of %d lines: open %lld ms, longest scroll jump %lld ms, keystroke %lld ms\n",
                kLines, static_cast<long long>(watched.openMs), static_cast<long long>(watched.scrollMs),
                static_cast<long long>(watched.keystrokeMs));
    bench::registerPairedRounds(kPair, kRounds, 2);
    const std::unique_ptr<QWidget> window(&page());
    return bench::runAndPrintRatio(argc, argv, [&watched](const bench::Times &t) {
        std::printf("check line-table-open-ms %lld 50\n", static_cast<long long>(watched.openMs));
        std::printf("check line-table-scroll-ms %lld 50\n", static_cast<long long>(watched.scrollMs));
        std::printf("check line-table-keystroke-ms %lld 50\n", static_cast<long long>(watched.keystrokeMs));
        return bench::medianRatio(t, kPair, kRounds);
    });
}

// A keystroke in a goods receipt of 500 lines, as the receiving clerk types
// a quantity: the cell's editor opened, the key read and written into the
// line, the carriage spread again over every line into landed costs, the
// figures of the rows worked out and the table painted; against the same
// keystroke on a bare QTableView over a model that only hands out the
// cells' texts, in paired rounds. Before the rounds, one keystroke and one
// allocation over the 500 lines are watched and printed as "check" lines
// (at most 50 ms for the keystroke, 2 ms for the allocation). The ratio is
// the median of the rounds' time(receipt)/time(bare table).

#include "bench_ratio.h"
#include "paired_rounds.h"

#include "features/purchasing/goods_receipt/receipt_line_model.h"
#include "services/purchasing/carriage.h"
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
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace tandivo;
using namespace tandivo::purchasing;

namespace {

constexpr int kLines = 500;
const QSize kSize(1334, 600);

QList<ReceiptLine> receiptLines()
{
    QList<ReceiptLine> lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
        ReceiptLine l;
        Product p;
        p.id = QStringLiteral("p-%1").arg(i);
        p.name = QStringLiteral("Product number %1, 500 g").arg(i);
        p.trackExpiry = i % 5 == 0;
        l.product = std::move(p);
        l.qty = 1 + i % 24;
        l.unitCost = 0.75 + i % 13;
        l.sellPrice = 2.5 + i % 17;
        if (i % 50 == 0)
            l.shippingCost = 3;
        lines.append(std::move(l));
    }
    return lines;
}

// The baseline: the texts of the same cells, nothing else.
class BareModel : public QAbstractTableModel
{
public:
    explicit BareModel(QList<ReceiptLine> lines) : m_lines(std::move(lines)) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_lines.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 7; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const ReceiptLine &l = m_lines.at(index.row());
        switch (index.column()) {
        case 0:
            return l.product->name;
        case 1:
            return QString::number(l.qty);
        case 2:
            return QString::number(*l.unitCost);
        case 3:
            return QString::number(*l.sellPrice);
        case 4:
            return QString::number(l.value(), 'f', 2);
        default:
            return QString();
        }
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (index.column() == 1 ? Qt::ItemIsEditable : Qt::NoItemFlags);
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        m_lines[index.row()].qty = value.toString().toDouble();
        Q_EMIT dataChanged(index, index);
        return true;
    }

private:
    QList<ReceiptLine> m_lines;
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

// One receipt, kept between keystrokes as the form keeps it.
struct Receipt
{
    ReceiptLineModel model;
    ui::LineTable table{&model, QStringLiteral("receiptLines"), &page()};
    Receipt()
    {
        model.setReceiptTerms(QStringLiteral("GHS"), 1, 250);
        model.setOnHand([](const QString &) { return 4.0; });
        model.setLines(receiptLines());
        table.resize(kSize);
        table.show();
        QCoreApplication::processEvents();
    }
};

struct Bare
{
    BareModel model{receiptLines()};
    QTableView table{&page()};
    Bare()
    {
        table.setModel(&model);
        table.setEditTriggers(QAbstractItemView::AnyKeyPressed);
        table.verticalHeader()->hide();
        table.verticalHeader()->setDefaultSectionSize(42);
        table.resize(kSize);
        table.show();
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Receipt> g_receipt;
std::unique_ptr<Bare> g_bare;
int g_key = 0;

qint64 receiptKeystroke()
{
    QElapsedTimer clock;
    clock.start();
    ui::LineTable &table = g_receipt->table;
    const QModelIndex cell = g_receipt->model.index(kLines / 2, ReceiptLineModel::qtyColumn);
    table.scrollTo(cell);
    table.setCurrentIndex(cell);
    const int digit = 1 + (g_key++ % 9);
    QTest::keyClick(&table, Qt::Key(Qt::Key_0 + digit));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (g_receipt->model.line(cell.row()).qty != double(digit))
        std::abort();
    table.viewport()->render(&canvas());
    return clock.elapsed();
}

void bareKeystroke()
{
    QTableView &table = g_bare->table;
    const QModelIndex cell = g_bare->model.index(kLines / 2, 1);
    table.scrollTo(cell);
    table.setCurrentIndex(cell);
    QTest::keyClick(&table, Qt::Key(Qt::Key_0 + 1 + (g_key++ % 9)));
    auto *editor = qobject_cast<QLineEdit *>(table.indexWidget(cell));
    if (!editor)
        std::abort();
    Q_EMIT table.itemDelegate()->commitData(editor);
    Q_EMIT table.itemDelegate()->closeEditor(editor);
    table.viewport()->render(&canvas());
}

void BM_ReceiptKeystroke(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(receiptKeystroke());
}

void BM_BareKeystroke(benchmark::State &state)
{
    for (auto _ : state)
        bareKeystroke();
}

double allocationMicroseconds()
{
    QList<CarriageLine> in;
    for (const ReceiptLine &l : receiptLines())
        in.append(CarriageLine{l.qty, l.unitCost, l.shippingCost});
    QElapsedTimer clock;
    clock.start();
    constexpr int kRuns = 100;
    for (int i = 0; i < kRuns; ++i)
        benchmark::DoNotOptimize(allocateCarriage(in, 250 + i));
    return double(clock.nsecsElapsed()) / 1000.0 / kRuns;
}

constexpr int kRounds = 7;
const bench::Pair kPair{"BM_ReceiptKeystroke", BM_ReceiptKeystroke, "BM_BareKeystroke", BM_BareKeystroke};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::applyTheme(app);
    page();
    g_receipt = std::make_unique<Receipt>();
    g_bare = std::make_unique<Bare>();
    // Warm: fonts, style sheet, the first editors.
    for (int i = 0; i < 3; ++i) {
        (void)receiptKeystroke();
        bareKeystroke();
    }
    const qint64 watched = receiptKeystroke();
    const double allocation = allocationMicroseconds();
    std::printf("keystroke in a receipt of %d lines: %lld ms; allocation over them: %.1f us\n", kLines,
                static_cast<long long>(watched), allocation);
    bench::registerPairedRounds(kPair, kRounds, 20);
    const int code = bench::runAndPrintRatio(argc, argv, [watched, allocation](const bench::Times &t) {
        std::printf("check receipt-keystroke-ms %lld 50\n", static_cast<long long>(watched));
        std::printf("check allocation-500-lines-us %.0f 2000\n", allocation);
        return bench::medianRatio(t, kPair, kRounds);
    });
    g_receipt.reset();
    g_bare.reset();
    delete &page();
    return code;
}

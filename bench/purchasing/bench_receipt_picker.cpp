// A keystroke in the product picker of a goods receipt line over a shop of
// 100,000 products and 100,000 stock items: the key read, the products whose
// name or codes hold the text found (off the interface thread), and the rows
// shown with what is on hand at the branch. The figures were put in the rows
// once, from an index of the branch's stock, when the form got the products:
// a keystroke reads no stock. Against the least any picker does for the same
// key: one pass of the same match over the same rows, on this thread, in
// paired rounds. Before the rounds, the longest stall of the interface
// thread over a keystroke is printed as a "check" line (at most 50 ms).

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "purchase_shop.h"

#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/pick_rows.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/line_table.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tandivo;

namespace {

std::unique_ptr<bench::PurchaseShop> g_shop;
SearchPickerField *g_picker = nullptr;
QList<PickItem> g_items;
int g_key = 0;

// "number 4" and one more digit: about 1,100 of the names hold it.
QString nextQuery(Qt::Key *key)
{
    const int digit = 1 + (g_key++ % 9);
    *key = Qt::Key(Qt::Key_0 + digit);
    return QStringLiteral("number 4%1").arg(digit);
}

bool showing(const QString &query)
{
    const PickRowList *rows = g_picker->rowList();
    return rows && rows->isVisible() && !rows->rows().isEmpty() &&
           rows->rows().first().title.contains(query + u' ');
}

void keystroke()
{
    Qt::Key key{};
    const QString query = nextQuery(&key);
    g_picker->lineEdit()->setText(QStringLiteral("number 4"));
    QTest::keyClick(g_picker->lineEdit(), key);
    QElapsedTimer waited;
    waited.start();
    while (!showing(query)) {
        if (waited.elapsed() > 20000)
            std::abort();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    }
}

void BM_PickerKeystroke(benchmark::State &state)
{
    for (auto _ : state)
        keystroke();
}

void BM_BareMatch(benchmark::State &state)
{
    for (auto _ : state) {
        Qt::Key key{};
        const QString query = nextQuery(&key);
        benchmark::DoNotOptimize(pickRows(g_items, query, PickRowRules{}));
    }
}

// The rows as the form makes them: name, codes, and the code with the figure.
QList<PickItem> shopItems()
{
    QList<PickItem> out;
    const catalog::ProductList products = g_shop->scope.shared<catalog::CatalogProvider>().products();
    for (const Product &p : products)
        out.append(PickItem{p.name, p.sku + u' ' + p.barcodes.join(u' '), p.sku + QStringLiteral("  ·  4 in stock")});
    return out;
}

constexpr int kRounds = 7;
const bench::Pair kPair{"BM_PickerKeystroke", BM_PickerKeystroke, "BM_BareMatch", BM_BareMatch};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    g_shop = std::make_unique<bench::PurchaseShop>(bench::productCount, 20);
    purchasing::PurchaseScreen *screen = g_shop->openReady();
    purchasing::ReceiptForm *form = screen->receiptForm();
    g_shop->navigator.activateWindow();
    (void)QTest::qWaitForWindowActive(&g_shop->navigator);
    // The first line's product cell opened, as a click on it does.
    ui::LineTable *table = form->lineTable();
    const QModelIndex cell = form->lines()->index(0, purchasing::ReceiptLineModel::productColumn);
    table->setCurrentIndex(cell);
    table->edit(cell);
    QCoreApplication::processEvents();
    g_picker = qobject_cast<SearchPickerField *>(table->editorAt(0, purchasing::ReceiptLineModel::productColumn));
    if (!g_picker) {
        std::fprintf(stderr, "no product picker on the first line\n");
        return 1;
    }
    g_picker->lineEdit()->setFocus();
    g_items = shopItems();
    for (int i = 0; i < 3; ++i)
        keystroke(); // warm: the list made, fonts
    qint64 stall = 0;
    for (int i = 0; i < 5; ++i) {
        const bench::StallWatch watch;
        keystroke();
        stall = std::max(stall, watch.longestStallMs());
    }
    const QString subtitle = g_picker->rowList()->rows().first().subtitle;
    std::printf("keystroke in a line's product picker over %lld products: longest stall %lld ms; a row reads \"%s\"\n",
                static_cast<long long>(g_items.size()), static_cast<long long>(stall), qPrintable(subtitle));
    bench::registerPairedRounds(kPair, kRounds, 10);
    const int code = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        std::printf("check receipt-picker-keystroke-stall-ms %lld 50\n", static_cast<long long>(stall));
        return bench::medianRatio(t, kPair, kRounds);
    });
    g_picker = nullptr;
    g_shop.reset();
    return code;
}

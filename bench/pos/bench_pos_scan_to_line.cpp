// A scan at the till at a catalogue of 100,000 products: from the Enter key
// event that ends a scanner's burst (sent through the application to a
// focused text field inside the scanner wedge, as the till is built) to the
// cart line added (priced, offers applied, listeners told) and the order
// panel's lines model updated, against the least a scanned line takes: the
// code index's look-up and a line made of the product appended to a plain
// list (none of the cart's code). The burst's characters before the Enter,
// and taking the line back out after, are not timed. The cart holds 20 lines.
// Prints "ratio time(scan to line)/time(look-up and append)".

#include "bench_ratio.h"
#include "catalog_rows_fixture.h"
#include "features/pos/cart/cart_provider.h"
#include "features/pos/order/order_lines_model.h"
#include "memory_preferences.h"
#include "paired_rounds.h"
#include "services/catalog/catalog_provider.h"
#include "services/catalog/code_index.h"
#include "services/devices/hardware_profile_store.h"
#include "shared/scanner_wedge.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

using namespace tandivo;

namespace {

constexpr int cartLines = 20;

catalog::CatalogProvider *shopCatalog = nullptr;
QStringList codes;            // one code of every 97th product
std::vector<qsizetype> picks; // into codes, per iteration
std::vector<pos::CartLineRef> bareLines;

struct Till
{
    test::MemoryPreferences prefs;
    devices::HardwareProfileStore profiles{prefs};
    std::unique_ptr<pos::CartProvider> cart;
    pos::OrderLinesModel model;
    QWidget window;
    QLineEdit *field = nullptr;
    devices::ScannerWedge *wedge = nullptr;
    quint64 clockMs = 1'000'000;
};
Till *till = nullptr;

void fillCart(pos::CartProvider &cart, const QList<Product> &products)
{
    for (int i = 0; i < cartLines; ++i)
        cart.addProduct(products.at(i * 1000 + 1));
}

void sendKey(int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    press.setTimestamp(till->clockMs);
    QApplication::sendEvent(till->field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    release.setTimestamp(till->clockMs);
    QApplication::sendEvent(till->field, &release);
    till->clockMs += 5;
}

void BM_ScanToLine(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString &code = codes.at(picks[i++ % picks.size()]);
        till->clockMs += 1000;
        for (const QChar c : code)
            sendKey(Qt::Key_A, QString(c));
        state.ResumeTiming();
        sendKey(Qt::Key_Return, QStringLiteral("\r"));
        state.PauseTiming();
        till->cart->removeLine(till->cart->lines().last());
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(till->model.rowCount());
}

void BM_LookUpAndAppend(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString &code = codes.at(picks[i++ % picks.size()]);
        state.ResumeTiming();
        const Product *p = shopCatalog->codeIndex().productOf(code);
        auto line = std::make_shared<pos::CartLine>();
        line->product = *p;
        line->quantity = 1;
        line->unitPrice = p->unitPriceFor(std::nullopt, 1);
        bareLines.push_back(std::move(line));
        state.PauseTiming();
        bareLines.pop_back();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(bareLines.data());
}

constexpr int rounds = 7;
const bench::Pair pair{"BM_ScanToLine", BM_ScanToLine, "BM_LookUpAndAppend", BM_LookUpAndAppend};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    catalog::CatalogProvider provider(bench::catalogueDatabase());
    test::wait(provider.load(), std::chrono::minutes(5));
    shopCatalog = &provider;
    const QList<Product> products = provider.products();
    for (qsizetype i = cartLines * 1000 + 7; i < products.size(); i += 97) {
        const Product &p = products.at(i);
        const QString code = p.barcodes.isEmpty() ? p.sku : p.barcodes.first();
        // A product with variants would open the variant sheet instead.
        if (p.variants.isEmpty() && code.trimmed().size() >= 4 && provider.byScannedCode(code) &&
            provider.byScannedCode(code)->id == p.id)
            codes.push_back(code);
    }
    for (qsizetype i = 0; i < codes.size(); ++i)
        picks.push_back((i * 7919) % codes.size());

    for (int i = 0; i < cartLines; ++i) {
        auto line = std::make_shared<pos::CartLine>();
        line->product = products.at(i * 1000 + 1);
        line->quantity = 1;
        bareLines.push_back(std::move(line));
    }

    till = new Till;
    till->cart = std::make_unique<pos::CartProvider>(bench::catalogueDatabase());
    fillCart(*till->cart, products);
    pos::CartProvider *cart = till->cart.get();
    pos::OrderLinesModel *model = &till->model;
    model->setLines(cart->lines());
    QObject::connect(cart, &pos::CartProvider::changed, model, [cart, model] {
        model->setLines(cart->lines());
        model->setSelected(cart->lines().isEmpty() ? nullptr : cart->lines().last());
    });
    auto *body = new QWidget;
    till->field = new QLineEdit(body);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->addWidget(till->field);
    till->wedge = new devices::ScannerWedge(
        till->profiles, body,
        [](const QString &code) {
            if (const Product *p = shopCatalog->byScannedCode(code))
                till->cart->addProduct(*p);
        },
        true, &till->window);
    till->wedge->setHandBackTyping(true);
    auto *layout = new QVBoxLayout(&till->window);
    layout->addWidget(till->wedge);
    till->window.show();
    till->field->setFocus();
    QApplication::processEvents();
    std::printf("%lld products, %lld codes, %d cart lines\n", qlonglong(products.size()),
                qlonglong(codes.size()), cartLines);

    bench::registerPairedRounds(pair, rounds, 2000);
    const int code = bench::runAndPrintRatio(
        argc, argv, [](const bench::Times &t) { return bench::medianRatio(t, pair, rounds); });
    // Check that every scan reached the cart and none landed in the field.
    const bool clean = till->field->text().isEmpty() && till->cart->lines().size() == cartLines;
    delete till;
    bareLines.clear();
    if (!clean) {
        std::printf("scan did not reach the cart cleanly\n");
        return 1;
    }
    return code;
}

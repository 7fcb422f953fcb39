// From "Validate" to the receipt text: the sale document of a ten-line cart
// built, its outbox row written and committed, the receipt built and
// rendered; against the outbox insert of the same, already built, document
// alone. Prints "ratio time(sale)/time(insert)".

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "task_wait.h"

#include "data/local/app_database.h"
#include "data/remote/api_client.h"
#include "features/pos/checkout/sale_recording.h"
#include "platform/preferences.h"
#include "services/sync/sync_engine.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace tandivo;

namespace {

// The benchmark functions receive only a State, so main passes its objects through these pointers.
// They point at main's locals and must be set before the rounds run.
SyncEngine *engine = nullptr;
const pos::SaleToRecord *sale = nullptr;
const json::bj::object *document = nullptr;

pos::SaleToRecord tenLineSale()
{
    pos::SaleToRecord s;
    for (int i = 0; i < 10; ++i) {
        auto line = std::make_shared<pos::CartLine>();
        line->product.id = QStringLiteral("prod-%1").arg(i);
        line->product.name = QStringLiteral("Product number %1").arg(i);
        line->quantity = 1 + i % 3;
        line->unitPrice = 4.5 + i;
        line->discountPct = i % 2 ? 5 : 0;
        line->offerDiscount = i % 4 == 0 ? 1 : 0;
        line->offerLabel = i % 4 == 0 ? std::optional<QString>(QStringLiteral("3 for 2")) : std::nullopt;
        line->taxRate = 15;
        s.lines.push_back(line);
        // One entry per line, pushed in the same pass, so serials and lines stay equally long.
        s.serials.push_back(std::nullopt);
    }
    // The two tenders, 50 and 43.27, add up to the 93.27 set as subtotal and total below.
    s.payment = {{{pos::tender::card, 50}, {pos::tender::cash, 43.27}}, 6.73, {}};
    s.context.branchId = QStringLiteral("br-1");
    s.facts.now = QDateTime::currentDateTime();
    s.facts.servedBy = QStringLiteral("Ama");
    s.facts.subtotal = s.facts.total = 93.27;
    return s;
}

void BM_SaleToReceipt(benchmark::State &state)
{
    for (auto _ : state) {
        // Waiting inside the loop puts the whole recording in the measured time; every iteration
        // records the same sale again.
        const pos::RecordedSale done = test::wait(pos::recordSale(*engine, *sale));
        benchmark::DoNotOptimize(done.receiptText.size());
    }
}

void BM_OutboxInsert(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(test::wait(engine->enqueue(documents::salesOrder, *document)).size());
}

constexpr int rounds = 7;
const bench::Pair pair{"BM_SaleToReceipt", BM_SaleToReceipt, "BM_OutboxInsert", BM_OutboxInsert};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the database so that it is destroyed after it: the directory is deleted only
    // once the database object is gone.
    QTemporaryDir dir;
    db::AppDatabase database(db::openConnectionAt(dir.filePath(QStringLiteral("till.sqlite"))));
    platform::SettingsPreferences preferences(dir.filePath(QStringLiteral("preferences.ini")));
    ApiClient client(QStringLiteral("http://127.0.0.1:9")); // never called
    SyncEngine outbox(client, database, preferences);
    const pos::SaleToRecord ten = tenLineSale();
    // Made once, outside the timed loops, from the same lines, payment and total as the sale.
    const json::bj::object doc =
        pos::saleDocument(ten.lines, ten.serials, ten.payment, ten.facts.total, ten.context).toJson();
    engine = &outbox;
    sale = &ten;
    document = &doc;

    bench::registerPairedRounds(pair, rounds, 50);
    return bench::runAndPrintRatio(argc, argv,
                                   [](const bench::Times &t) { return bench::medianRatio(t, pair, rounds); });
}

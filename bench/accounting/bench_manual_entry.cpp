// A keystroke in a manual journal entry of 200 lines: the debit cell takes
// the typed text as the line table's editor hands it over, the totals and
// whether they balance are worked out again, and the dialog repaints. Against
// rebuilding every row of the same lines (a reset of the table's model), the
// cost a keystroke must stay under. Prints as "check" lines how many times a
// keystroke reset the model (none) and the longest stall of 200 keystrokes.
// Each round is timed by the thread's CPU time.

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "engine_home.h"

#include "data/remote/api_client.h"
#include "features/accounting/journal/manual_entry_dialog.h"
#include "shared/ui/line_table.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>

namespace {

using namespace tandivo;
using namespace tandivo::accounting;

constexpr int kLines = 200;
constexpr int kKeystrokesPerRun = 40;

QList<Account> benchAccounts()
{
    QList<Account> out;
    for (int i = 0; i < 60; ++i)
        out.append({QStringLiteral("a%1").arg(i), QString::number(1000 + i * 10),
                    QStringLiteral("Account %1").arg(i), QStringLiteral("EXPENSE"),
                    QStringLiteral("EXPENSE")});
    return out;
}

QList<ManualLine> benchLines()
{
    QList<ManualLine> lines;
    for (int i = 0; i < kLines; ++i)
        lines.append({QString::number(1000 + (i % 60) * 10),
                      i % 2 ? std::nullopt : std::optional<double>(10 + i),
                      i % 2 ? std::optional<double>(10 + i - 1) : std::nullopt});
    return lines;
}

std::unique_ptr<ApiClient> g_client;
ManualEntryDialog *g_dialog = nullptr;
int g_resets = 0;
qint64 g_longestKeystrokeMs = 0;

void BM_Keystroke(benchmark::State &state)
{
    const QStringList typed{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("12."),
                            QStringLiteral("12.5")};
    ui::LineModel<ManualLine> *model = g_dialog->lines();
    int n = 0;
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        for (int k = 0; k < kKeystrokesPerRun; ++k, ++n) {
            QElapsedTimer one;
            one.start();
            model->setData(model->index(n % kLines, 1), typed.at(n % typed.size()), Qt::EditRole);
            QCoreApplication::processEvents();
            g_longestKeystrokeMs = std::max(g_longestKeystrokeMs, one.elapsed());
        }
        state.SetIterationTime(bench::threadCpuSeconds() - start);
    }
}

void BM_RebuildEveryRow(benchmark::State &state)
{
    ui::LineModel<ManualLine> *model = g_dialog->lines();
    const QList<ManualLine> lines = benchLines();
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        for (int k = 0; k < kKeystrokesPerRun; ++k) {
            model->setLines(lines);
            QCoreApplication::processEvents();
        }
        state.SetIterationTime(bench::threadCpuSeconds() - start);
    }
}

constexpr int kRounds = 7;
const bench::Pair kPair{"BM_Keystroke", BM_Keystroke, "BM_RebuildEveryRow", BM_RebuildEveryRow};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    g_client = std::make_unique<ApiClient>(QStringLiteral("http://127.0.0.1:9"));
    // The dialog's service keeps what it sends; nothing is sent here.
    auto keeping = std::make_unique<bench::EngineHome>(*g_client);
    SyncEngine &engine = keeping->engine;
    QWidget window;
    window.resize(1366, 768);
    window.show();
    g_dialog = new ManualEntryDialog(&window, AccountingService(*g_client, engine), ActionKey(), benchAccounts(),
                                     QStringLiteral("GHS"));
    g_dialog->lines()->setLines(benchLines());
    g_dialog->open();
    QCoreApplication::processEvents();
    // Only the keystrokes' resets count: the rebuilds reset it on purpose.
    int *resets = &g_resets;
    bool counting = true;
    QObject::connect(g_dialog->lines(), &QAbstractItemModel::modelReset, [resets, &counting] {
        if (counting)
            ++*resets;
    });
    // The keystrokes' check first, alone.
    {
        ui::LineModel<ManualLine> *model = g_dialog->lines();
        for (int k = 0; k < kLines; ++k) {
            QElapsedTimer one;
            one.start();
            model->setData(model->index(k, 2), QStringLiteral("7.25"), Qt::EditRole);
            QCoreApplication::processEvents();
            g_longestKeystrokeMs = std::max(g_longestKeystrokeMs, one.elapsed());
        }
    }
    const int keystrokeResets = g_resets;
    counting = false;
    bench::registerPairedRounds(kPair, kRounds, 5, true);
    const int rc = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        std::printf("totals after the keystrokes: %s\n",
                    qPrintable(manualTotalsText(QStringLiteral("GHS"), g_dialog->totals())));
        std::printf("check manual-entry-keystroke-resets %d 0\n", keystrokeResets);
        std::printf("check manual-entry-keystroke-longest-ms %lld 50\n",
                    static_cast<long long>(g_longestKeystrokeMs));
        return bench::medianRatio(t, kPair, kRounds);
    });
    delete g_dialog;
    keeping.reset();
    g_client.reset();
    return rc;
}

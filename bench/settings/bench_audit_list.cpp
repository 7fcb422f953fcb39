// The activity log over an answer of 10,000 audit entries (about 2 MB): the
// answer read in 64 KiB chunks as the streamed path reads it, each element
// made into an entry, each chunk's entries added to the model as the screen
// adds its pages, and the rows a screen shows (the first 40, with their
// icons and subtitles) worked out, against a bare parse of the same answer.
// Each round is timed by the thread's CPU time.

#include "bench_ratio.h"
#include "paired_rounds.h"

#include "core/heap_reuse.h"
#include "core/json.h"
#include "core/json_writer.h"
#include "data/remote/array_element_reader.h"
#include "features/settings/activity_log/activity_log_model.h"

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace {

namespace bj = boost::json;
namespace json = tandivo::json;

constexpr int kEntries = 10000;
constexpr int kShownRows = 40;
constexpr size_t kChunk = 64 * 1024;

std::string numbered(std::string_view head, int n)
{
    std::string out(head);
    out.append(std::to_string(n));
    return out;
}

const std::string &answer()
{
    static const std::string out = [] {
        const char *actions[] = {"price.override", "sale.refund",    "shift.open",     "shift.close",
                                 "user.update",    "product.delete", "settings.update"};
        bj::array all;
        all.reserve(kEntries);
        for (int i = 0; i < kEntries; ++i) {
            bj::object e{{"id", numbered("audit-", i)},
                         {"action", actions[i % 7]},
                         {"summary", numbered("Sold a product below its price on invoice INV-", i)},
                         {"userId", numbered("user-", i % 12)},
                         {"userName", numbered("Cashier ", i % 12)}};
            if (i % 5 != 0)
                e["role"] = "CASHIER";
            e["createdAt"] = i % 9 == 0 ? "" : "2026-03-05T14:05:00Z";
            all.push_back(std::move(e));
        }
        return json::writeJson(bj::value(std::move(all)));
    }();
    return out;
}

void BM_BareParse(benchmark::State &state)
{
    const std::string &text = answer();
    for (auto _ : state) {
        const double start = tandivo::bench::threadCpuSeconds();
        bj::value v = json::parse(std::string_view(text));
        benchmark::DoNotOptimize(v);
        state.SetIterationTime(tandivo::bench::threadCpuSeconds() - start);
    }
}

void BM_AuditList(benchmark::State &state)
{
    const std::string &text = answer();
    tandivo::settings::AuditModel model;
    for (auto _ : state) {
        const double start = tandivo::bench::threadCpuSeconds();
        QList<tandivo::AuditEntry> entries;
        tandivo::ArrayElementReader reader("an audit entry");
        const tandivo::ArrayElementReader::ElementFn add = [&entries](const bj::object &o) {
            entries.push_back(tandivo::AuditEntry::fromJson(o));
        };
        model.setRecords({});
        for (size_t at = 0; at < text.size(); at += kChunk) {
            reader.write(std::string_view(text).substr(at, kChunk), add);
            model.appendRecords(std::exchange(entries, {}));
        }
        reader.finish();
        for (int row = 0; row < std::min(kShownRows, model.rowCount()); ++row) {
            for (int column = 0; column < model.columnCount(); ++column) {
                benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::DisplayRole));
                benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::DecorationRole));
            }
        }
        state.SetIterationTime(tandivo::bench::threadCpuSeconds() - start);
    }
}

constexpr int rounds = 7;
const tandivo::bench::Pair pair{"BM_AuditList", BM_AuditList, "BM_BareParse", BM_BareParse};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    tandivo::keepFreedHeapForReuse();
    benchmark::DoNotOptimize(answer().size());
    tandivo::bench::registerPairedRounds(pair, rounds, 5, true);
    return tandivo::bench::runAndPrintRatio(argc, argv, [](const tandivo::bench::Times &t) {
        return tandivo::bench::medianRatio(t, pair, rounds);
    });
}

#include "services/stock/count_sheet_read.h"

#include "core/heap_reuse.h"
#include "core/job_thread.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/chunk_parse.h"
#include "data/remote/object_array_reader.h"

#include <QCoro/QCoroFuture>

#include <QScopeGuard>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tandivo::stock {

namespace {

namespace bj = boost::json;

// What one read keeps on its parsing thread.
struct SheetRead
{
    ObjectArrayReader reader{"lines", "stocktake line"};
    std::optional<CountSheetMaker> maker; // once the products are prepared
    std::exception_ptr unprepared;        // why they could not be
};

} // namespace

QCoro::Task<CountSheet> readCountSheet(ApiClient &api, QString id, catalog::ProductList products,
                                       qsizetype expectedLines)
{
    auto worker = std::make_shared<JobThread>(QStringLiteral("tandivo-count"));
    auto state = std::make_shared<SheetRead>();
    // Jobs run in order: the lookup is made while the request goes out, and
    // is ready before the first chunk.
    worker->post([state, products = std::move(products), expectedLines]() mutable {
        try {
            state->maker.emplace(std::move(products));
            state->maker->reserve(expectedLines);
        } catch (...) {
            state->unprepared = std::current_exception();
        }
    });
    // Named, not temporaries of the co_await expressions (GCC 12 destroys those twice).
    QString path = apiPath(u"/stocktakes/%1", {id});
    BodySink sink = [worker, state](QByteArray chunk) {
        return parseChunkOn(worker, std::move(chunk), [state](std::string_view text) {
            const ObjectArrayReader::ElementFn add = [&state](const bj::object &o) {
                if (state->maker)
                    state->maker->add(StocktakeLine::fromJson(o));
            };
            state->reader.write(text, add);
        });
    };
    // However the read ends, the rows made so far and the lookup go on the worker.
    const std::function<void()> dropHeld = [state] {
        state->maker.reset();
        returnFreedHeapSoon();
    };
    QCoro::Task<> reading = streamToWorker(api, std::move(path), {}, {}, worker, std::move(sink), dropHeld);
    co_await std::move(reading);
    // In a shared pointer: a future hands out copies.
    QFuture<std::shared_ptr<CountSheet>> done = worker->run<std::shared_ptr<CountSheet>>([state, dropHeld] {
        const auto drop = qScopeGuard(dropHeld);
        if (state->unprepared)
            std::rethrow_exception(state->unprepared);
        state->reader.finish();
        auto sheet = std::make_shared<CountSheet>(state->maker->take());
        const bj::object header = state->reader.takeMembers();
        if (const bj::value *status = header.if_contains("status"); status && status->is_string())
            sheet->status =
                QString::fromUtf8(status->get_string().data(), qsizetype(status->get_string().size()));
        return sheet;
    });
    std::shared_ptr<CountSheet> made = co_await done;
    co_return std::move(*made);
}

} // namespace tandivo::stock

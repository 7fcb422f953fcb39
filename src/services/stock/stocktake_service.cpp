/*
 * Sends the stocktake requests and turns their answers into records. list, sheet and saveCounts
 * work with the client alone, start parses its answer as it streams in, and complete goes through
 * sendAction with the caller's key. Arguments are taken by value because a coroutine can outlive
 * the call that started it; the client and the engine are held by reference and must outlive the
 * running tasks.
 */
#include "services/stock/stocktake_service.h"

#include "core/job_thread.h"
#include "core/json.h"
#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/chunk_parse.h"
#include "services/stock/count_sheet_read.h"
#include "services/stock/stocktake_header.h"
#include "services/sync/send_action.h"

#include <QCoro/QCoroFuture>

#include <memory>

namespace tandivo::stock {

namespace bj = boost::json;

QCoro::Task<QList<Stocktake>> StocktakeService::list()
{
    const std::optional<bj::value> answer = co_await m_api.get(QStringLiteral("/stocktakes"));
    co_return stocktakesOf(answer);
}

QCoro::Task<Stocktake> StocktakeService::start()
{
    QString path = QStringLiteral("/stocktakes");
    bj::object body;
    // The answer holds every line of the count, read again with the sheet:
    // only its header is made, as the answer arrives, on a thread of its own.
    auto worker = std::make_shared<JobThread>(QStringLiteral("tandivo-take"));
    auto reader = std::make_shared<StocktakeHeaderReader>();
    // The sink shares ownership of both, so the thread and the reader last as long as the sink is
    // held.
    BodySink read = [worker, reader](QByteArray chunk) {
        return parseChunkOn(worker, std::move(chunk),
                            [reader](std::string_view text) { reader->write(text); });
    };
    // Named, not a temporary of the co_await expression (GCC 12 destroys those twice).
    QCoro::Task<> posting = m_api.postStreamed(std::move(path), std::move(body), std::move(read));
    co_await std::move(posting);
    // Run on the worker that was given the chunks, so the reader is not ended from another thread,
    // and only once the post has completed without throwing.
    QFuture<Stocktake> header = worker->run<Stocktake>([reader] { return reader->finish(); });
    Stocktake started = co_await header;
    co_return started;
}

QCoro::Task<CountSheet> StocktakeService::sheet(QString id, catalog::ProductList products,
                                                qsizetype expectedLines)
{
    QCoro::Task<CountSheet> reading =
        readCountSheet(m_api, std::move(id), std::move(products), expectedLines);
    co_return co_await std::move(reading);
}

QCoro::Task<> StocktakeService::saveCounts(QString id, QList<PendingCount> counts)
{
    const QString path = apiPath(u"/stocktakes/%1/counts", {id});
    co_await m_api.put(path, countsBody(counts));
}

QCoro::Task<StocktakeResult> StocktakeService::complete(StocktakeCompletion completion, ActionKey key)
{
    const QString path = apiPath(u"/stocktakes/%1/complete", {completion.id});
    bj::object body;
    body["clientUuid"] =
        json::toJsonString(key.uuidFor(QStringLiteral("stocktake completion ") + completion.id));
    ActionRequest request{.path = path, .body = std::move(body), .subject = completion.id};
    QCoro::Task<std::optional<bj::value>> posting =
        sendAction(m_engine, actions::stocktakeCompletion, std::move(request), key);
    const std::optional<bj::value> answer = co_await std::move(posting);
    // Reached only when the send did not throw; after a failure the key is not marked done, so a
    // retry can carry the same clientUuid.
    key.done();
    co_return stocktakeResultOf(answer);
}

} // namespace tandivo::stock

#include "services/stock/stocktake_service.h"

#include "data/remote/api_client.h"
#include "core/json.h"
#include "core/json_convert.h"
#include "core/off_thread.h"
#include "data/remote/api_path.h"
#include "data/remote/object_array_reader.h"
#include "services/stock/count_sheet_read.h"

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
    // only its header is made, off the interface thread, the lines passed over.
    auto chunks = std::make_shared<QByteArrayList>();
    BodySink keep = [chunks](QByteArray chunk) -> QCoro::Task<> {
        chunks->append(std::move(chunk));
        co_return;
    };
    co_await m_api.postStreamed(std::move(path), std::move(body), std::move(keep));
    auto header = [chunks]() mutable {
        ObjectArrayReader reader("lines", "stocktake line");
        const ObjectArrayReader::ElementFn passOver = [](const bj::object &) {};
        try {
            for (const QByteArray &chunk : std::as_const(*chunks))
                reader.write(std::string_view(chunk.constData(), size_t(chunk.size())), passOver);
            reader.finish(false);
            return stocktakeOf(reader.takeMembers());
        } catch (const json::FormatError &) {
            // Lines that are not a list of objects do not make the new count
            // fail: its header is read from the whole answer then.
            const bj::value whole = json::parse(chunks->join());
            if (const bj::object *take = whole.if_object())
                return stocktakeOf(*take);
            throw;
        }
    };
    Stocktake started = co_await runOffThread(std::move(header));
    co_return started;
}

QCoro::Task<CountSheet> StocktakeService::sheet(QString id, catalog::ProductList products)
{
    QCoro::Task<CountSheet> reading = readCountSheet(m_api, std::move(id), std::move(products));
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
    body["clientUuid"] = json::toJsonString(key.uuidFor(QStringLiteral("stocktake completion ") + completion.id));
    QCoro::Task<std::optional<bj::value>> posting = m_api.post(path, std::move(body));
    const std::optional<bj::value> answer = co_await std::move(posting);
    key.done();
    co_return stocktakeResultOf(answer);
}

} // namespace tandivo::stock

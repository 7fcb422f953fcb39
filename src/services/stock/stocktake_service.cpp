#include "services/stock/stocktake_service.h"

#include "data/remote/api_client.h"
#include "data/remote/api_path.h"

namespace tandivo::stock {

namespace bj = boost::json;

QCoro::Task<QList<Stocktake>> StocktakeService::list()
{
    const std::optional<bj::value> answer = co_await m_api.get(QStringLiteral("/stocktakes"));
    co_return stocktakesOf(answer);
}

QCoro::Task<Stocktake> StocktakeService::start()
{
    const std::optional<bj::value> answer = co_await m_api.post(QStringLiteral("/stocktakes"), bj::object());
    bj::array one;
    if (answer)
        one.push_back(*answer);
    const QList<Stocktake> read = stocktakesOf(std::optional<bj::value>(std::move(one)));
    co_return read.isEmpty() ? Stocktake{} : read.first();
}

QCoro::Task<QList<StocktakeLine>> StocktakeService::lines(QString id)
{
    // Named before the await: g++ 12 mishandles an array literal inside one.
    const QString path = apiPath(u"/stocktakes/%1", {id});
    const std::optional<bj::value> answer = co_await m_api.get(path);
    co_return stocktakeLinesOf(answer);
}

QCoro::Task<> StocktakeService::saveCounts(QString id, QList<PendingCount> counts)
{
    const QString path = apiPath(u"/stocktakes/%1/counts", {id});
    co_await m_api.put(path, countsBody(counts));
}

QCoro::Task<StocktakeResult> StocktakeService::complete(QString id)
{
    const QString path = apiPath(u"/stocktakes/%1/complete", {id});
    const std::optional<bj::value> answer = co_await m_api.post(path, bj::object());
    co_return stocktakeResultOf(answer);
}

} // namespace tandivo::stock

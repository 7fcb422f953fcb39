/*
 * Streams a bulk read into the sink; if that fails, runs `drop` on the worker and waits for it
 * before the caller gets the exception.
 */
#include "data/remote/chunk_parse.h"

#include <exception>
#include <utility>

namespace tandivo {

QCoro::Task<> streamToWorker(ApiClient &api, QString path, ApiQuery query, RequestOptions options,
                             std::shared_ptr<JobThread> worker, BodySink sink, std::function<void()> drop)
{
    QCoro::Task<> reading =
        api.getStreamed(std::move(path), std::move(query), std::move(sink), std::move(options));
    // Kept for later because co_await is not allowed inside a catch handler.
    std::exception_ptr failed;
    try {
        co_await std::move(reading);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!failed)
        co_return;
    QFuture<void> dropped = worker->run<void>(std::move(drop));
    co_await dropped;
    std::rethrow_exception(failed);
}

} // namespace tandivo

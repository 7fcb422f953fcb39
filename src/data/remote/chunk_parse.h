#pragma once

// One chunk of a streamed answer handed to its parser on the thread the read
// parses on; the interface thread only passes the bytes on and waits.
//
//     BodySink sink = [worker, reader](QByteArray chunk) {
//         return parseChunkOn(worker, std::move(chunk), [reader](std::string_view text) {
//         reader->write(text); });
//     };

#include "core/job_thread.h"
#include "data/remote/api_client.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace tandivo {

// `parse(std::string_view)` runs on `worker`; what it throws fails the read.
template <typename Parse>
QCoro::Task<> parseChunkOn(std::shared_ptr<JobThread> worker, QByteArray chunk, Parse parse)
{
    QFuture<void> parsed = worker->run<void>([chunk = std::move(chunk), parse = std::move(parse)] {
        parse(std::string_view(chunk.constData(), size_t(chunk.size())));
    });
    co_await parsed;
}

// GET `path` through `sink`; when the read fails, `drop` runs on `worker`
// (a long list made so far is not freed on the caller's thread) before the
// failure goes on.
QCoro::Task<> streamToWorker(ApiClient &api, QString path, ApiQuery query, RequestOptions options,
                             std::shared_ptr<JobThread> worker, BodySink sink, std::function<void()> drop);

} // namespace tandivo

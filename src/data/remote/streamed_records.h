#pragma once

// What readStreamedList and readStreamedObject share: the answer's chunks
// parsed on a thread of their own, each element made into a record there.

#include "core/job_thread.h"
#include "data/remote/api_client.h"
#include "data/remote/chunk_parse.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <QList>

#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <utility>

namespace tandivo::detail {

// What one read keeps on its parsing thread.
template <typename Reader, typename R> struct StreamedRecords
{
    template <typename... Args> explicit StreamedRecords(Args &&...args) : reader(std::forward<Args>(args)...)
    {}
    Reader reader;
    QList<R> records;
    // Makes a record of an element, on the parsing thread.
    std::function<R(const boost::json::object &)> make = [](const boost::json::object &o) {
        return R::fromJson(o);
    };

    // Lets go of what the read holds (the maker and what it shares, records
    // not handed on, members kept so far): called on the parsing thread, so
    // that a long list is not freed on the interface thread.
    void dropHeld()
    {
        make = {};
        records = {};
        if constexpr (requires(Reader & r) { r.takeMembers(); })
            (void)reader.takeMembers();
    }
};

template <typename Reader, typename R>
QCoro::Task<> parseRecordsChunk(std::shared_ptr<JobThread> worker,
                                std::shared_ptr<StreamedRecords<Reader, R>> state, QByteArray chunk)
{
    return parseChunkOn(std::move(worker), std::move(chunk), [state](std::string_view text) {
        const typename Reader::ElementFn add = [&state](const boost::json::object &o) {
            state->records.push_back(state->make(o));
        };
        state->reader.write(text, add);
    });
}

// Streams the answer of `path` into `state` on `worker`, chunk by chunk;
// a failed read lets go of what `state` holds there.
template <typename Reader, typename R>
QCoro::Task<> streamRecords(ApiClient &api, QString path, ApiQuery query, RequestOptions options,
                            std::shared_ptr<JobThread> worker,
                            std::shared_ptr<StreamedRecords<Reader, R>> state)
{
    // Named, not temporaries of the co_await expressions (GCC 12 destroys those twice).
    BodySink sink = [worker, state](QByteArray chunk) {
        return parseRecordsChunk<Reader, R>(worker, state, std::move(chunk));
    };
    QCoro::Task<> reading = streamToWorker(api, std::move(path), std::move(query), std::move(options), worker,
                                           std::move(sink), [state] { state->dropHeld(); });
    co_await std::move(reading);
}

} // namespace tandivo::detail

#pragma once

// Reading a list that grows with the shop (documents, customers) through
// the client's streamed path: the answer, a JSON array of objects, is parsed
// as it arrives on a thread of its own and each element made into a record
// there; the interface thread only passes the bytes on. The ordinary answer
// cap does not apply (the bulk one does). Outcomes as ApiClient::getStreamed
// (a saved answer is served when no answer comes); a malformed answer or
// element fails with json::FormatError. An empty body is an empty list.
//
//     QList<SalesOrder> orders = co_await readStreamedList<SalesOrder>(
//         api, QStringLiteral("/sales-orders"), query, "sales document");

#include "core/job_thread.h"
#include "data/remote/api_client.h"
#include "data/remote/array_element_reader.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <memory>
#include <string>

namespace tandivo {

namespace detail {

// What one read keeps on its parsing thread.
template <typename R> struct StreamedListState
{
    explicit StreamedListState(std::string what) : reader(std::move(what)) {}
    ArrayElementReader reader;
    QList<R> records;
};

template <typename R>
QCoro::Task<> parseListChunk(std::shared_ptr<JobThread> worker, std::shared_ptr<StreamedListState<R>> state,
                             QByteArray chunk)
{
    QFuture<void> parsed = worker->run<void>([state, chunk = std::move(chunk)] {
        const ArrayElementReader::ElementFn add = [&state](const boost::json::object &o) {
            state->records.push_back(R::fromJson(o));
        };
        state->reader.write(std::string_view(chunk.constData(), size_t(chunk.size())), add);
    });
    co_await parsed;
}

} // namespace detail

// R::fromJson(const boost::json::object &) makes a record; `what` names an
// element in errors.
template <typename R>
QCoro::Task<QList<R>> readStreamedList(ApiClient &api, QString path, ApiQuery query, std::string what)
{
    auto worker = std::make_shared<JobThread>(QStringLiteral("tandivo-list"));
    auto state = std::make_shared<detail::StreamedListState<R>>(std::move(what));
    // Named, not temporaries of the co_await expressions (GCC 12 destroys those twice).
    BodySink sink = [worker, state](QByteArray chunk) {
        return detail::parseListChunk<R>(worker, state, std::move(chunk));
    };
    QCoro::Task<> reading = api.getStreamed(std::move(path), std::move(query), std::move(sink));
    co_await std::move(reading);
    QFuture<QList<R>> done = worker->run<QList<R>>([state] {
        state->reader.finish();
        return std::move(state->records);
    });
    QList<R> records = co_await done;
    co_return records;
}

} // namespace tandivo

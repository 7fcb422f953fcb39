#pragma once

// Reading a list that grows with the shop (documents, customers) through
// the client's streamed path: the answer, a JSON array of objects, is parsed
// as it arrives on a thread of its own and each element made into a record
// there; the interface thread only passes the bytes on. The ordinary answer
// cap does not apply (the bulk one does). Outcomes as ApiClient::getStreamed
// (a saved answer is served when no answer comes; `options` as there); a
// malformed answer or element fails with json::FormatError. An empty body is
// an empty list.
//
//     QList<SalesOrder> orders = co_await readStreamedList<SalesOrder>(
//         api, QStringLiteral("/sales-orders"), query, "sales document");
//
// An answer that is an object holding the long list: readStreamedObject
// (streamed_object.h).

#include "data/remote/array_element_reader.h"
#include "data/remote/streamed_records.h"

#include <QString>

#include <string>

namespace tandivo {

// R::fromJson(const boost::json::object &) makes a record; `what` names an
// element in errors.
template <typename R>
QCoro::Task<QList<R>> readStreamedList(ApiClient &api, QString path, ApiQuery query, std::string what,
                                       RequestOptions options = {})
{
    using State = detail::StreamedRecords<ArrayElementReader, R>;
    auto worker = std::make_shared<JobThread>(QStringLiteral("tandivo-list"));
    auto state = std::make_shared<State>(std::move(what));
    QCoro::Task<> reading = detail::streamRecords<ArrayElementReader, R>(
        api, std::move(path), std::move(query), std::move(options), worker, state);
    co_await std::move(reading);
    QFuture<QList<R>> done = worker->run<QList<R>>([state] {
        state->reader.finish();
        return std::move(state->records);
    });
    QList<R> records = co_await done;
    co_return records;
}

} // namespace tandivo

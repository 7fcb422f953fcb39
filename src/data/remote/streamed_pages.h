#pragma once

// Reading a long list streamed as readStreamedList does (parsed as it
// arrives on a thread of its own, each element made into a record there),
// but handing the records over as they are made, a page at a time, on the
// interface thread: a screen shows its first rows while the rest are still
// on their way. `onPage` is told each page in the answer's order, never an
// empty one; the task ends once the whole answer was read (failures as
// readStreamedList's, possibly after some pages were told).
//
//     m_model->setRecords({});
//     std::function<void(QList<AuditEntry>)> page = [this](QList<AuditEntry> rows) { m_model->append(rows);
//     }; co_await readStreamedPages<AuditEntry>(api, QStringLiteral("/audit"), query, "an audit entry",
//     page);

#include "data/remote/array_element_reader.h"
#include "data/remote/chunk_parse.h"
#include "data/remote/streamed_records.h"

#include <QScopeGuard>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace tandivo {

namespace detail {

// Parses one chunk on `worker`, then hands what it made to `onPage` here.
template <typename R>
QCoro::Task<> parsePage(std::shared_ptr<JobThread> worker,
                        std::shared_ptr<StreamedRecords<ArrayElementReader, R>> state,
                        std::function<void(QList<R>)> onPage, QByteArray chunk)
{
    QCoro::Task<> parsing = parseRecordsChunk<ArrayElementReader, R>(worker, state, std::move(chunk));
    co_await std::move(parsing);
    // The worker is done with this chunk and the next is not posted before this returns.
    QList<R> page = std::exchange(state->records, {});
    if (!page.isEmpty())
        onPage(std::move(page));
}

} // namespace detail

template <typename R>
QCoro::Task<> readStreamedPages(ApiClient &api, QString path, ApiQuery query, std::string what,
                                std::function<void(QList<R>)> onPage, RequestOptions options = {})
{
    using State = detail::StreamedRecords<ArrayElementReader, R>;
    auto worker = std::make_shared<JobThread>(QStringLiteral("tandivo-list"));
    auto state = std::make_shared<State>(std::move(what));
    // Named, not temporaries of the co_await expressions (GCC 12 destroys those twice).
    BodySink sink = [worker, state, onPage](QByteArray chunk) {
        return detail::parsePage<R>(worker, state, onPage, std::move(chunk));
    };
    QCoro::Task<> reading = streamToWorker(api, std::move(path), std::move(query), std::move(options), worker,
                                           std::move(sink), [state] { state->dropHeld(); });
    co_await std::move(reading);
    QFuture<void> done = worker->run<void>([state] {
        const auto drop = qScopeGuard([&state] { state->dropHeld(); });
        state->reader.finish();
    });
    co_await done;
}

} // namespace tandivo

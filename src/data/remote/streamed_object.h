#pragma once

// Reading an answer that is an object holding one long array (a ledger, a
// journal, a report: {"openingBalance": ..., "entries": [...], "totals": ...})
// through the client's streamed path, as readStreamedList reads a list: the
// answer is parsed as it arrives on a thread of its own, each element of the
// array named `arrayKey` made into a record there, and the object's other
// members, before and after the array, kept as its header. The interface
// thread only passes the bytes on. Outcomes as ApiClient::getStreamed (a
// saved answer is served when no answer comes; `options` as there); a
// malformed answer, a member `arrayKey` that is not a list of objects, a
// missing array (an empty body has none) and a record or header that cannot
// be made fail with json::FormatError, or whatever fromJson throws.
//
//     StreamedObject<LedgerEntry, LedgerHeader> ledger = co_await readStreamedObject<LedgerEntry,
//     LedgerHeader>(
//         api, QStringLiteral("/cash/ledger"), query, "entries", "ledger entry");
//     // ledger.header.openingBalance, ledger.records

#include "data/remote/object_array_reader.h"
#include "data/remote/streamed_records.h"

#include <boost/json/object.hpp>

#include <QScopeGuard>
#include <QString>

#include <string>
#include <type_traits>

namespace tandivo {

// H = boost::json::object keeps the other members as they came.
template <typename R, typename H = boost::json::object> struct StreamedObject
{
    H header;         // made from the members other than the array
    QList<R> records; // the array's elements, in order
};

// R::fromJson(const boost::json::object &) makes a record of an element and,
// unless H is boost::json::object, H::fromJson(const boost::json::object &)
// the header of the other members, both on the parsing thread. `what` names
// an element in errors.
template <typename R, typename H = boost::json::object>
QCoro::Task<StreamedObject<R, H>> readStreamedObject(ApiClient &api, QString path, ApiQuery query,
                                                     std::string arrayKey, std::string what,
                                                     RequestOptions options = {})
{
    using State = detail::StreamedRecords<ObjectArrayReader, R>;
    using Result = StreamedObject<R, H>;
    auto worker = std::make_shared<JobThread>(QStringLiteral("tandivo-list"));
    auto state = std::make_shared<State>(std::move(arrayKey), std::move(what));
    QCoro::Task<> reading = detail::streamRecords<ObjectArrayReader, R>(
        api, std::move(path), std::move(query), std::move(options), worker, state);
    co_await std::move(reading);
    // In a shared pointer: a future hands out copies, and the header may be large.
    QFuture<std::shared_ptr<Result>> done = worker->run<std::shared_ptr<Result>>([state] {
        // A header or an end that does not read leaves the records here, not
        // for the caller's thread.
        const auto drop = qScopeGuard([&state] { state->dropHeld(); });
        state->reader.finish();
        auto out = std::make_shared<Result>();
        if constexpr (std::is_same_v<H, boost::json::object>)
            out->header = state->reader.takeMembers();
        else
            out->header = H::fromJson(state->reader.takeMembers());
        out->records = std::move(state->records);
        return out;
    });
    std::shared_ptr<Result> result = co_await done;
    co_return std::move(*result);
}

} // namespace tandivo

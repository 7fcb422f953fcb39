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
// A list the user works through, where one bad row must not hide the
// others (BadRow::skip of record_list.h): readStreamedRows leaves out an
// element whose record does not read (json::FormatError) and keeps the rest.
//
//     QString path = QStringLiteral("/suppliers");
//     ApiQuery query;
//     QList<Supplier> suppliers = co_await readStreamedRows<Supplier>(api, std::move(path), std::move(query),
//     "supplier");
//
// An answer that is an object holding the long list: readStreamedObject
// (streamed_object.h).

#include "core/json.h"
#include "data/remote/array_element_reader.h"
#include "data/remote/streamed_records.h"

#include <QScopeGuard>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tandivo {

namespace detail {

// A record, or nothing for an element that did not read.
template <typename R> struct LenientRow
{
    std::optional<R> row;
    static LenientRow fromJson(const boost::json::object &o)
    {
        try {
            return LenientRow{R::fromJson(o)};
        } catch (const json::FormatError &) {
            return LenientRow{};
        }
    }
};

template <typename Stored, typename Out, typename Finish>
QCoro::Task<QList<Out>> readStreamedAs(ApiClient &api, QString path, ApiQuery query, std::string what,
                                       RequestOptions options, Finish finish,
                                       std::function<Stored(const boost::json::object &)> make = {})
{
    using State = StreamedRecords<ArrayElementReader, Stored>;
    auto worker = std::make_shared<JobThread>(QStringLiteral("tandivo-list"));
    auto state = std::make_shared<State>(std::move(what));
    if (make)
        state->make = std::move(make);
    QCoro::Task<> reading = streamRecords<ArrayElementReader, Stored>(api, std::move(path), std::move(query),
                                                                      std::move(options), worker, state);
    co_await std::move(reading);
    // In a shared pointer, moved out: the future keeps a copy of its result
    // until its watcher goes, later, on this thread, and would free a long
    // list there once the caller let its own go.
    QFuture<std::shared_ptr<QList<Out>>> done = worker->run<std::shared_ptr<QList<Out>>>([state, finish] {
        // However it ends (an answer cut short fails here), what the read
        // held goes here, not on the caller's thread.
        const auto drop = qScopeGuard([&state] { state->dropHeld(); });
        state->make = {};
        state->reader.finish();
        return std::make_shared<QList<Out>>(finish(std::move(state->records)));
    });
    std::shared_ptr<QList<Out>> records = co_await done;
    co_return std::move(*records);
}

} // namespace detail

// R::fromJson(const boost::json::object &) makes a record; `what` names an
// element in errors.
template <typename R>
QCoro::Task<QList<R>> readStreamedList(ApiClient &api, QString path, ApiQuery query, std::string what,
                                       RequestOptions options = {})
{
    const auto asRead = [](QList<R> records) { return records; };
    return detail::readStreamedAs<R, R>(api, std::move(path), std::move(query), std::move(what),
                                        std::move(options), asRead);
}

// The same with each record made by `make` (on the parsing thread), which
// may throw json::FormatError.
template <typename R>
QCoro::Task<QList<R>> readStreamedListWith(ApiClient &api, QString path, ApiQuery query, std::string what,
                                           std::function<R(const boost::json::object &)> make)
{
    const auto asRead = [](QList<R> records) { return records; };
    return detail::readStreamedAs<R, R>(api, std::move(path), std::move(query), std::move(what), {}, asRead,
                                        std::move(make));
}

template <typename R>
QCoro::Task<QList<R>> readStreamedRows(ApiClient &api, QString path, ApiQuery query, std::string what,
                                       RequestOptions options = {})
{
    const auto kept = [](QList<detail::LenientRow<R>> rows) {
        QList<R> out;
        out.reserve(rows.size());
        for (detail::LenientRow<R> &r : rows) {
            if (r.row)
                out.append(std::move(*r.row));
        }
        return out;
    };
    return detail::readStreamedAs<detail::LenientRow<R>, R>(api, std::move(path), std::move(query),
                                                            std::move(what), std::move(options), kept);
}

} // namespace tandivo

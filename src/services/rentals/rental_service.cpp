/*
 * Reads rental orders and free units through the API client, and sends bookings and moves through
 * sendAction with the sync engine. Both changes follow one order: take the UUID for a text
 * describing the action, send, then mark the key done.
 */
#include "services/rentals/rental_service.h"

#include "core/iso_text.h"
#include "core/json.h"
#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/request_options.h"
#include "data/remote/streamed_list.h"
#include "services/sync/send_action.h"

namespace tandivo::rentals {

QCoro::Task<QList<RentalOrder>> RentalService::orders(QString status)
{
    ApiQuery query;
    if (!status.isEmpty())
        query.append({QStringLiteral("status"), status});
    QCoro::Task<QList<RentalOrder>> reading =
        readStreamedList<RentalOrder>(*m_api, QStringLiteral("/rentals"), std::move(query), "rental order");
    co_return co_await std::move(reading);
}

QCoro::Task<qint64> RentalService::available(QString productId, QDateTime from, QDateTime to)
{
    const ApiQuery query{{QStringLiteral("productId"), productId},
                         {QStringLiteral("from"), isoUtcText(from)},
                         {QStringLiteral("to"), isoUtcText(to)}};
    RequestOptions options;
    options.neverCached = true;
    const QString path = QStringLiteral("/rentals/availability");
    const std::optional<json::bj::value> answer = co_await m_api->get(path, query, options);
    // Points into `answer`, which must therefore live until the number is read.
    const json::bj::object *o = answer ? answer->if_object() : nullptr;
    const std::optional<qint64> free = o ? json::wholeOrNull(*o, "available") : std::nullopt;
    // An answer without a whole number throws; returning 0 instead would read as no units free.
    if (!free)
        throw json::FormatError("The availability is not a whole number.");
    co_return *free;
}

QCoro::Task<> RentalService::book(RentalDraft draft, ActionKey key)
{
    // The UUID depends on the draft's own text, so an unchanged draft asks for it with the same
    // text on a retry. A deposit of 0 leaves the request's amount unset.
    ActionRequest request{.path = QStringLiteral("/rentals"),
                          .body = draft.toJson(key.uuidFor(draft.keyText())),
                          .amount = draft.deposit > 0 ? std::optional(draft.deposit) : std::nullopt};
    co_await sendAction(*m_engine, actions::rentalBooking, std::move(request), key);
    // An exception from the awaited send leaves the function before this line, so the key is not
    // marked done.
    key.done();
}

QCoro::Task<> RentalService::move(RentalMoveDraft draft, ActionKey key)
{
    // The path doubles as the key's text: it holds both order and verb, so returning and
    // cancelling one order are different actions.
    const QString path = apiPath(u"/rentals/%1/", QStringList{draft.orderId}) + verbOf(draft.move);
    json::bj::object body{{"clientUuid", json::toJsonString(key.uuidFor(path))}};
    ActionRequest request{.path = path, .body = std::move(body), .subject = draft.orderId};
    co_await sendAction(*m_engine, actions::rentalMove, std::move(request), key);
    key.done();
}

} // namespace tandivo::rentals

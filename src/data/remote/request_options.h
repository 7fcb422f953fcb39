#pragma once

// What one request of ApiClient asks beside the client's own settings.
//
//     // The hotel's reads carry door PINs: the cache keeps the rest.
//     const RequestOptions options{.redactedFields = {"doorPasscode"}};
//     co_await api.get(QStringLiteral("/hotel/reservations"), query, options);
//
// Make the options a local before the co_await: g++ 12 destroys twice a
// braced temporary made inside a co_await expression.

#include <QtGlobal>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tandivo {

// Which cap an answer is held to (ApiClient::defaultMaxAnswerBytes, or
// ApiClient::maxBulkAnswerBytes for the pull of reference data).
enum class AnswerSize { Ordinary, Bulk };

struct RequestOptions
{
    // Reads: the answer is neither saved in the response cache nor served
    // from it (a saved answer of the same key is left alone, never served).
    bool neverCached = false;
    // Reads: members of these names are removed from the answer, at any
    // depth, before it is saved in the response cache; the caller gets the
    // answer whole. An answer that cannot be read as JSON is not saved.
    std::vector<std::string> redactedFields;
    // The total deadline of this request (for a streamed read, the longest
    // wait in which nothing arrives), for the few that may take longer than
    // the rest (a ledger rebuild, a pay run); none: the client's timeout().
    std::optional<std::chrono::milliseconds> deadline;
    // Plain reads: the cap the answer is held to.
    AnswerSize size = AnswerSize::Ordinary;
};

} // namespace tandivo

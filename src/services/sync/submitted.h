#pragma once

#include <boost/json/value.hpp>

#include <optional>

namespace tandivo {

// How a document went: the service answered its direct post (`sent`), or it
// got no answer and waits in the outbox (`queued`).
enum class Submitted { sent, queued };

// The result of submitOrQueue.
struct SubmitOutcome
{
    std::optional<boost::json::value> body; // the service's decoded reply; none when queued
    Submitted how = Submitted::sent;
};

} // namespace tandivo

#pragma once

// Waiting in a benchmark by turning the event loop, as the application waits
// for the user: QTest's waits sleep between turns, which would count as the
// interface's own stall.

#include <functional>

namespace tandivo::test {

// Turns the event loop until `done` holds (looked at every 2 ms) or
// `timeoutMs` pass. False on the time-out.
bool turnUntil(const std::function<bool()> &done, int timeoutMs);

} // namespace tandivo::test

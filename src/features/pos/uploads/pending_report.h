#pragma once

// The snack bar text after the cashier forced an upload from the till's
// pending-uploads chip: what was synced, what still waits, and the sales the
// service refused for good (refused five times: never sent again), which
// keep the report from ever saying everything is synced.

#include <QString>

#include <optional>

namespace tandivo::pos {

struct PendingOutcome
{
    qint64 before = 0; // waiting before the upload
    qint64 after = 0;  // waiting after it
    bool online = true;
    std::optional<QString> lastError;    // the engine's, of the last upload run
    qint64 failed = 0;                   // refused for good
    std::optional<QString> failedReason; // the newest of those refusals
};

QString pendingReport(const PendingOutcome &o);

} // namespace tandivo::pos

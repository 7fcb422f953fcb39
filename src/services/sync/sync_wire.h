#pragma once

// The wire formats of "/sync/push" and "/sync/pull".

#include "data/local/outbox_store.h"
#include "data/local/reference_store.h"

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace tandivo::sync {

inline constexpr QStringView pushPath = u"/sync/push";
inline constexpr QStringView pullPath = u"/sync/pull";

// One result of an upload reply.
struct PushResult
{
    QString clientUuid;
    bool accepted = false; // "applied" or "duplicate-skipped"
    QString refusal;       // for a refusal: "error", else "status", else "rejected"
};

// The request body for `rows` as JSON text: one {"entity", "deviceId",
// "payload"} per row, in order, each payload the row's stored JSON as it is
// (the outbox only holds what the writer encoded, so it is sent unparsed).
QByteArray pushBody(std::span<const db::OutboxUpload> rows, const QString &deviceId);

// The reply's "results", in order. Throws json::FormatError for a reply
// that is not an object with a "results" list of objects.
QList<PushResult> readPushResults(const std::optional<boost::json::value> &reply);

} // namespace tandivo::sync

/*
 * Turns outbox rows into the JSON text of an upload request and reads the reply back into one
 * verdict per result. The request is joined as text around the stored payloads, while the reply
 * comes in parsed and is checked for shape as it is read. A wrong shape throws, so a caller gets
 * the whole list of verdicts or none.
 */
#include "services/sync/sync_wire.h"

#include "core/json_convert.h"
#include "core/json_writer.h"

namespace tandivo::sync {

namespace {

namespace bj = boost::json;

const bj::object &replyObject(const std::optional<bj::value> &reply, std::string_view what)
{
    if (!reply)
        throw json::FormatError("Unexpected data: the " + std::string(what) + " reply is empty.");
    return json::asObject(*reply, what);
}

const bj::array &requiredList(const bj::object &o, std::string_view key)
{
    const bj::value *v = json::member(o, key);
    if (!v)
        throw json::FormatError("Unexpected data: \"" + std::string(key) + "\" is missing.");
    return json::asArray(*v, key);
}

} // namespace

QByteArray pushBody(std::span<const db::OutboxUpload> rows, const QString &deviceId)
{
    const auto escaped = [](const QString &text) {
        std::string out;
        json::appendJsonEscaped(out, text.toStdString());
        return out;
    };
    const std::string device = escaped(deviceId);
    // An estimate for reserve(): 2 for the brackets, and per row 48 for the fixed text, which
    // takes 38 characters and a comma. A body that turns out longer still grows by itself.
    qsizetype size = 2;
    for (const db::OutboxUpload &row : rows)
        size += row.payloadJson.size() + row.entity.size() * 2 + qsizetype(device.size()) + 48;
    QByteArray body;
    body.reserve(size);
    body += '[';
    for (const db::OutboxUpload &row : rows) {
        // More than the opening bracket means that a row came before this one. Without rows the
        // body is [].
        if (body.size() > 1)
            body += ',';
        const std::string entity = escaped(row.entity);
        body += R"({"entity":")";
        body.append(entity.data(), qsizetype(entity.size()));
        body += R"(","deviceId":")";
        body.append(device.data(), qsizetype(device.size()));
        body += R"(","payload":)";
        body += row.payloadJson;
        body += '}';
    }
    body += ']';
    return body;
}

QList<PushResult> readPushResults(const std::optional<bj::value> &reply)
{
    const bj::array &results = requiredList(replyObject(reply, "upload"), "results");
    QList<PushResult> out;
    out.reserve(qsizetype(results.size()));
    for (const bj::value &r : results) {
        const bj::object &o = json::asObject(r, "an upload result");
        PushResult p;
        const bj::value *uuid = json::member(o, "clientUuid");
        p.clientUuid = uuid ? json::textForm(*uuid) : QString();
        const bj::value *status = json::member(o, "status");
        const QString statusText = status ? json::textForm(*status) : QString();
        // Only a JSON string can accept; a missing status makes the result a refusal.
        p.accepted =
            status && status->is_string() &&
            (statusText == QLatin1String("applied") || statusText == QLatin1String("duplicate-skipped"));
        if (!p.accepted) {
            const bj::value *error = json::member(o, "error");
            // A status "conflict" without an error gives the refusal "conflict"; an error present
            // takes its place.
            p.refusal = error ? json::textForm(*error) : status ? statusText : QStringLiteral("rejected");
        }
        out.append(std::move(p));
    }
    return out;
}

} // namespace tandivo::sync

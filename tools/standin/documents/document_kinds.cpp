/*
 * Takes a client's document once per "clientUuid" and answers a second copy with the record the
 * first one made. An entity name leads through a fixed table of kinds to that kind's own apply,
 * and the store's log of documents decides whether apply runs at all. The look into the log, the
 * apply and the writes to the log are separate store calls, so they hold together only inside one
 * transaction.
 */
#include "document_kinds.h"

#include "json_members.h"

#include <array>

namespace tandivo::standin {

namespace bj = boost::json;

namespace {

// A record of an older store that knows its document only by the UUID it carries.
std::optional<bj::object> recordCarrying(StandinStore &store, std::string_view recordKind,
                                         std::string_view clientUuid)
{
    for (const bj::value &v : store.records(recordKind)) {
        if (textMember(v.as_object(), "clientUuid") == std::optional<std::string>(clientUuid))
            return v.as_object();
    }
    return std::nullopt;
}

} // namespace

std::span<const DocumentKind> servedKinds()
{
    // Built on the first call and kept until the program ends: the span, the pointers from
    // servedKind() and the references the routes capture all point into this array.
    static const std::array<DocumentKind, 6> kinds{salesOrderKind(),      paymentKind(),
                                                   stockAdjustmentKind(), purchaseReceiveKind(),
                                                   supplierPaymentKind(), cashEntryKind()};
    return kinds;
}

const DocumentKind *servedKind(std::string_view entity)
{
    for (const DocumentKind &k : servedKinds())
        if (k.entity == entity)
            return &k;
    return nullptr;
}

Received receiveDocument(StandinStore &store, const DocumentKind &kind, const Caller &caller,
                         const bj::object &body, std::string_view deviceId)
{
    const std::optional<std::string> uuid = textMember(body, "clientUuid");
    if (!uuid || uuid->empty())
        throw Refusal(400, "\"clientUuid\" is missing.");
    if (const std::optional<std::string> entity = store.documentEntity(*uuid)) {
        if (*entity != kind.entity)
            throw Refusal(409, "Another document carries this clientUuid.");
        std::optional<bj::object> record = store.recordOfDocument(*uuid);
        // The UUID is in the log but no record is linked to it, so the kind's records are
        // searched. If that fails too, the bare UUID is the answer, and still nothing is applied
        // twice.
        if (!record)
            record = recordCarrying(store, kind.recordKind, *uuid);
        return {true, record ? std::move(*record) : bj::object{{"clientUuid", *uuid}}};
    }
    // Apply comes before the log: a Refusal leaves here with the UUID not yet noted.
    bj::object record = kind.apply(store, caller, body);
    store.addDocument(*uuid, kind.entity, deviceId, body, nowSeconds());
    store.linkDocument(*uuid, kind.recordKind, textMember(record, "id").value_or(""));
    return {false, std::move(record)};
}

bj::object recordedBy(const Caller &caller)
{
    return bj::object{{"id", caller.userId}, {"name", textMember(caller.user, "name").value_or("")}};
}

} // namespace tandivo::standin

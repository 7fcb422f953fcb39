#pragma once

// The documents a client may send twice - posted straight, then uploaded
// from its outbox when the answer was lost, or uploaded twice - and that
// must count once: each kind has one handler for both ways in, applied once
// per "clientUuid". A kind is served by its own *_document.cpp.
//
//     const DocumentKind *kind = servedKind("cash_entry");
//     const Received r = store.transaction([&](StandinStore &s) {
//         return receiveDocument(s, *kind, caller, body, deviceId);
//     }); // throws Refusal, and nothing of the document stays

#include "routes.h"
#include "standin_store.h"

#include <boost/json/object.hpp>

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tandivo::standin {

// Why a document cannot be taken: thrown inside the store's transaction,
// which then keeps nothing of it. `status` is the direct post's answer.
class Refusal : public std::runtime_error
{
public:
    Refusal(int status, const std::string &text) : std::runtime_error(text), m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

struct DocumentKind
{
    std::string_view entity;     // on the upload and in the client's outbox
    std::string_view path;       // of the direct post
    std::string_view recordKind; // of the record it makes in the store
    // Checks the document and applies its effects; the record it made (with
    // a text "id"), already stored. Throws Refusal.
    std::function<boost::json::object(StandinStore &, const Caller &, const boost::json::object &body)> apply;
    // Who may post it straight to its path; anyone when not set.
    std::function<bool(const Caller &)> mayPostDirectly = {};
    // Whether the same rule holds for an upload from an outbox. A till's sale
    // is not asked (the cashier who made it may have signed out since); a
    // kind that belongs to one person is.
    bool uploadsAsked = false;
    // The refusal of a caller who may not send it.
    std::string_view refusedText = "You do not have permission to do that.";
};

// The kinds of the entities the clients send.
DocumentKind salesOrderKind();
DocumentKind paymentKind();
DocumentKind stockAdjustmentKind();
DocumentKind purchaseReceiveKind();
DocumentKind supplierPaymentKind();
DocumentKind cashEntryKind();

// Every kind the stand-in serves.
std::span<const DocumentKind> servedKinds();
// The served kind of an entity name; none for a kind it does not serve.
const DocumentKind *servedKind(std::string_view entity);

struct Received
{
    bool repeat = false;        // seen before: nothing was applied now
    boost::json::object record; // what the document made, when it was first taken
};

// Takes a document of `kind` once per its "clientUuid": a new one is
// applied and kept; one seen before (posted or uploaded) is answered with
// the record it made then. Throws Refusal for a document without a client
// UUID, one whose UUID another kind of document carries, and whatever the
// kind refuses. Run it inside the store's transaction.
Received receiveDocument(StandinStore &store, const DocumentKind &kind, const Caller &caller,
                         const boost::json::object &body, std::string_view deviceId);

// The "user" member of a record: who recorded it.
boost::json::object recordedBy(const Caller &caller);

} // namespace tandivo::standin

#pragma once

// The service's side of the outbox upload for tests: an idempotent store
// behind POST "/sync/push" on a StandinServer. Each document is kept once by
// its "clientUuid"; a repeat is answered "duplicate-skipped". Tests can make
// it refuse chosen documents, leave some out of the reply, or apply a batch
// and then drop the connection without answering (a lost reply).
//
//     StandinServer server;
//     PushStore store;
//     store.install(server);
//     store.refuse("uuid-3", {{"status", "rejected"}, {"error", "Bad total"}});
//
// Thread-safe: the server's threads call handle(), the test reads.

#include "standin_server.h"

#include <boost/json/object.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tandivo::test {

class PushStore
{
public:
    struct Document
    {
        std::string entity;
        std::string deviceId;
        std::string payload; // as JSON text
    };

    // Routes POST "/sync/push" of `server` to handle().
    void install(StandinServer &server);
    Reply handle(const RecordedRequest &request);

    // The document is refused with the result {"clientUuid": uuid, ...fields}
    // (not stored) until forgiven.
    void refuse(const std::string &uuid, boost::json::object fields);
    void forgive(const std::string &uuid);
    // The document is neither stored nor named in the reply.
    void omit(const std::string &uuid);
    // While on, every batch is applied and then its connection dropped
    // without an answer. (The HTTP client may send a dropped request again
    // by itself; the repeat is then a duplicate.)
    void setDropAfterApplying(bool on);
    // Called on the server's thread with the number of the request (1, 2,
    // ...) before anything of it is applied; when it returns false the
    // request is dropped unapplied, as if it never reached the service.
    void setBeforeApplying(std::function<bool(int request)> hook);
    // Called on the server's thread after a batch was applied and before it
    // is answered, with the number of the request.
    void setOnApplied(std::function<void(int request)> hook);

    // Distinct documents held.
    size_t size() const;
    Document document(const std::string &uuid) const;
    // Every document held, by client UUID.
    std::map<std::string, Document> documents() const;
    // How often each document was stored (1 for every held one unless the
    // store is broken) and how often a repeat was skipped.
    int timesStored(const std::string &uuid) const;
    int duplicatesSkipped() const;
    // The client UUIDs of every request handled (not of those dropped
    // unapplied), in order.
    std::vector<std::vector<std::string>> batches() const;
    int requestCount() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::map<std::string, Document> m_documents;
    std::map<std::string, int> m_timesStored;
    std::map<std::string, boost::json::object> m_refusals;
    std::set<std::string> m_omitted;
    std::vector<std::vector<std::string>> m_batches;
    int m_duplicates = 0;
    bool m_dropAfterApplying = false;
    std::function<bool(int)> m_beforeApplying;
    std::function<void(int)> m_onApplied;
    int m_received = 0;
};

} // namespace tandivo::test

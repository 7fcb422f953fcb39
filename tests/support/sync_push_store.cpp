/*
 * Takes a pushed batch from parsed body to stored documents, with a hook on either side of the
 * step that applies it. Setters called by the test change the refusals, omissions, drop flag and
 * hooks that later batches consult, and the readers return copies taken under the same mutex.
 * Request numbers count every list received, while batches are recorded only when applied, so the
 * two counts part once a hook turns a request away.
 */
#include "sync_push_store.h"

#include "core/json.h"
#include "core/json_writer.h"

namespace tandivo::test {

namespace bj = boost::json;

namespace {

// A member that is missing and one that is not a string both give "", so a numeric clientUuid is
// answered as a missing one.
std::string textOf(const bj::object &o, const char *key)
{
    const bj::value *v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

} // namespace

void PushStore::install(StandinServer &server)
{
    // The route holds a bare pointer to this store, so no request may arrive once the store is
    // gone.
    server.route("POST", "/sync/push", [this](const RecordedRequest &r) { return handle(r); });
}

Reply PushStore::handle(const RecordedRequest &request)
{
    bj::value body;
    try {
        body = request.json();
    } catch (...) {
        return Reply::json(R"({"error":"Body is not JSON."})", 400);
    }
    if (!body.is_array())
        return Reply::json(R"({"error":"Body must be a list."})", 400);

    std::function<bool(int)> beforeApplying;
    int requestNumber = 0;
    {
        // The hook is copied under the lock but called after it is released: the mutex is not
        // recursive, so a hook that calls size() or refuse() would otherwise deadlock.
        std::lock_guard lock(m_mutex);
        requestNumber = ++m_received;
        beforeApplying = m_beforeApplying;
    }
    if (beforeApplying && !beforeApplying(requestNumber))
        return Reply::drop();

    bj::array results;
    std::function<void(int)> onApplied;
    bool drop = false;
    {
        // One lock spans the whole batch, so batches arriving on several threads are applied one
        // after another and a reader never sees half of one.
        std::lock_guard lock(m_mutex);
        std::vector<std::string> uuids;
        for (const bj::value &item : body.get_array()) {
            const bj::object *o = item.if_object();
            const bj::value *p = o ? o->if_contains("payload") : nullptr;
            const bj::object *payload = p ? p->if_object() : nullptr;
            const std::string uuid = payload ? textOf(*payload, "clientUuid") : std::string();
            // Noted before any decision, so batches() also lists omitted and refused items, and
            // malformed ones as "".
            uuids.push_back(uuid);
            if (m_omitted.count(uuid))
                continue;
            bj::object result;
            result["clientUuid"] = uuid;
            if (uuid.empty()) {
                result["status"] = "invalid";
                result["error"] = "clientUuid is missing";
            } else if (auto refusal = m_refusals.find(uuid); refusal != m_refusals.end()) {
                // Refusals are looked up before stored documents, so a document refused after it
                // was stored gets the refusal and does not count as a duplicate.
                for (const auto &member : refusal->second)
                    result[member.key()] = member.value();
            } else if (m_documents.count(uuid)) {
                // For a batch holding "a" twice, the first is stored and "applied"; the second
                // lands here and raises the count from 0 to 1.
                ++m_duplicates;
                result["status"] = "duplicate-skipped";
            } else {
                // Both pointers are valid here, since a non-empty uuid can only have come from an
                // object with an object payload.
                m_documents[uuid] =
                    Document{textOf(*o, "entity"), textOf(*o, "deviceId"), json::writeJson(*payload)};
                ++m_timesStored[uuid];
                result["status"] = "applied";
            }
            results.push_back(std::move(result));
        }
        m_batches.push_back(std::move(uuids));
        onApplied = m_onApplied;
        drop = m_dropAfterApplying;
    }
    // Runs unlocked like the first hook, and already finds the batch in the store.
    if (onApplied)
        onApplied(requestNumber);
    if (drop)
        return Reply::drop();
    bj::object reply;
    reply["results"] = std::move(results);
    return Reply::of(reply);
}

void PushStore::refuse(const std::string &uuid, boost::json::object fields)
{
    std::lock_guard lock(m_mutex);
    m_refusals[uuid] = std::move(fields);
}

void PushStore::forgive(const std::string &uuid)
{
    std::lock_guard lock(m_mutex);
    m_refusals.erase(uuid);
}

void PushStore::omit(const std::string &uuid)
{
    std::lock_guard lock(m_mutex);
    m_omitted.insert(uuid);
}

void PushStore::setDropAfterApplying(bool on)
{
    std::lock_guard lock(m_mutex);
    m_dropAfterApplying = on;
}

void PushStore::setBeforeApplying(std::function<bool(int)> hook)
{
    std::lock_guard lock(m_mutex);
    m_beforeApplying = std::move(hook);
}

void PushStore::setOnApplied(std::function<void(int)> hook)
{
    std::lock_guard lock(m_mutex);
    m_onApplied = std::move(hook);
}

size_t PushStore::size() const
{
    std::lock_guard lock(m_mutex);
    return m_documents.size();
}

PushStore::Document PushStore::document(const std::string &uuid) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_documents.find(uuid);
    return it == m_documents.end() ? Document{} : it->second;
}

std::map<std::string, PushStore::Document> PushStore::documents() const
{
    std::lock_guard lock(m_mutex);
    return m_documents;
}

int PushStore::timesStored(const std::string &uuid) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_timesStored.find(uuid);
    return it == m_timesStored.end() ? 0 : it->second;
}

int PushStore::duplicatesSkipped() const
{
    std::lock_guard lock(m_mutex);
    return m_duplicates;
}

std::vector<std::vector<std::string>> PushStore::batches() const
{
    std::lock_guard lock(m_mutex);
    return m_batches;
}

int PushStore::requestCount() const
{
    std::lock_guard lock(m_mutex);
    // Bodies answered with 400 are not counted.
    return int(m_batches.size());
}

void PushStore::clear()
{
    std::lock_guard lock(m_mutex);
    m_documents.clear();
    m_timesStored.clear();
    m_refusals.clear();
    m_omitted.clear();
    m_batches.clear();
    m_duplicates = 0;
    m_dropAfterApplying = false;
    // The next request is number 1 again; the hooks stay set.
    m_received = 0;
}

} // namespace tandivo::test

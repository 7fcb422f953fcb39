/*
 * Four routes end in answer(), which tries the scripted behaviour first and only then lets
 * change() or check() work on the stored record. The record is held as JSON text, so both parse
 * it, edit the tree and write it back under the mutex. A refusal, a read delay and a verified
 * answer are used up by the request that meets them, while a hang stays until it is switched off.
 */
#include "hotel_site_desk.h"

#include "core/json.h"
#include "core/json_writer.h"

namespace tandivo::test {

namespace bj = boost::json;

void HotelSiteDesk::install(StandinServer &server)
{
    for (const char *method : {"GET", "PUT"})
        server.route(method, "/hotel/site", [this, method](const RecordedRequest &r) {
            // The key built here must equal the text given to refuseNext() and setHanging(),
            // character for character.
            return answer(std::string(method) + " /hotel/site", r);
        });
    server.route("PUT", "/hotel/site/domain",
                 [this](const RecordedRequest &r) { return answer("PUT /hotel/site/domain", r); });
    server.route("POST", "/hotel/site/domain/verify",
                 [this](const RecordedRequest &r) { return answer("POST /hotel/site/domain/verify", r); });
}

void HotelSiteDesk::setSite(const std::string &json)
{
    std::lock_guard lock(m_mutex);
    m_site = json;
}

std::string HotelSiteDesk::site() const
{
    std::lock_guard lock(m_mutex);
    return m_site;
}

void HotelSiteDesk::verifyNext(bool verified)
{
    std::lock_guard lock(m_mutex);
    m_verifyNext = verified;
}

void HotelSiteDesk::delayNextRead(int ms)
{
    std::lock_guard lock(m_mutex);
    m_readDelayMs = ms;
}

void HotelSiteDesk::refuseNext(const std::string &methodAndPath, int status, const std::string &message)
{
    std::lock_guard lock(m_mutex);
    // One refusal is kept per key, so a second call before the request arrives replaces the first
    // instead of queuing behind it.
    m_next.insert_or_assign(methodAndPath, Reply::of(bj::object{{"error", message}}, status));
}

void HotelSiteDesk::setHanging(const std::string &methodAndPath, bool hang)
{
    std::lock_guard lock(m_mutex);
    if (hang)
        m_hanging.insert(methodAndPath);
    else
        m_hanging.erase(methodAndPath);
}

// The inner block releases the mutex before check() or change() runs: both lock it again, and
// std::mutex is not recursive.
Reply HotelSiteDesk::answer(const std::string &key, const RecordedRequest &request)
{
    {
        std::lock_guard lock(m_mutex);
        // A hanging request returns before the refusal is looked up, so a refusal set for the same
        // key waits until the hang is lifted.
        if (m_hanging.contains(key))
            return Reply::hang();
        if (auto next = m_next.find(key); next != m_next.end()) {
            // Copied before the erase, which destroys the element the iterator points to.
            Reply refused = next->second;
            m_next.erase(next);
            return refused;
        }
        if (key == "GET /hotel/site")
            return Reply::json(m_site).delayed(std::exchange(m_readDelayMs, 0));
    }
    if (key == "POST /hotel/site/domain/verify")
        return check();
    return change(request, key == "PUT /hotel/site/domain");
}

Reply HotelSiteDesk::change(const RecordedRequest &request, bool address)
{
    const bj::value body = request.json();
    std::lock_guard lock(m_mutex);
    bj::value kept = json::parse(m_site);
    if (!kept.is_object() || !body.is_object())
        return Reply::of(bj::object{{"error", "The body must be an object."}}, 400);
    bj::object &site = kept.get_object();
    const bj::value *domain = body.get_object().if_contains("customDomain");
    // This has to run before the merge overwrites the old domain. Storing "a.test" and sending
    // "b.test" clears the time; sending "a.test" again keeps it.
    if (address && site["customDomain"] != (domain ? *domain : bj::value(nullptr)))
        site["domainVerifiedAt"] = nullptr;
    // The merge is shallow: a key in the body replaces the whole stored value, and keys it does
    // not mention stay.
    for (const auto &kv : body.get_object())
        site[kv.key()] = kv.value();
    m_site = json::writeJson(kept);
    return Reply::json("{}");
}

Reply HotelSiteDesk::check()
{
    std::lock_guard lock(m_mutex);
    bj::value kept = json::parse(m_site);
    bj::object &site = kept.get_object();
    const bj::value *domain = site.if_contains("customDomain");
    const std::string name =
        domain && domain->is_string() ? std::string(domain->get_string()) : std::string();
    const bool verified = std::exchange(m_verifyNext, false);
    if (verified) {
        site["domainVerifiedAt"] = "2026-12-16T09:30:00Z";
        m_site = json::writeJson(kept);
        return Reply::of(bj::object{{"verified", true}, {"message", name + " points at your website."}});
    }
    return Reply::of(bj::object{{"verified", false}, {"message", name + " does not point at us yet."}});
}

} // namespace tandivo::test

/*
 * Answers the sales order endpoints from one store shared by direct posts and sync uploads, so a
 * document that arrives both ways is kept once. The first arrival under a client UUID wins; later
 * ones only raise the repeat count. The handlers run on the server's threads and hold a pointer to
 * this object, so it must outlive the server's requests. One mutex guards the store, the count and
 * the lose-replies switch.
 */
#include "sales_desk.h"

namespace tandivo::test {

namespace bj = boost::json;

namespace {

std::string uuidOf(const bj::object &o)
{
    const bj::value *v = o.if_contains("clientUuid");
    return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

} // namespace

void SalesDesk::install(StandinServer &server)
{
    server.route("POST", "/sales-orders", [this](const RecordedRequest &r) { return create(r); });
    server.route("POST", "/sync/push", [this](const RecordedRequest &r) { return push(r); });
    server.route("PUT", "^/sales-orders/.+$",
                 [](const RecordedRequest &r) { return Reply::json(r.body); });
    server.route("POST", "^/sales-orders/.+/correct$",
                 [](const RecordedRequest &r) { return Reply::json(r.body, 201); });
}

void SalesDesk::setLoseReplies(bool lose)
{
    std::lock_guard lock(m_mutex);
    m_loseReplies = lose;
}

std::map<std::string, SalesDesk::Kept> SalesDesk::documents() const
{
    std::lock_guard lock(m_mutex);
    return m_documents;
}

int SalesDesk::repeats() const
{
    std::lock_guard lock(m_mutex);
    return m_repeats;
}

Reply SalesDesk::create(const RecordedRequest &request)
{
    const bj::value body = request.json();
    const std::string uuid = uuidOf(body.as_object());
    if (uuid.empty())
        return Reply::json(R"({"error":"clientUuid is missing"})", 400);
    std::lock_guard lock(m_mutex);
    // An existing entry is left alone, so a repeat with other content does not change what was
    // kept first.
    if (!m_documents.emplace(uuid, Kept{"post", body.as_object()}).second)
        ++m_repeats;
    // Checked only after the document is kept: the client sees a dropped connection, and its retry
    // counts as a repeat.
    if (m_loseReplies)
        return Reply::drop();
    bj::object answer = body.as_object();
    answer["id"] = "so-" + uuid;
    return Reply::of(answer, 201);
}

Reply SalesDesk::push(const RecordedRequest &request)
{
    const bj::value body = request.json();
    bj::array results;
    std::lock_guard lock(m_mutex);
    for (const bj::value &item : body.as_array()) {
        const bj::object &payload = item.as_object().at("payload").as_object();
        const std::string uuid = uuidOf(payload);
        // Two items with one UUID in the same batch give "applied", then "duplicate-skipped".
        const bool kept = m_documents.emplace(uuid, Kept{"push", payload}).second;
        if (!kept)
            ++m_repeats;
        results.push_back(
            bj::object{{"clientUuid", uuid}, {"status", kept ? "applied" : "duplicate-skipped"}});
    }
    return Reply::of(bj::object{{"results", std::move(results)}});
}

} // namespace tandivo::test

/*
 * Start requests create intents that carry a copy of the script in force, and status requests
 * count against that copy until its pending answers are used up. The map finds an intent by id and
 * m_order remembers the order of starting. The mutex guards this state, but status() sleeps
 * without it, so checks can overlap and setters are not held up.
 */
#include "payment_desk.h"

#include "core/json.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace tandivo::test {

namespace bj = boost::json;

void PaymentDesk::install(StandinServer &server)
{
    {
        std::lock_guard lock(m_mutex);
        // Read once, so default checkout addresses use whatever base address the server reports at
        // this moment.
        m_base = server.baseUrl().toStdString();
    }
    server.route("GET", "/payment-config/provider", [this](const RecordedRequest &) {
        std::lock_guard lock(m_mutex);
        bj::object answer;
        if (m_provider)
            answer["provider"] = *m_provider;
        return Reply::of(answer);
    });
    server.route("POST", "/hubtel/checkout", [this](const RecordedRequest &r) { return start(r, "hubtel"); });
    server.route("POST", "/hubtel/momo", [this](const RecordedRequest &r) { return start(r, "hubtel"); });
    server.route("POST", "/expresspay/initiate",
                 [this](const RecordedRequest &r) { return start(r, "expresspay"); });
    server.route("GET", "/hubtel/status", [this](const RecordedRequest &r) { return status(r); });
    server.route("GET", "/expresspay/status", [this](const RecordedRequest &r) { return status(r); });
}

void PaymentDesk::setProvider(std::optional<std::string> provider)
{
    std::lock_guard lock(m_mutex);
    m_provider = std::move(provider);
}

void PaymentDesk::setScript(Script script)
{
    std::lock_guard lock(m_mutex);
    m_script = script;
}

void PaymentDesk::setCheckoutUrl(std::optional<std::string> url)
{
    std::lock_guard lock(m_mutex);
    m_checkoutUrl = std::move(url);
}

void PaymentDesk::setMomoApprovedAtOnce(bool atOnce)
{
    std::lock_guard lock(m_mutex);
    m_momoAtOnce = atOnce;
}

std::vector<PaymentDesk::Intent> PaymentDesk::intents() const
{
    std::lock_guard lock(m_mutex);
    std::vector<Intent> out;
    // The map sorts ids as text, with "pi-10" before "pi-2"; m_order gives them back in the order
    // they were started.
    for (const std::string &id : m_order)
        out.push_back(m_intents.at(id));
    return out;
}

PaymentDesk::Intent PaymentDesk::intent(const std::string &id) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_intents.find(id);
    if (it == m_intents.end())
        throw std::out_of_range("no intent " + id);
    // The caller gets a snapshot; checks counted later do not show in it.
    return it->second;
}

int PaymentDesk::mostChecksAtOnce() const
{
    std::lock_guard lock(m_mutex);
    return m_mostChecksAtOnce;
}

Reply PaymentDesk::start(const RecordedRequest &request, const std::string &provider)
{
    bj::value body;
    // A body that does not parse is answered with 400 here, and no intent is recorded for it.
    try {
        body = request.json();
    } catch (const std::exception &) {
        return Reply::json(R"({"error":"The body must be JSON."})", 400);
    }
    if (!body.is_object())
        return Reply::json(R"({"error":"The body must be an object."})", 400);

    std::lock_guard lock(m_mutex);
    Intent intent;
    // Ids count from "pi-1". They stay unique because m_order never shrinks and the lock is held
    // until the new id has been appended.
    intent.id = "pi-" + std::to_string(m_order.size() + 1);
    intent.provider = provider;
    intent.path = request.path;
    intent.body = body.as_object();
    intent.script = m_script;
    m_intents[intent.id] = intent;
    m_order.push_back(intent.id);

    bj::object answer{{"intentId", intent.id}};
    if (request.path == "/hubtel/momo") {
        // This shapes the start answer only. With pending = 2 the start can say "APPROVED" while
        // status requests for the same intent would still say "PENDING" twice.
        const bool atOnce = m_momoAtOnce && m_script.outcome == Outcome::approved;
        answer["status"] = atOnce ? "APPROVED" : "PENDING";
    } else {
        answer["checkoutUrl"] = m_checkoutUrl.value_or(m_base + "/checkout/" + intent.id);
    }
    return Reply::of(answer);
}

Reply PaymentDesk::status(const RecordedRequest &request)
{
    const std::string id = request.param("intentId");
    Script script;
    int checks = 0;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_intents.find(id);
        if (it == m_intents.end())
            return Reply::json(R"({"error":"Not found."})", 404);
        // The count and the script are copied out under the lock, so the rest of the method needs
        // neither the lock nor the iterator.
        checks = ++it->second.checks;
        script = it->second.script;
        // The peak is taken while the counter is raised: two overlapping checks bring it to 2, and
        // it stays 2 after both have finished.
        m_mostChecksAtOnce = std::max(m_mostChecksAtOnce, ++m_checksUnderWay);
    }
    // Waiting here, not in the reply, keeps the check counted as under way.
    if (script.statusDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(script.statusDelayMs));
    {
        std::lock_guard lock(m_mutex);
        --m_checksUnderWay;
    }
    // The count includes this request. With pending = 2, checks 1 and 2 say "PENDING" and check 3
    // gives the outcome; with pending = 0 the first check does.
    if (checks <= script.pending)
        return Reply::of(bj::object{{"status", "PENDING"}});
    switch (script.outcome) {
    case Outcome::approved:
        return Reply::of(bj::object{{"status", "APPROVED"}});
    case Outcome::declined:
        return Reply::of(bj::object{{"status", "DECLINED"}});
    case Outcome::error:
        return Reply::of(bj::object{{"status", "ERROR"}});
    // Leaves the switch for the hang below, so the pending answers are still given before the
    // silence starts.
    case Outcome::noAnswer:
        break;
    }
    return Reply::hang();
}

} // namespace tandivo::test

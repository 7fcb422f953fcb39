#pragma once

// The service's payment endpoints for tests, on a StandinServer: the active
// provider, the start requests of both providers, and status answers that
// follow a script chosen by the test: "PENDING" a number of times, then
// approved, declined, error, or no answer at all.
//
//     StandinServer server;
//     PaymentDesk desk;
//     desk.install(server);
//     desk.setProvider("hubtel");
//     desk.setScript({.pending = 2, .outcome = PaymentDesk::Outcome::approved});
//
// A script holds for the intents started after it is set. Checkout addresses
// point at the server itself (loopback). Thread-safe: the server's threads
// answer, the test sets and reads.

#include "standin_server.h"

#include <boost/json/object.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tandivo::test {

class PaymentDesk
{
public:
    enum class Outcome { approved, declined, error, noAnswer };
    struct Script
    {
        // Status answers of "PENDING" before the outcome.
        int pending = 0;
        Outcome outcome = Outcome::approved;
        // How long each status answer takes.
        int statusDelayMs = 0;
    };
    struct Intent
    {
        std::string id;
        std::string provider; // "hubtel" or "expresspay"
        std::string path;     // the start request's path
        boost::json::object body;
        Script script;
        int checks = 0; // status requests received
    };

    // Routes the payment endpoints of `server` here; the desk must outlive
    // the server's requests.
    void install(StandinServer &server);

    // What "/payment-config/provider" names; none: an answer without "provider".
    void setProvider(std::optional<std::string> provider);
    void setScript(Script script);
    // The checkout address answered for new intents, in place of the
    // server's own (an invalid one, say); none: the server's own.
    void setCheckoutUrl(std::optional<std::string> url);
    // A mobile-money prompt answers "APPROVED" at once, without polling.
    void setMomoApprovedAtOnce(bool atOnce);

    std::vector<Intent> intents() const;
    Intent intent(const std::string &id) const;
    // The most status requests that were under way at one time.
    int mostChecksAtOnce() const;

private:
    Reply start(const RecordedRequest &request, const std::string &provider);
    Reply status(const RecordedRequest &request);

    mutable std::mutex m_mutex;
    std::string m_base;
    std::optional<std::string> m_provider = std::string("hubtel");
    Script m_script;
    std::optional<std::string> m_checkoutUrl;
    bool m_momoAtOnce = false;
    std::map<std::string, Intent> m_intents;
    std::vector<std::string> m_order;
    int m_checksUnderWay = 0;
    int m_mostChecksAtOnce = 0;
};

} // namespace tandivo::test

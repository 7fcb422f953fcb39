#pragma once

// The booking website's endpoints for tests, on a StandinServer: the site
// record the test sets, changed by PUT "/hotel/site" and "/hotel/site/domain"
// as the service would (so the next read shows them), and the domain check,
// which answers "not verified" naming the domain unless the test scripts a
// verified answer (the record then carries the time it was found). Any of
// the four can be refused once or made to hang.
//
//     HotelSiteDesk site;
//     site.install(server);
//     site.setSite(R"({"template":"luxe","customDomain":"book.palm.test"})");
//     site.verifyNext(true);
//     site.refuseNext("PUT /hotel/site", 422, "Tagline is too long.");
//
// Thread-safe: the server's threads answer, the test sets and reads.

#include "standin_server.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace tandivo::test {

class HotelSiteDesk
{
public:
    void install(StandinServer &server);

    // The record GET "/hotel/site" answers, as JSON text (odd shapes too).
    void setSite(const std::string &json);
    std::string site() const;
    // The next domain check answers verified (or not).
    void verifyNext(bool verified);
    // The next read answers `ms` late (with the record as it is now).
    void delayNextRead(int ms);
    // "PUT /hotel/site", "GET /hotel/site" ...: the next such request is
    // refused with `status` and {"error": message}.
    void refuseNext(const std::string &methodAndPath, int status, const std::string &message);
    void setHanging(const std::string &methodAndPath, bool hang);

private:
    Reply answer(const std::string &key, const RecordedRequest &request);
    Reply change(const RecordedRequest &request, bool address);
    Reply check();

    mutable std::mutex m_mutex;
    std::string m_site = "{}";
    bool m_verifyNext = false;
    int m_readDelayMs = 0;
    std::map<std::string, Reply> m_next;
    std::set<std::string> m_hanging;
};

} // namespace tandivo::test

#pragma once

// The service's sales documents for tests, on a StandinServer: POST
// "/sales-orders" and the upload of "sales_order" documents through POST
// "/sync/push" keep each document once by its "clientUuid", whichever comes
// first; PUT "/sales-orders/<id>" and POST "/sales-orders/<id>/correct" are
// recorded. A test can make the direct post lose its reply after the
// document was kept (the connection dropped without an answer).
//
//     StandinServer server;
//     SalesDesk desk;
//     desk.install(server);
//     desk.setLoseReplies(true);
//
// Thread-safe: the server's threads answer, the test reads.

#include "standin_server.h"

#include <boost/json/object.hpp>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tandivo::test {

class SalesDesk
{
public:
    struct Kept
    {
        std::string via; // "post" or "push"
        boost::json::object body;
    };

    void install(StandinServer &server);
    void setLoseReplies(bool lose);

    // Every document kept, by client UUID.
    std::map<std::string, Kept> documents() const;
    // Repeats answered without keeping anything (posts and uploads).
    int repeats() const;

private:
    Reply create(const RecordedRequest &request);
    Reply push(const RecordedRequest &request);

    mutable std::mutex m_mutex;
    std::map<std::string, Kept> m_documents;
    int m_repeats = 0;
    bool m_loseReplies = false;
};

} // namespace tandivo::test

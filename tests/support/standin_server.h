#pragma once

// An in-process stand-in of the REST service for tests: listens on 127.0.0.1
// with a random port on its own threads, answers each test's routes, records
// every request, and can delay, refuse, drop the connection after reading the
// request, or never answer.
//
// Handlers run on the server's threads: guard any state they share with the
// test (std::atomic, or the mutex of the test).

#include <boost/json/value.hpp>

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tandivo::test {

struct RecordedRequest
{
    std::string method;
    std::string path;                               // decoded path, without the query
    std::string rawPath;                            // the path as sent, percent-encoding kept
    std::string rawQuery;                           // the query as sent (after "?"), "" when none
    std::multimap<std::string, std::string> params; // decoded query parameters
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (case-insensitive), "" when absent.
    std::string header(const std::string &name) const;
    bool hasHeader(const std::string &name) const;
    std::string param(const std::string &name) const;
    // The body parsed as JSON (throws on invalid JSON).
    boost::json::value json() const;
};

struct Reply
{
    enum class Fate { Answer, Drop, Hang };

    // A body that never ends: `chunk` again and again, `pauseMs` apart, until
    // the client goes away or the server stops; under a declared
    // Content-Length when `declaredLength` is given, else chunked.
    struct Stream
    {
        std::string chunk;
        int pauseMs = 0;
        std::optional<size_t> declaredLength;
    };

    // A finite body sent `chunkBytes` at a time, `pauseMs` apart (a slow
    // line), chunked; with `stallAt`, the line goes silent for `stallMs`
    // once that many bytes went.
    struct Paced
    {
        std::shared_ptr<const std::string> body;
        size_t chunkBytes = 0;
        int pauseMs = 0;
        std::optional<size_t> stallAt;
        int stallMs = 0;
    };

    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;
    Fate fate = Fate::Answer;
    std::optional<Stream> stream;
    std::optional<Paced> paced;

    static Reply json(std::string body, int status = 200);
    static Reply of(const boost::json::value &body, int status = 200);
    static Reply text(std::string body, std::string contentType, int status = 200);
    static Reply empty(int status = 204);
    // Reads the request, then closes the connection without a byte of answer.
    static Reply drop();
    // Reads the request and never answers (until the server stops).
    static Reply hang();
    // Answers 200 with a body that never ends (see Stream).
    static Reply endless(std::string chunk, int pauseMs = 0, std::optional<size_t> declaredLength = {});
    // Answers 200 with `body` (JSON) as a slow line sends it (see Paced).
    static Reply slowly(std::string body, size_t chunkBytes, int pauseMs, std::optional<size_t> stallAt = {},
                        int stallMs = 0);
    // A redirect to `location`.
    static Reply redirect(int status, std::string location);
    Reply withHeader(std::string name, std::string value) const
    {
        Reply r = *this;
        r.headers.emplace_back(std::move(name), std::move(value));
        return r;
    }
    Reply delayed(int ms) const
    {
        Reply r = *this;
        r.delayMs = ms;
        return r;
    }
};

class StandinServer
{
public:
    using Handler = std::function<Reply(const RecordedRequest &)>;

    struct Options
    {
        // PEM files; when both are set the server speaks HTTPS.
        std::string tlsCertFile;
        std::string tlsKeyFile;
    };

    StandinServer();
    explicit StandinServer(const Options &options);
    ~StandinServer();
    StandinServer(const StandinServer &) = delete;
    StandinServer &operator=(const StandinServer &) = delete;

    int port() const;
    // "http://127.0.0.1:<port>" (or https).
    QString baseUrl() const;

    // Answers `method` on `path` (exact match of the decoded path; a path
    // starting with "^" is a regular expression). A later route for the same
    // method and path replaces the earlier one.
    void route(const std::string &method, const std::string &path, Handler handler);
    // A canned answer.
    void reply(const std::string &method, const std::string &path, Reply reply);
    // Every request not routed gets this answer (404 by default).
    void setFallback(Handler handler);

    std::vector<RecordedRequest> requests() const;
    // Body bytes handed to connections by endless answers so far.
    size_t streamedBytes() const;
    std::vector<RecordedRequest> requestsTo(const std::string &method, const std::string &path) const;
    int countOf(const std::string &method, const std::string &path) const;

    // Ends every request that hangs (its connection is closed without answer).
    // The client's network stack sends a GET again when its connection closes
    // unanswered; answerHung ends a hung GET for good.
    void releaseHung();
    // Ends every request that hangs with `answer` (a 503, say).
    void answerHung(Reply answer);

private:
    void release(std::optional<Reply> answer);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tandivo::test

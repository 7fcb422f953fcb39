/*
 * Runs a real HTTP or HTTPS server on a free local port and answers from the routes or fallback a
 * test sets. A request is recorded first, then its handler runs outside the lock, and the Reply it
 * returns decides the rest: a plain, delayed, paced or endless answer, a dropped connection, or a
 * wait for a release. Requests, routes and releases share one mutex, and one condition variable
 * wakes the waits. Releases are numbered, so a hung request is ended by the first one made after
 * it was recorded.
 */
#include "standin_server.h"

#include "connection_drop.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <httplib.h>


#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <thread>

namespace tandivo::test {

namespace {

bool iequals(const std::string &a, const std::string &b)
{
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
           });
}

} // namespace

// The first header of that name wins, in any letter case. An absent header and an empty one both
// give ""; hasHeader tells them apart.
std::string RecordedRequest::header(const std::string &name) const
{
    for (const auto &[k, v] : headers)
        if (iequals(k, name))
            return v;
    return {};
}

bool RecordedRequest::hasHeader(const std::string &name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto &h) { return iequals(h.first, name); });
}

std::string RecordedRequest::param(const std::string &name) const
{
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

boost::json::value RecordedRequest::json() const
{
    return tandivo::json::parse(std::string_view(body));
}

Reply Reply::json(std::string body, int status)
{
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

Reply Reply::of(const boost::json::value &body, int status)
{
    return json(tandivo::json::writeJson(body), status);
}

Reply Reply::text(std::string body, std::string contentType, int status)
{
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

// With the content type cleared as well as the body, handle sets no content at all.
Reply Reply::empty(int status)
{
    Reply r;
    r.status = status;
    r.contentType.clear();
    return r;
}

Reply Reply::drop()
{
    Reply r;
    r.fate = Fate::Drop;
    return r;
}

Reply Reply::hang()
{
    Reply r;
    r.fate = Fate::Hang;
    return r;
}

Reply Reply::endless(std::string chunk, int pauseMs, std::optional<size_t> declaredLength)
{
    Reply r;
    // Not a type the server compresses: the client gets every byte.
    r.contentType = "application/octet-stream";
    r.stream = Stream{std::move(chunk), pauseMs, declaredLength};
    return r;
}

Reply Reply::slowly(std::string body, size_t chunkBytes, int pauseMs, std::optional<size_t> stallAt,
                    int stallMs)
{
    Reply r;
    // Not a type the server compresses: the line's pace is what the client sees.
    r.contentType = "application/octet-stream";
    // The body sits behind a shared pointer, so copying the Reply for each request does not copy a
    // large body.
    r.paced =
        Paced{std::make_shared<const std::string>(std::move(body)), chunkBytes, pauseMs, stallAt, stallMs};
    return r;
}

Reply Reply::redirect(int status, std::string location)
{
    Reply r = json(R"({"moved":true})", status);
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

struct StandinServer::Impl
{
    std::unique_ptr<httplib::Server> server;
    bool tls = false;
    int port = 0;
    std::thread thread;

    // Guards the routes, the fallback, the recorded requests, the stopping flag and the release
    // state. It is not recursive, so handlers must run without it.
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // Equals the size of releaseAnswers, as release grows both under one lock. A request that
    // noted generation 2 is therefore ended by releaseAnswers[2].
    unsigned releaseGeneration = 0;
    // What each release answers the requests it ends with (none: the connection is dropped).
    std::vector<std::optional<Reply>> releaseAnswers;

    struct Route
    {
        std::string method;
        std::string path;
        std::unique_ptr<std::regex> pattern;
        Handler handler;
    };
    std::vector<Route> routes;
    Handler fallback;
    std::vector<RecordedRequest> recorded;
    std::atomic<size_t> streamed = 0;

    // One more chunk of an endless answer; false once it should end.
    bool writeChunk(const Reply::Stream &stream, size_t room, httplib::DataSink &sink)
    {
        // With a declared length, room is what is still owed: chunks of 1000 bytes against a
        // length of 2500 go out as 1000, 1000 and 500.
        const size_t n = std::min(room, stream.chunk.size());
        if (!sink.is_writable() || !sink.write(stream.chunk.data(), n))
            return false;
        streamed += n;
        std::unique_lock lock(mutex);
        // Only stopping cuts the pause short; a release wakes the wait, but it goes back to sleep
        // for the remaining time.
        if (stream.pauseMs > 0)
            wake.wait_for(lock, std::chrono::milliseconds(stream.pauseMs), [this] { return stopping; });
        return !stopping;
    }

    // Searches from the newest route back, so a later pattern overrides an earlier route it
    // overlaps. The handler is returned as a copy, so it can run after the lock is gone and may
    // itself call route or requests. A pattern must match the whole path.
    Handler find(const std::string &method, const std::string &path)
    {
        std::lock_guard lock(mutex);
        for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
            if (it->method != method)
                continue;
            if (it->pattern ? std::regex_match(path, *it->pattern) : it->path == path)
                return it->handler;
        }
        return fallback;
    }

    void handle(const httplib::Request &req, httplib::Response &res)
    {
        RecordedRequest r;
        r.method = req.method;
        r.path = req.path;
        // Splits the target as it was sent: "/a%20b?x=1" gives the raw path "/a%20b" and the raw
        // query "x=1". Without a "?" the whole target is the path.
        const auto q = req.target.find('?');
        r.rawPath = req.target.substr(0, q);
        r.rawQuery = q == std::string::npos ? std::string() : req.target.substr(q + 1);
        for (const auto &[k, v] : req.params)
            r.params.emplace(k, v);
        for (const auto &[k, v] : req.headers)
            r.headers.emplace_back(k, v);
        r.body = req.body;
        // A release after the request was recorded ends it, even before its wait began.
        unsigned gen = 0;
        {
            std::lock_guard lock(mutex);
            recorded.push_back(r);
            gen = releaseGeneration;
        }

        Handler h = find(r.method, r.path);
        Reply reply = h ? h(r) : Reply::json(R"({"error":"Not found."})", 404);

        if (reply.delayMs > 0 || reply.fate == Reply::Fate::Hang) {
            std::unique_lock lock(mutex);
            // A release also ends a plain delay early; that request then gets its own reply at
            // once, not the release's answer.
            auto released = [&] { return stopping || releaseGeneration != gen; };
            if (reply.fate == Reply::Fate::Hang)
                wake.wait(lock, released);
            else
                wake.wait_for(lock, std::chrono::milliseconds(reply.delayMs), released);
            // The stopping test comes first because a wait ended by shutdown may have no release
            // at this index, and at() would throw. If several releases came before this thread
            // woke, the index still picks the first.
            if (reply.fate == Reply::Fate::Hang && !stopping && releaseAnswers.at(gen))
                reply = *releaseAnswers.at(gen);
            else if (reply.fate == Reply::Fate::Hang || stopping)
                reply.fate = Reply::Fate::Drop;
        }

        if (reply.fate == Reply::Fate::Drop) {
            standin::dropConnection(port, req.remote_port);
            res.status = 500;
            res.set_header("Connection", "close");
            return;
        }

        res.status = reply.status;
        for (const auto &[k, v] : reply.headers)
            res.set_header(k.c_str(), v.c_str());
        if (reply.paced) {
            // Copied into the provider, because httplib calls it after handle has returned and the
            // local reply is gone.
            const Reply::Paced paced = *reply.paced;
            res.set_chunked_content_provider(
                reply.contentType.c_str(), [this, paced](size_t offset, httplib::DataSink &sink) {
                    const std::string &body = *paced.body;
                    if (offset >= body.size()) {
                        sink.done();
                        return true;
                    }
                    const size_t n = std::min(paced.chunkBytes, body.size() - offset);
                    if (!sink.is_writable() || !sink.write(body.data() + offset, n))
                        return false;
                    int pause = paced.pauseMs;
                    // Stalls after the chunk that reaches the mark. With 100-byte chunks and a
                    // mark of 250, the third chunk (200 to 300) is sent whole and then the long
                    // pause replaces the usual one. A mark of 0 never stalls.
                    if (paced.stallAt && offset < *paced.stallAt && offset + n >= *paced.stallAt)
                        pause = paced.stallMs;
                    std::unique_lock lock(mutex);
                    wake.wait_for(lock, std::chrono::milliseconds(pause), [this] { return stopping; });
                    return !stopping;
                });
            return;
        }
        if (reply.stream) {
            const Reply::Stream stream = *reply.stream;
            if (stream.declaredLength) {
                res.set_content_provider(*stream.declaredLength, reply.contentType.c_str(),
                                         [this, stream](size_t, size_t length, httplib::DataSink &sink) {
                                             return writeChunk(stream, length, sink);
                                         });
            } else {
                res.set_chunked_content_provider(reply.contentType.c_str(),
                                                 [this, stream](size_t, httplib::DataSink &sink) {
                                                     return writeChunk(stream, stream.chunk.size(), sink);
                                                 });
            }
            return;
        }
        // A body whose content type is empty goes out as plain text.
        if (!reply.body.empty() || !reply.contentType.empty())
            res.set_content(reply.body, reply.contentType.empty() ? "text/plain" : reply.contentType.c_str());
    }
};

StandinServer::StandinServer() : StandinServer(Options{}) {}

// TLS needs both the certificate and the key file; otherwise the server speaks plain HTTP. The
// routes are registered before the port is bound, and the constructor returns only once the server
// is running, so a test can connect straight away.
StandinServer::StandinServer(const Options &options) : d(std::make_unique<Impl>())
{
    if (!options.tlsCertFile.empty() && !options.tlsKeyFile.empty()) {
        d->server =
            std::make_unique<httplib::SSLServer>(options.tlsCertFile.c_str(), options.tlsKeyFile.c_str());
        d->tls = true;
    } else {
        d->server = std::make_unique<httplib::Server>();
    }
    // A hung, delayed or streamed answer holds its worker thread until it ends, so the pool must
    // be large enough for others to be served meanwhile.
    d->server->new_task_queue = [] { return new httplib::ThreadPool(64); };
    d->server->set_keep_alive_timeout(30);
    auto h = [impl = d.get()](const httplib::Request &req, httplib::Response &res) {
        impl->handle(req, res);
    };
    d->server->Get(".*", h);
    d->server->Post(".*", h);
    d->server->Put(".*", h);
    d->server->Patch(".*", h);
    d->server->Delete(".*", h);
    d->port = d->server->bind_to_any_port("127.0.0.1");
    if (d->port <= 0)
        throw std::runtime_error("stand-in server could not bind to 127.0.0.1");
    d->thread = std::thread([impl = d.get()] { impl->server->listen_after_bind(); });
    while (!d->server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

StandinServer::~StandinServer()
{
    {
        std::lock_guard lock(d->mutex);
        // Set before the server stops: the listening thread waits for its workers, and one still
        // in a hung request would keep the join below from returning. Setting it under the lock
        // keeps a request about to wait from missing the wake-up.
        d->stopping = true;
    }
    d->wake.notify_all();
    d->server->stop();
    if (d->thread.joinable())
        d->thread.join();
}

int StandinServer::port() const
{
    return d->port;
}

QString StandinServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(d->tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(d->port);
}

void StandinServer::route(const std::string &method, const std::string &path, Handler handler)
{
    std::lock_guard lock(d->mutex);
    Impl::Route r;
    r.method = method;
    r.path = path;
    // A leading "^" makes the path a regular expression; any other path is compared literally. A
    // malformed pattern throws here, before the existing routes are touched.
    if (!path.empty() && path.front() == '^')
        r.pattern = std::make_unique<std::regex>(path);
    r.handler = std::move(handler);
    // A newer route for the same method and path replaces the older one.
    d->routes.erase(
        std::remove_if(d->routes.begin(), d->routes.end(),
                       [&](const Impl::Route &o) { return o.method == method && o.path == path; }),
        d->routes.end());
    // Goes to the back, where find looks first, so setting a route again also puts it ahead of
    // patterns added since.
    d->routes.push_back(std::move(r));
}

void StandinServer::reply(const std::string &method, const std::string &path, Reply reply)
{
    // The same reply is given to every matching request until the route is replaced.
    route(method, path, [reply](const RecordedRequest &) { return reply; });
}

void StandinServer::setFallback(Handler handler)
{
    std::lock_guard lock(d->mutex);
    d->fallback = std::move(handler);
}

std::vector<RecordedRequest> StandinServer::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->recorded;
}

// Compares the recorded path exactly: the query is not part of it, and a "^" pattern is not
// understood here.
std::vector<RecordedRequest> StandinServer::requestsTo(const std::string &method,
                                                       const std::string &path) const
{
    std::lock_guard lock(d->mutex);
    std::vector<RecordedRequest> out;
    for (const auto &r : d->recorded)
        if (r.method == method && r.path == path)
            out.push_back(r);
    return out;
}

// Counts the bytes of endless answers only; paced and plain bodies are not included.
size_t StandinServer::streamedBytes() const
{
    return d->streamed;
}

int StandinServer::countOf(const std::string &method, const std::string &path) const
{
    return int(requestsTo(method, path).size());
}

void StandinServer::releaseHung()
{
    release(std::nullopt);
}

void StandinServer::answerHung(Reply answer)
{
    answer.delayMs = 0;
    // The waiting request is already past its wait in handle, so a reply that still said Hang
    // would be sent as an ordinary answer.
    if (answer.fate == Reply::Fate::Hang)
        answer.fate = Reply::Fate::Drop;
    release(std::move(answer));
}

// Ends only the requests recorded so far. The first release fills slot 0 and moves the generation
// to 1; a request recorded afterwards notes 1 and hangs until the next release.
void StandinServer::release(std::optional<Reply> answer)
{
    {
        std::lock_guard lock(d->mutex);
        d->releaseAnswers.push_back(std::move(answer));
        ++d->releaseGeneration;
    }
    d->wake.notify_all();
}

} // namespace tandivo::test

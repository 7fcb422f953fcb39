#pragma once

// ApiClient: the one client of the REST service in the process.
//
//     ApiClient client(cloudUrl);
//     client.setCache(&responseCache);              // reads are saved and served offline
//     client.setOnUnauthorized([&] { startDetached(session.logout()); });
//     std::optional<boost::json::value> v =
//         co_await client.get(apiPath(u"/vouchers/%1", {code}), {{"basket", amount}});
//     co_await client.post(QStringLiteral("/sales-orders"), body);
//
// Every request goes to baseUrl followed by the path (which starts with "/";
// build it with apiPath, api_path.h), carries "Content-Type:
// application/json" and, while a token is held, "Authorization: Bearer
// <token>" (no cookie: none is kept), and must be answered completely within
// the deadline (20 s; a request's RequestOptions may give it longer),
// whatever it is doing when that passes.
//
// Answers are decoded off the interface thread once they reach
// offThreadParseBytes (256 KiB, whose parse takes a millisecond or two): no
// screen stalls on the parse of a large answer, and a small one is not slowed
// by a hop to another thread (bench/remote/bench_answer_parse).
//
// Outcomes, for every operation:
// - no complete answer (time-out, refused or dropped connection, unknown
//   host, failed TLS handshake, malformed address): onReachability(false),
//   then OfflineException; get() first tries the response cache;
// - an answer larger than the cap (32 MiB; the pull of reference data, a
//   bulk read, 1 GiB): onReachability(true), then AnswerTooLargeException,
//   as soon as its declared length or the bytes that came pass the cap;
// - an answer: onReachability(true); status outside 200..299 gives
//   ApiException (show its friendlyMessage as plain text), redirects
//   included (none is followed), whatever its size: only the first 64 KiB
//   of its body are read and kept (refusalKeepBytes); a 401 first runs
//   onUnauthorized, but only when the request carried the token the client
//   holds now (a request sent without a token, or with an older one, never
//   signs out whoever is signed in now);
// - 200..299: the body decoded as JSON (none when empty), or for getText the
//   text; a body that is not valid JSON fails with json::FormatError.
//
// Reads through the cache (get and getStreamed): a successful answer under
// 2 MiB is saved in the background (a failing save is ignored); when no
// answer comes the saved answer of the same key is served, onCacheServed is
// told its save time. A read's RequestOptions (request_options.h) may keep it
// out of the cache altogether, or have named members (door PINs) removed from
// what is saved. The key is the signed-in user's id (setUserId) with the path and
// query, so one user's saved answers are never served to another; the base
// address is not in it, so the cloud endpoint and a shop server share entries.
// Refusals and format errors are never answered from the cache.
//
// A path that does not start with "/" counts as a malformed address (it
// could move the request and its token to another host). TLS is always
// verified. Neither the token nor the Authorization header is
// ever logged. All callbacks run on the thread the client lives on (the
// interface thread). The client must outlive its requests.

#include "data/remote/answer_too_large.h"
#include "data/remote/api_exception.h"
#include "data/remote/api_path.h"
#include "data/remote/offline_exception.h"
#include "data/remote/reply_deadline.h"
#include "data/remote/request_options.h"

#include "core/json.h"

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;
class QUrl;

namespace tandivo {

namespace db {
class ResponseCache;
}
class JobThread;
struct ParsePlace;

class ApiClient
{
public:
    // Which cap an answer is held to.
    using AnswerSize = tandivo::AnswerSize;
    using Json = boost::json::value;

    static constexpr std::chrono::milliseconds defaultTimeout{20000};
    // Bodies of this size or more are not saved in the response cache.
    static constexpr qsizetype maxCachedBodyBytes = 2097152;
    // The most an ordinary answer may hold (32 MiB), far above any real one.
    static constexpr qint64 defaultMaxAnswerBytes = qint64(32) * 1024 * 1024;
    // The most a bulk answer may hold (1 GiB): the pull of reference data.
    static constexpr qint64 maxBulkAnswerBytes = qint64(1024) * 1024 * 1024;
    // Answers of this size or more are decoded off the interface thread.
    static constexpr qsizetype defaultOffThreadParseBytes = 256 * 1024;

    // `baseUrl`: the server's root address; a trailing "/" is dropped.
    explicit ApiClient(QString baseUrl);
    ~ApiClient();
    ApiClient(const ApiClient &) = delete;
    ApiClient &operator=(const ApiClient &) = delete;

    QString baseUrl() const { return m_baseUrl; }
    void setBaseUrl(QString baseUrl);

    // The bearer token of the signed-in user (set by the session).
    std::optional<QString> token() const { return m_token; }
    void setToken(std::optional<QString> token) { m_token = std::move(token); }
    // The signed-in user's id; partitions the response cache. The session
    // sets it together with the token and clears it on sign-out.
    std::optional<QString> userId() const { return m_userId; }
    void setUserId(std::optional<QString> userId) { m_userId = std::move(userId); }

    // Run on a 401 answer to a request that carried the current token.
    void setOnUnauthorized(std::function<void()> callback) { m_onUnauthorized = std::move(callback); }
    // Told true after every request that got an answer, false after every one that got none.
    void setOnReachability(std::function<void(bool)> callback) { m_onReachability = std::move(callback); }
    // Told the save time of a cached answer whenever one is served instead of a live one.
    void setOnCacheServed(std::function<void(QDateTime)> callback) { m_onCacheServed = std::move(callback); }

    // The response cache (not owned; must outlive the client's requests), or none.
    void setCache(db::ResponseCache *cache) { m_cache = cache; }
    db::ResponseCache *cache() const { return m_cache; }

    // The total deadline of one request (20 s; shorter in tests).
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    // The cap of ordinary answers (32 MiB; smaller in tests).
    void setMaxAnswerBytes(qint64 maxBytes) { m_maxAnswerBytes = maxBytes; }
    qint64 maxAnswerBytes() const { return m_maxAnswerBytes; }

    // The size from which answers are decoded off the interface thread (256 KiB; 0: all of them).
    void setOffThreadParseBytes(qsizetype bytes) { m_offThreadParseBytes = bytes; }
    qsizetype offThreadParseBytes() const { return m_offThreadParseBytes; }

    // GET; a non-empty `query` replaces the path's own query. The decoded
    // JSON, none for an empty body; served from the cache when no answer came.
    QCoro::Task<std::optional<Json>> get(QString path, ApiQuery query = {},
                                         AnswerSize size = AnswerSize::Ordinary);
    // GET as above, with this request's options (its cap is options.size).
    QCoro::Task<std::optional<Json>> get(QString path, ApiQuery query, RequestOptions options);
    // GET of a bulk answer (the 1 GiB cap) whose body goes to `sink` as it
    // arrives, chunk by chunk, never held whole. The deadline ends only a
    // wait in which nothing arrives: an answer that keeps coming may take
    // longer. Outcomes as get(): when no answer comes, the saved answer is
    // handed to the sink in one chunk; a refusal throws ApiException before
    // the sink sees anything; an answer under 2 MiB is saved. An exception
    // from the sink ends the request and reaches the caller. The body is
    // taken as UTF-8. `options` as for get() (its size aside: always bulk).
    QCoro::Task<> getStreamed(QString path, ApiQuery query, BodySink sink, RequestOptions options = {});
    // GET, as get(), returning the body text itself; never cached.
    QCoro::Task<QString> getText(QString path, ApiQuery query = {});
    // POST of a JSON object.
    QCoro::Task<std::optional<Json>> post(QString path, boost::json::object body);
    // POST as above, under options.deadline (writes are never cached).
    QCoro::Task<std::optional<Json>> post(QString path, boost::json::object body, RequestOptions options);
    // POST of a JSON array (the outbox upload). A template only so that
    // post(path, {}) still means an empty object.
    template <std::same_as<boost::json::array> Array>
    QCoro::Task<std::optional<Json>> post(QString path, Array body)
    {
        return postArray(std::move(path), std::move(body));
    }
    // POST of a JSON object whose answer goes to `sink` as received, not
    // parsed (an answer that carries a long list its caller reads only in
    // part); the body is taken as UTF-8. Outcomes as post().
    QCoro::Task<> postStreamed(QString path, boost::json::object body, BodySink sink);
    // POST of a body that is JSON text already (the outbox upload, whose
    // documents are stored as text), sent as it is.
    QCoro::Task<std::optional<Json>> postJsonText(QString path, QByteArray body);
    // PUT of a JSON object.
    QCoro::Task<std::optional<Json>> put(QString path, boost::json::object body);
    QCoro::Task<std::optional<Json>> put(QString path, boost::json::object body, RequestOptions options);
    // DELETE ("delete" is a C++ keyword), with a JSON body only when given.
    QCoro::Task<std::optional<Json>> del(QString path,
                                         std::optional<boost::json::object> body = std::nullopt);
    QCoro::Task<std::optional<Json>> del(QString path, std::optional<boost::json::object> body,
                                         RequestOptions options);

    // Operations of this client not yet ended: requests still under way
    // (including a read served from the cache) and the cache saves that
    // answered reads started in the background. The client and its cache
    // must outlive them: whoever ends their life first waits for 0.
    int unfinished() const { return *m_unfinished; }

    // The cache key of a read: the user id percent-encoded (so it holds no
    // "/"), then the path and the encoded query; without a user the path and
    // query alone.
    QString cacheKey(const QString &path, const ApiQuery &query) const;

private:
    // An answer that arrived, whatever its status.
    struct Answer
    {
        int status = 0;
        QByteArrayList body; // in the pieces it came in
        qint64 bodySize = 0;
        QByteArray contentType;
        std::optional<QString> sentToken; // the token the request carried
    };

    // The request to `url`: headers, token, no redirects or cookies.
    QNetworkRequest requestFor(const QUrl &url) const;
    // `target`: the path with its encoded query (withQuery).
    QCoro::Task<Answer> send(QByteArray verb, QString target, std::optional<QByteArray> body, AnswerSize size,
                             std::chrono::milliseconds deadline);
    // The cache key of a path already joined with its query.
    QString cacheKeyOf(const QString &target) const;
    std::chrono::milliseconds deadlineOf(const RequestOptions &options) const
    {
        return options.deadline.value_or(m_timeout);
    }
    QCoro::Task<std::optional<Json>> sendJson(QByteArray verb, QString path, std::optional<Json> body,
                                              std::chrono::milliseconds deadline);
    QCoro::Task<std::optional<Json>> postArray(QString path, boost::json::array body);
    // Throws ApiException for a status outside 200..299 (running onUnauthorized first when due).
    void checkStatus(const Answer &answer) const;
    void tellReachability(bool reached) const;
    // Where this client's answers are decoded; its worker made on first use.
    ParsePlace parsePlace();

    std::unique_ptr<QNetworkAccessManager> m_network;
    QString m_baseUrl;
    std::optional<QString> m_token;
    std::optional<QString> m_userId;
    std::function<void()> m_onUnauthorized;
    std::function<void(bool)> m_onReachability;
    std::function<void(QDateTime)> m_onCacheServed;
    db::ResponseCache *m_cache = nullptr;
    std::chrono::milliseconds m_timeout = defaultTimeout;
    qint64 m_maxAnswerBytes = defaultMaxAnswerBytes;
    qsizetype m_offThreadParseBytes = defaultOffThreadParseBytes;
    // Decodes the large answers, one after another; shared with the decodes
    // under way, which hold it until they end.
    std::shared_ptr<JobThread> m_parser;
    // Shared with the background saves, which may end after the client.
    std::shared_ptr<int> m_unfinished = std::make_shared<int>(0);
};

} // namespace tandivo

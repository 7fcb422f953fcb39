/*
 * Sends requests to one service and turns each outcome into a value, a stream of bytes or an
 * exception. Most calls go through send, which throws when no usable answer came, then
 * checkStatus, which throws for a status outside 200 to 299, then a decode that may run on the
 * parse thread; getStreamed does the sending itself. GET answers can be saved in the response
 * cache and are read back when the service cannot be reached. The calls share the token, the user
 * id in the cache keys and a count of unfinished operations.
 */
#include "data/remote/api_client.h"

#include "core/async.h"
#include "core/json_writer.h"
#include "data/local/response_cache.h"
#include "data/remote/answer_parse.h"
#include "data/remote/answer_too_large.h"
#include "data/remote/one_shot_body.h"
#include "data/remote/reply_deadline.h"
#include "data/remote/response_body.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace tandivo {

namespace {

// A coroutine may be resumed from one of the reply's own signals, where deleting the reply at once
// would destroy the sender in mid-emit. deleteLater waits for the event loop.
struct ReplyDeleter
{
    void operator()(QNetworkReply *r) const { r->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Transport and proxy failures: the answer, if one began, is not complete.
bool isTransportError(QNetworkReply::NetworkError e)
{
    // Qt numbers network errors from 1 and proxy errors from 101, and content errors start at 201.
    // A 404 (ContentNotFoundError, 203) is therefore no transport error and keeps its status.
    return e != QNetworkReply::NoError && int(e) < int(QNetworkReply::ContentAccessDenied);
}

// Counts one unfinished operation of the client for as long as it lives.
class Unfinished
{
public:
    // The counter is shared, so an operation that ends after the client is gone still has a count
    // to lower.
    explicit Unfinished(std::shared_ptr<int> count) : m_count(std::move(count)) { ++*m_count; }
    // A copy counts as one more. Handing a copy to a detached save keeps the count above zero
    // after the request that started it has returned. There is no move constructor, so a move
    // copies too and each object lowers what it raised.
    Unfinished(const Unfinished &other) : Unfinished(other.m_count) {}
    Unfinished &operator=(const Unfinished &) = delete;
    ~Unfinished() { --*m_count; }

private:
    std::shared_ptr<int> m_count;
};

// A failing save never reaches anyone; it is only noted in the debug log
// (without the key or body).
QCoro::Task<> saveQuietly(db::ResponseCache *cache, QString key, QString body, Unfinished)
{
    // The cache is held by plain pointer and must outlive this save. The unnamed Unfinished
    // parameter keeps the count raised until the save is over.
    try {
        co_await cache->save(std::move(key), std::move(body));
    } catch (const std::exception &e) {
        qDebug() << "response cache: save failed:" << e.what();
    }
}

// The same for a body whose copy is made first (a streamed answer's): one
// that cannot be made, redacted, is not saved at all.
QCoro::Task<> saveCopyQuietly(db::ResponseCache *cache, QString key, QByteArray body, QByteArray contentType,
                              CacheCopy copy, ParsePlace place, Unfinished)
{
    try {
        QString text = co_await cacheTextOf(std::move(body), std::move(contentType), std::move(copy), place);
        co_await cache->save(std::move(key), std::move(text));
    } catch (const std::exception &e) {
        qDebug() << "response cache: save failed:" << e.what();
    }
}

} // namespace

ApiClient::ApiClient(QString baseUrl) : m_network(std::make_unique<QNetworkAccessManager>())
{
    setBaseUrl(std::move(baseUrl));
}

ApiClient::~ApiClient() = default;

void ApiClient::setBaseUrl(QString baseUrl)
{
    // Targets bring their own leading slash, so a base ending in "/api//" is kept as "/api".
    while (baseUrl.endsWith(QLatin1Char('/')))
        baseUrl.chop(1);
    m_baseUrl = std::move(baseUrl);
}

QString ApiClient::cacheKey(const QString &path, const ApiQuery &query) const
{
    return cacheKeyOf(withQuery(path, query));
}

QString ApiClient::cacheKeyOf(const QString &target) const
{
    // With a user set, the key starts with that user's id, so one user's saved answers are not
    // found under another's: user "7" and target "/orders?page=2" give "7/orders?page=2".
    return m_userId ? percentEncoded(*m_userId) + target : target;
}

ParsePlace ApiClient::parsePlace()
{
    // Made at the first request that may need it, then reused. Every ParsePlace shares ownership,
    // so a decode under way keeps the worker even if the client goes.
    if (!m_parser)
        m_parser = std::make_shared<JobThread>(QStringLiteral("tandivo-parse"));
    return ParsePlace{m_parser, m_offThreadParseBytes};
}

// Reached means that the service answered, whatever it said: a 500 reports true, an unusable URL
// or a dropped line false.
void ApiClient::tellReachability(bool reached) const
{
    if (m_onReachability)
        m_onReachability(reached);
}

QNetworkRequest ApiClient::requestFor(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (m_token)
        request.setRawHeader("Authorization", "Bearer " + m_token->toUtf8());
    // A redirect is an answer like any other: a POST re-sent as a GET would
    // take the GET's answer for the POST's, and the token must not follow
    // one elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Only the token says who is asking: a cookie would outlive sign-out.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request;
}

QCoro::Task<ApiClient::Answer> ApiClient::send(QByteArray verb, QString target,
                                               std::optional<QByteArray> body, AnswerSize size,
                                               std::chrono::milliseconds deadline)
{
    // A path must start with "/": anything else could move the request, and
    // its token, to another host ("@host/...").
    const QUrl url(m_baseUrl + target);
    const QString scheme = url.scheme();
    // Nothing has been sent yet. A request that cannot be made counts as offline, so get can still
    // fall back to a saved answer.
    if (!target.startsWith(QLatin1Char('/')) || !url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        tellReachability(false);
        throw OfflineException();
    }

    Answer answer;
    // Kept because m_token may change while the reply is awaited; checkStatus compares the two.
    answer.sentToken = m_token;
    QNetworkRequest request = requestFor(url);
    const qint64 maxBytes = size == AnswerSize::Bulk ? maxBulkAnswerBytes : m_maxAnswerBytes;
    ReplyPtr reply;
    if (body && (verb == "POST" || verb == "PATCH")) {
        // Not idempotent: sent once, never again by Qt on a dropped line.
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        // Qt does not buffer this upload, so the length is declared up front. It has to be read
        // before the body is moved into the device below.
        request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
        auto *device = new OneShotBody(std::move(*body));
        reply.reset(m_network->sendCustomRequest(request, verb, device));
        // The device must stay readable until the reply is done with it. As the reply's child it
        // is freed together with it.
        device->setParent(reply.get());
    } else {
        // Other bodies, such as a PUT's, are given to Qt as bytes, which it can send again if the
        // connection drops.
        reply.reset(body ? m_network->sendCustomRequest(request, verb, *body)
                         : m_network->sendCustomRequest(request, verb));
    }
    ReceivedPieces received = co_await receivePiecesWithin(reply.get(), deadline, maxBytes);
    if (received.end == ReplyEnd::TooLarge) {
        // The service did answer. Reporting this as offline would make get serve an old saved
        // answer instead of the error.
        tellReachability(true);
        throw AnswerTooLargeException(maxBytes);
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A refusal cut short was answered all the same: its start is kept.
    const bool cutRefusal = received.end == ReplyEnd::Refused && status.isValid();
    // Offline unless a usable status came. A refusal cut short after its 503 passes as an answer;
    // a reply that ended without any status does not, nor does a finished one with a transport
    // error.
    if (!cutRefusal &&
        (received.end != ReplyEnd::Finished || !status.isValid() || isTransportError(reply->error()))) {
        tellReachability(false);
        throw OfflineException();
    }
    answer.status = status.toInt();
    answer.body = std::move(received.pieces);
    answer.bodySize = received.size;
    answer.contentType = reply->rawHeader("Content-Type");
    tellReachability(true);
    co_return answer;
}

void ApiClient::checkStatus(const Answer &answer) const
{
    // Redirects are not followed, so a 302 ends up as an ApiException too.
    if (answer.status >= 200 && answer.status <= 299)
        return;
    // Only a 401 for the token still in use calls the handler. If "A" was sent and "B" has been
    // set since, the refusal says nothing about "B", and just the exception is thrown.
    if (answer.status == 401 && answer.sentToken && answer.sentToken == m_token && m_onUnauthorized)
        m_onUnauthorized();
    throw ApiException(answer.status, lenientBodyText(joined(answer.body), answer.contentType));
}

QCoro::Task<std::optional<ApiClient::Json>> ApiClient::get(QString path, ApiQuery query, AnswerSize size)
{
    RequestOptions options;
    options.size = size;
    return get(std::move(path), std::move(query), std::move(options));
}

QCoro::Task<std::optional<ApiClient::Json>> ApiClient::get(QString path, ApiQuery query,
                                                           RequestOptions options)
{
    const Unfinished unfinished(m_unfinished);
    const QString target = withQuery(path, query);
    // The key is fixed before the first wait, so an answer is saved under the user who asked even
    // if another signs in meanwhile.
    const QString key = cacheKeyOf(target);
    // A null cache turns off both the saving and the fallback below.
    db::ResponseCache *const cache = options.neverCached ? nullptr : m_cache;
    const ParsePlace place = parsePlace();
    std::optional<Answer> answer;
    // C++ allows no co_await inside a catch block, so the exception is kept and the cache is read
    // after it. Only OfflineException is caught: an answer that is too large goes straight to the
    // caller.
    std::exception_ptr offline;
    try {
        answer = co_await send("GET", target, std::nullopt, options.size, deadlineOf(options));
    } catch (const OfflineException &) {
        offline = std::current_exception();
    }

    if (!answer) {
        if (!cache)
            std::rethrow_exception(offline);
        std::optional<db::ResponseCache::Entry> saved = co_await cache->read(key);
        if (!saved)
            std::rethrow_exception(offline);
        if (m_onCacheServed)
            m_onCacheServed(saved->at);
        // Saved text lacks the members that were redacted when it was stored, so callers must cope
        // without them here.
        std::optional<Json> value = co_await parseSavedText(std::move(saved->body), place);
        co_return value;
    }

    // Outside the try, so a refusal reaches the caller and is neither saved nor replaced by a
    // saved answer.
    checkStatus(*answer);
    std::optional<CacheCopy> copy;
    // A body of exactly maxCachedBodyBytes is already too large to save.
    if (cache && answer->bodySize < maxCachedBodyBytes)
        copy = CacheCopy{std::move(options.redactedFields)};
    ParsedAnswer parsed =
        co_await parseAnswer(std::move(answer->body), answer->contentType, std::move(copy), place);
    // Detached, so the caller does not wait for the save. The copy of `unfinished` keeps it
    // counted.
    if (parsed.cacheText)
        startDetached(saveQuietly(cache, key, std::move(*parsed.cacheText), unfinished));
    co_return std::move(parsed.value);
}

QCoro::Task<> ApiClient::getStreamed(QString path, ApiQuery query, BodySink sink, RequestOptions options)
{
    const Unfinished unfinished(m_unfinished);
    const QString target = withQuery(path, query);
    const QString key = cacheKeyOf(target);
    db::ResponseCache *const cache = options.neverCached ? nullptr : m_cache;
    const std::chrono::milliseconds stallLimit = deadlineOf(options);
    const QUrl url(m_baseUrl + target);
    const QString scheme = url.scheme();
    bool reached = target.startsWith(QLatin1Char('/')) && url.isValid() && !url.host().isEmpty() &&
                   (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    std::optional<QString> sentToken = m_token;
    std::optional<StreamedReply> received;
    // Status and content type are copied out because the reply is let go at the end of the block
    // below, before the cache is read or the status checked.
    int status = 0;
    QByteArray contentType;
    if (reached) {
        ReplyPtr reply(m_network->get(requestFor(url)));
        try {
            // The limit less one matches the strict comparison in get, so both paths save bodies
            // up to the same size.
            received = co_await streamWithin(reply.get(), stallLimit, maxBulkAnswerBytes,
                                             maxCachedBodyBytes - 1, sink);
        } catch (...) {
            tellReachability(true); // the sink failed on bytes the service sent
            throw;
        }
        if (received->end == ReplyEnd::TooLarge) {
            tellReachability(true);
            throw AnswerTooLargeException(maxBulkAnswerBytes);
        }
        const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The same rule as in send: a refusal with a status counts as reached, a finished reply
        // only without a transport error.
        reached =
            code.isValid() && (received->end == ReplyEnd::Refused ||
                               (received->end == ReplyEnd::Finished && !isTransportError(reply->error())));
        status = code.toInt();
        contentType = reply->rawHeader("Content-Type");
    }
    tellReachability(reached);

    if (!reached) {
        // Plain statements: GCC 12 frees a co_await inside ?: twice.
        std::optional<db::ResponseCache::Entry> saved;
        if (cache)
            saved = co_await cache->read(key);
        if (!saved)
            throw OfflineException();
        if (m_onCacheServed)
            m_onCacheServed(saved->at);
        // A saved body reaches the sink in one piece, so a sink must not depend on how the bytes
        // are divided.
        QByteArray body = saved->body.toUtf8();
        co_await sink(std::move(body));
        co_return;
    }
    // Taken before the next line moves the body away.
    const qint64 size = received->body.size();
    Answer answer{status, {std::move(received->body)}, size, contentType, sentToken};
    checkStatus(answer);
    // A body that was not kept whole is not saved, as a later offline read would take the part for
    // the full answer.
    if (cache && received->bodyWhole)
        startDetached(saveCopyQuietly(cache, key, joined(answer.body), std::move(answer.contentType),
                                      CacheCopy{std::move(options.redactedFields)}, parsePlace(),
                                      unfinished));
}

// Text answers bypass the cache both ways: offline, the caller gets the exception.
QCoro::Task<QString> ApiClient::getText(QString path, ApiQuery query)
{
    const Unfinished unfinished(m_unfinished);
    const ParsePlace place = parsePlace();
    Answer answer =
        co_await send("GET", withQuery(path, query), std::nullopt, AnswerSize::Ordinary, m_timeout);
    checkStatus(answer);
    QString text = co_await decodeBody(std::move(answer.body), answer.contentType, place);
    co_return text;
}

QCoro::Task<std::optional<ApiClient::Json>> ApiClient::sendJson(QByteArray verb, QString path,
                                                                std::optional<Json> body,
                                                                std::chrono::milliseconds deadline)
{
    const Unfinished unfinished(m_unfinished);
    const ParsePlace place = parsePlace();
    // Without a body none is sent at all, which differs from sending a JSON null.
    std::optional<QByteArray> bytes;
    if (body)
        bytes = json::toJsonBytes(*body);
    Answer answer = co_await send(verb, std::move(path), bytes, AnswerSize::Ordinary, deadline);
    checkStatus(answer);
    // No cache copy is asked for, so answers to these verbs are never saved.
    ParsedAnswer parsed =
        co_await parseAnswer(std::move(answer.body), answer.contentType, std::nullopt, place);
    co_return std::move(parsed.value);
}

// Not a coroutine itself: it returns sendJson's task, whose frame takes over the arguments.
QCoro::Task<std::optional<ApiClient::Json>> ApiClient::post(QString path, boost::json::object body)
{
    return sendJson("POST", std::move(path), Json(std::move(body)), m_timeout);
}

QCoro::Task<std::optional<ApiClient::Json>> ApiClient::post(QString path, boost::json::object body,
                                                            RequestOptions options)
{
    return sendJson("POST", std::move(path), Json(std::move(body)), deadlineOf(options));
}

// The answer is received whole, under the ordinary size cap, and its status checked before the
// sink sees a byte. A refusal therefore throws without calling it.
QCoro::Task<> ApiClient::postStreamed(QString path, boost::json::object body, BodySink sink)
{
    const Unfinished unfinished(m_unfinished);
    QByteArray bytes = json::toJsonBytes(Json(std::move(body)));
    Answer answer = co_await send("POST", std::move(path), std::move(bytes), AnswerSize::Ordinary, m_timeout);
    checkStatus(answer);
    for (QByteArray &chunk : answer.body) {
        // Each piece is taken out of the list before it is handed over, so its memory can go once
        // the sink is done with it rather than after the last piece.
        QByteArray taken = std::exchange(chunk, QByteArray());
        co_await sink(std::move(taken));
    }
}

// The body goes out as given, with no check here that it is JSON.
QCoro::Task<std::optional<ApiClient::Json>> ApiClient::postJsonText(QString path, QByteArray body)
{
    const Unfinished unfinished(m_unfinished);
    const ParsePlace place = parsePlace();
    Answer answer = co_await send("POST", std::move(path), std::move(body), AnswerSize::Ordinary, m_timeout);
    checkStatus(answer);
    ParsedAnswer parsed =
        co_await parseAnswer(std::move(answer.body), answer.contentType, std::nullopt, place);
    co_return std::move(parsed.value);
}

QCoro::Task<std::optional<ApiClient::Json>> ApiClient::put(QString path, boost::json::object body)
{
    return sendJson("PUT", std::move(path), Json(std::move(body)), m_timeout);
}

QCoro::Task<std::optional<ApiClient::Json>> ApiClient::put(QString path, boost::json::object body,
                                                           RequestOptions options)
{
    return sendJson("PUT", std::move(path), Json(std::move(body)), deadlineOf(options));
}

QCoro::Task<std::optional<ApiClient::Json>> ApiClient::del(QString path,
                                                           std::optional<boost::json::object> body)
{
    return del(std::move(path), std::move(body), RequestOptions{});
}

QCoro::Task<std::optional<ApiClient::Json>>
ApiClient::del(QString path, std::optional<boost::json::object> body, RequestOptions options)
{
    // Stays empty when there is no body, so the DELETE goes out without one.
    std::optional<Json> json;
    if (body)
        json = Json(std::move(*body));
    return sendJson("DELETE", std::move(path), std::move(json), deadlineOf(options));
}

QCoro::Task<std::optional<ApiClient::Json>> ApiClient::postArray(QString path, boost::json::array body)
{
    // The parentheses matter: with braces, Boost.JSON can take the array as the single element of
    // a new array.
    return sendJson("POST", std::move(path), Json(std::move(body)), m_timeout);
}

} // namespace tandivo

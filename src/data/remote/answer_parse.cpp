/*
 * Decodes answers and saved text into JSON or plain text, on the calling thread or on a worker
 * depending on size. Each public coroutine measures its input, moves it into a job that owns all
 * it reads, and hands that job to runBySize, which picks the thread.
 */
#include "data/remote/answer_parse.h"

#include "core/json_writer.h"
#include "data/remote/reply_deadline.h"
#include "data/remote/response_body.h"

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <memory>
#include <utility>

namespace tandivo {

namespace {

// Runs `work` here when `size` is small, else on the worker. The result
// travels in a shared pointer: a future hands out copies, and a copy of a
// large JSON value would cost the interface thread what the hop saved.
template <typename T, typename F> QCoro::Task<T> runBySize(qsizetype size, ParsePlace place, F work)
{
    // Without a worker everything is decoded here, whatever its size. With one, a limit of 0 sends
    // even an empty body to it.
    if (size < place.offThreadBytes || !place.worker)
        co_return work();
    QFuture<std::shared_ptr<T>> parsed = place.worker->run<std::shared_ptr<T>>(
        [work = std::move(work)] { return std::make_shared<T>(work()); });
    // `place` lives in this coroutine's frame, so the worker is kept alive while the job is
    // awaited.
    std::shared_ptr<T> done = co_await parsed;
    co_return std::move(*done);
}

qsizetype sizeOf(const QByteArrayList &pieces)
{
    qsizetype size = 0;
    for (const QByteArray &p : pieces)
        size += p.size();
    return size;
}

QString copyText(const QByteArray &body, const QByteArray &contentType,
                 const std::optional<json::bj::value> &value, const CacheCopy &copy)
{
    if (copy.redactedFields.empty())
        return bodyText(body, contentType);
    // Without a parsed value nothing can be redacted, so the copy is empty rather than the raw
    // body.
    if (!value)
        return QString();
    // Redaction works on a copy: the caller's value keeps the members that the cache must not
    // hold.
    json::bj::value redacted = *value;
    removeMembers(redacted, copy.redactedFields);
    return json::toJsonText(redacted);
}

} // namespace

void removeMembers(json::bj::value &value, const std::vector<std::string> &names)
{
    if (json::bj::object *o = value.if_object()) {
        for (auto it = o->begin(); it != o->end();) {
            if (std::find(names.begin(), names.end(), std::string_view(it->key())) != names.end()) {
                // stable_erase keeps the order of the remaining members and returns the next
                // position, so the iterator is not advanced again. With "pin" named,
                // {"a":{"pin":1,"b":2}} becomes {"a":{"b":2}}.
                it = o->stable_erase(it);
            } else {
                removeMembers(it->value(), names);
                ++it;
            }
        }
    } else if (json::bj::array *a = value.if_array()) {
        for (json::bj::value &v : *a)
            removeMembers(v, names);
    }
}

QCoro::Task<ParsedAnswer> parseAnswer(QByteArrayList pieces, QByteArray contentType,
                                      std::optional<CacheCopy> copy, ParsePlace place)
{
    // Measured first, as the pieces are moved into the job on the next line.
    const qsizetype size = sizeOf(pieces);
    auto work = [pieces = std::move(pieces), contentType = std::move(contentType), copy = std::move(copy)] {
        const QByteArray body = joined(pieces);
        ParsedAnswer out;
        out.value = bodyJson(body, contentType);
        if (copy)
            out.cacheText = copyText(body, contentType, out.value, *copy);
        return out;
    };
    ParsedAnswer parsed = co_await runBySize<ParsedAnswer>(size, std::move(place), std::move(work));
    co_return parsed;
}

QCoro::Task<std::optional<json::bj::value>> parseSavedText(QString text, ParsePlace place)
{
    // UTF-16: two bytes a character.
    const qsizetype size = text.size() * 2;
    auto work = [text = std::move(text)] { return textJson(text); };
    std::optional<json::bj::value> value =
        co_await runBySize<std::optional<json::bj::value>>(size, std::move(place), std::move(work));
    co_return value;
}

QCoro::Task<QString> decodeBody(QByteArrayList pieces, QByteArray contentType, ParsePlace place)
{
    const qsizetype size = sizeOf(pieces);
    auto work = [pieces = std::move(pieces), contentType = std::move(contentType)] {
        return bodyText(joined(pieces), contentType);
    };
    QString text = co_await runBySize<QString>(size, std::move(place), std::move(work));
    co_return text;
}

QCoro::Task<QString> cacheTextOf(QByteArray body, QByteArray contentType, CacheCopy copy, ParsePlace place)
{
    const qsizetype size = body.size();
    auto work = [body = std::move(body), contentType = std::move(contentType), copy = std::move(copy)] {
        std::optional<json::bj::value> value;
        // The body is parsed only if something must be removed. If that parse throws, the error
        // reaches the caller and no text is returned.
        if (!copy.redactedFields.empty())
            value = bodyJson(body, contentType);
        return copyText(body, contentType, value, copy);
    };
    QString text = co_await runBySize<QString>(size, std::move(place), std::move(work));
    co_return text;
}

} // namespace tandivo

/*
 * Turns each cash book operation into a request and its answer into the values the screens use.
 * Reads and the calls on books and categories go straight to m_api and take effect or fail within
 * the call. Changes to entries and the undo of an upload go through m_engine instead, under a UUID
 * drawn from the caller's ActionKey. That key is marked done after the send has returned, so a
 * send that throws leaves it open and the same action can be tried again under its UUID.
 */
#include "services/cash/cash_service.h"

#include "core/json_convert.h"
#include "core/json_writer.h"
#include "data/remote/api_client.h"
#include "data/remote/streamed_pages.h"
#include "services/sync/document_kinds.h"
#include "services/sync/send_action.h"
#include "services/sync/submit_or_queue.h"

namespace tandivo::cash {

namespace {

namespace bj = boost::json;

// Folds "no answer" into JSON null, so the code after a call has one kind of value to read and its
// own checks decide whether null will do.
bj::value answerOrNull(std::optional<bj::value> answer)
{
    return answer ? std::move(*answer) : bj::value(nullptr);
}

// What keys an entry's action: the body without the reason, which is typed
// afresh on each try of a correction.
QString entryKeyText(const EntryForm &form)
{
    // A copy loses the reason, so the caller's form still has it for the body that is sent. Two
    // tries of a correction that differ just in their reason, say "typo" and then "wrong amount",
    // give the same text here and so ask the key for the same action.
    EntryForm keyed = form;
    keyed.reason.reset();
    return json::toJsonText(entryBody(keyed));
}

Closing closingOf(const bj::value &answer, std::string_view what)
{
    // Shared by the closing of a book and the removal of a category, whose answers have the same
    // shape; `what` tells the two apart for asObject. An answer without "entries" counts as "0".
    const bj::object &o = json::asObject(answer, what);
    const bj::value *entries = json::member(o, "entries");
    return Closing{json::flagIfTrue(o, "archived"), entries ? json::textForm(*entries) : QStringLiteral("0")};
}

} // namespace

QCoro::Task<QList<CashBook>> CashService::books()
{
    const bj::value answer = answerOrNull(co_await m_api.get(QStringLiteral("/cash/books")));
    co_return cashBooksOf(answer);
}

QCoro::Task<> CashService::entries(ApiQuery query, std::function<void(QList<CashEntry>)> onPage)
{
    // A ledger runs to thousands of entries: streamed, each read off the interface thread.
    QCoro::Task<> reading = readStreamedPages<CashEntry>(m_api, QStringLiteral("/cash/entries"),
                                                         std::move(query), "cash entry", std::move(onPage));
    co_await std::move(reading);
}

QCoro::Task<bool> hasCashEntriesFrom(ApiClient &api, QString day)
{
    // Named before the await: g++ 12 mishandles a braced list inside one.
    const ApiQuery query{{QStringLiteral("from"), std::move(day)},
                         {QStringLiteral("take"), QStringLiteral("1")}};
    // With "take" at 1, a single entry is enough to answer yes, however long the ledger is; an
    // empty list answers no.
    const bj::value answer = answerOrNull(co_await api.get(QStringLiteral("/cash/entries"), query));
    co_return !cashEntriesOf(answer).isEmpty();
}

QCoro::Task<bool> CashService::hasEntriesFrom(QString day)
{
    co_return co_await hasCashEntriesFrom(m_api, std::move(day));
}

QCoro::Task<QList<CashCategory>> CashService::categories(std::optional<QString> bookId)
{
    ApiQuery query;
    // Without a book the query stays empty, so the request names no book at all.
    if (bookId)
        query.append({QStringLiteral("bookId"), *bookId});
    const bj::value answer =
        answerOrNull(co_await m_api.get(QStringLiteral("/cash/categories"), std::move(query)));
    co_return cashCategoriesOf(answer);
}

QCoro::Task<json::bj::value> CashService::reminder()
{
    co_return answerOrNull(co_await m_api.get(QStringLiteral("/cash/reminder")));
}

QCoro::Task<> CashService::saveReminder(json::bj::object body)
{
    co_await m_api.put(QStringLiteral("/cash/reminder"), std::move(body));
}

QCoro::Task<json::bj::value> CashService::report(ApiQuery query)
{
    // Left unread for CashReport::fromJson; an answer without content arrives there as null, which
    // it refuses as no object.
    co_return answerOrNull(co_await m_api.get(QStringLiteral("/cash/reports"), std::move(query)));
}

QCoro::Task<QString> CashService::reportCsv(ApiQuery query)
{
    co_return co_await m_api.getText(QStringLiteral("/cash/reports.csv"), std::move(query));
}

QCoro::Task<json::bj::array> CashService::imports()
{
    const bj::value answer = answerOrNull(co_await m_api.get(QStringLiteral("/cash/imports")));
    json::bj::array out;
    for (const bj::value &e : json::asArray(answer, "the uploads")) {
        // Called for its check alone, with the result dropped: each element is tested before it is
        // copied, so the list handed back holds nothing but objects.
        json::asObject(e, "an upload");
        out.push_back(e);
    }
    co_return out;
}

QCoro::Task<QString> CashService::undoImport(ImportUndo undo, ActionKey key)
{
    const QString path = apiPath(u"/cash/imports/%1", {undo.batch});
    bj::object body;
    // The key text carries the batch, so the undo of batch "b7" is keyed by "cash import undo b7"
    // and the undo of another batch by a different text.
    body["clientUuid"] = json::toJsonString(key.uuidFor(QStringLiteral("cash import undo ") + undo.batch));
    ActionRequest request{
        .path = path, .body = std::move(body), .subject = undo.batch, .method = ActionRequest::Method::del};
    QCoro::Task<std::optional<bj::value>> deleting =
        sendAction(m_engine, actions::cashImportUndo, std::move(request), key);
    const bj::value answer = answerOrNull(co_await std::move(deleting));
    // Done before the answer is read: the undo has been taken by now, and an answer that fails to
    // read below must not leave its key open.
    key.done();
    const bj::object &o = json::asObject(answer, "the undone upload");
    const bj::value *removed = json::member(o, "removed");
    co_return removed ? json::textForm(*removed) : QStringLiteral("0");
}

QCoro::Task<> CashService::saveBook(std::optional<QString> id, BookDraft book)
{
    // One body serves both branches; the id decides between changing that book and making a new
    // one.
    bj::object body = bookBody(book.name, book.purpose, book.openingText);
    if (id) {
        // Named before the await: g++ 12 mishandles an array literal inside one.
        const QString path = apiPath(u"/cash/books/%1", {*id});
        co_await m_api.put(path, std::move(body));
    } else {
        co_await m_api.post(QStringLiteral("/cash/books"), std::move(body));
    }
}

QCoro::Task<Closing> CashService::closeBook(QString id)
{
    const QString path = apiPath(u"/cash/books/%1", {id});
    const bj::value answer = answerOrNull(co_await m_api.del(path));
    co_return closingOf(answer, "the closed book");
}

QCoro::Task<Submitted> CashService::addEntry(EntryForm form, ActionKey key)
{
    // The UUID comes from the form without its reason and is handed over beside the body, not
    // inside it, so the direct send and the queued copy share it.
    const QString uuid = key.uuidFor(entryKeyText(form));
    QCoro::Task<SubmitOutcome> sending = submitOrQueue(m_engine, documents::cashEntry, entryBody(form), uuid);
    const SubmitOutcome outcome = co_await std::move(sending);
    // Reached when the entry was sent and also when it was queued, since either way it is out of
    // the caller's hands; a throw above skips it.
    key.done();
    co_return outcome.how;
}

QCoro::Task<> CashService::updateEntry(QString id, EntryForm form, ActionKey key)
{
    bj::object body = entryBody(form);
    // Keyed by the form's text rather than by this body, which could not hold its own UUID while
    // that is being worked out.
    body["clientUuid"] = json::toJsonString(key.uuidFor(entryKeyText(form)));
    ActionRequest request{.path = apiPath(u"/cash/entries/%1", {id}),
                          .body = std::move(body),
                          .subject = id,
                          .amount = form.amount,
                          .method = ActionRequest::Method::put};
    co_await sendAction(m_engine, actions::cashEntryChange, std::move(request), key);
    key.done();
}

QCoro::Task<> CashService::correctEntry(QString id, EntryForm form, ActionKey key)
{
    bj::object body = entryBody(form);
    body["clientUuid"] = json::toJsonString(key.uuidFor(entryKeyText(form)));
    // No method is named, so the request goes out with ActionRequest's default, unlike the update
    // and the deletion, which set theirs.
    ActionRequest request{.path = apiPath(u"/cash/entries/%1/correct", {id}),
                          .body = std::move(body),
                          .subject = id,
                          .amount = form.amount};
    co_await sendAction(m_engine, actions::cashEntryCorrection, std::move(request), key);
    key.done();
}

QCoro::Task<> CashService::deleteEntry(QString id, ActionKey key)
{
    // A deletion has no form to key by, so a small object with the id stands in. It serves the key
    // alone; the body sent holds just the UUID.
    bj::object keyBody;
    keyBody["delete"] = json::toJsonString(id);
    bj::object body;
    body["clientUuid"] = json::toJsonString(key.uuidFor(keyBody));
    ActionRequest request{.path = apiPath(u"/cash/entries/%1", {id}),
                          .body = std::move(body),
                          .subject = id,
                          .method = ActionRequest::Method::del};
    co_await sendAction(m_engine, actions::cashEntryDeletion, std::move(request), key);
    key.done();
}

QCoro::Task<QString> CashService::createCategory(CategoryDraft category)
{
    // The parent goes along in both bodies; a draft that names a book takes the form that includes
    // it.
    bj::object body =
        category.bookId ? sheetCategoryBody(category.name, category.kind, category.parentId, *category.bookId)
                        : categoryBody(category.name, category.kind, category.parentId);
    const bj::value answer =
        answerOrNull(co_await m_api.post(QStringLiteral("/cash/categories"), std::move(body)));
    const bj::object &o = json::asObject(answer, "the new category");
    const bj::value *id = json::member(o, "id");
    // A missing id is an error here, where missing counts elsewhere fall back to "0": the caller
    // has no other way to refer to the new category.
    if (!id)
        json::failField("id", "the new category's id");
    co_return json::textForm(*id);
}

QCoro::Task<> CashService::updateCategory(QString id, CategoryDraft category)
{
    const QString path = apiPath(u"/cash/categories/%1", {id});
    // Name and kind are what this sends: the draft's parentId and bookId are not read, and the
    // parent is passed as none.
    co_await m_api.put(path, categoryBody(category.name, category.kind, std::nullopt));
}

QCoro::Task<Closing> CashService::deleteCategory(QString id)
{
    const QString path = apiPath(u"/cash/categories/%1", {id});
    const bj::value answer = answerOrNull(co_await m_api.del(path));
    co_return closingOf(answer, "the removed category");
}

QCoro::Task<QString> CashService::seedCategories()
{
    // The call needs no settings, so an empty object is posted.
    bj::object none;
    QCoro::Task<std::optional<bj::value>> seeding =
        m_api.post(QStringLiteral("/cash/categories/seed"), std::move(none));
    const bj::value answer = answerOrNull(co_await std::move(seeding));
    const bj::object &o = json::asObject(answer, "the starter categories");
    const bj::value *created = json::member(o, "created");
    co_return created ? json::textForm(*created) : QStringLiteral("0");
}

} // namespace tandivo::cash

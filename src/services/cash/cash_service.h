#pragma once

// Requests of the cash book. A new entry goes to "/cash/entries" under the
// client UUID of its action key, else into the outbox as "cash_entry" with
// that same UUID. Edits, corrections and deletions of entries need the line
// and carry their key's UUID too, so a retry after a lost answer is applied
// once; a correction's reason is typed afresh and is no part of the key.
// Each key is done once the action was taken (or queued). Books and
// categories need the line.
//
//     CashService cash(scope.api(), scope.syncEngine());
//     const QList<CashBook> books = co_await cash.books();
//     if (co_await cash.addEntry(form, m_saveKey) == Submitted::queued) ...

#include "services/cash/cash_bodies.h"
#include "services/cash/cash_records.h"
#include "services/sync/action_key.h"
#include "services/sync/submitted.h"

#include "data/remote/api_path.h"

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>

#include <functional>

namespace tandivo {
class ApiClient;
class SyncEngine;
} // namespace tandivo

namespace tandivo::cash {

// The most entries the ledger asks for at once.
inline constexpr int ledgerTake = 300;

// What a closed book or removed category answers.
struct Closing
{
    bool archived = false;
    QString entries; // the text form of "entries"
};

// Whether any book has an entry from `day` ("2026-03-05") on: one entry
// asked for. Throws as CashService::entries does.
QCoro::Task<bool> hasCashEntriesFrom(ApiClient &api, QString day);

// A cash book as the book dialog holds it: the opening cash as typed.
struct BookDraft
{
    QString name;
    QString purpose;
    QString openingText;
};

// The undo of one past upload, as the user confirmed it.
struct ImportUndo
{
    QString batch;
};

// A category as typed. Made from the entry sheet it names its book.
struct CategoryDraft
{
    QString name;
    QString kind; // "IN", "OUT" or "BOTH"
    std::optional<QString> parentId;
    std::optional<QString> bookId;
};

class CashService
{
public:
    CashService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

    QCoro::Task<QList<CashBook>> books();
    // GET "/cash/entries" with the query as given (in its order), each page
    // of entries told to `onPage` as soon as it is read.
    QCoro::Task<> entries(ApiQuery query, std::function<void(QList<CashEntry>)> onPage);
    // Whether any book has an entry from `day` ("2026-03-05") on: the
    // reminder's and the nudge's question, one entry asked for. Throws as
    // entries() does.
    QCoro::Task<bool> hasEntriesFrom(QString day);
    // GET "/cash/categories", of one book when `bookId` is given.
    QCoro::Task<QList<CashCategory>> categories(std::optional<QString> bookId);
    // GET "/cash/reminder", as it came.
    QCoro::Task<json::bj::value> reminder();
    // PUT "/cash/reminder" with the settings whole.
    QCoro::Task<> saveReminder(json::bj::object body);

    // GET "/cash/reports" with the report query, as it came.
    QCoro::Task<json::bj::value> report(ApiQuery query);
    // GET "/cash/reports.csv" with the same query: the service's CSV, unchanged.
    QCoro::Task<QString> reportCsv(ApiQuery query);

    // GET "/cash/imports": the past uploads, as they came (a list of objects).
    QCoro::Task<json::bj::array> imports();
    // DELETE "/cash/imports/<batch>" with the key's "clientUuid" (a retry after
    // a lost answer is the same undo, answered as done): the text form of "removed".
    QCoro::Task<QString> undoImport(ImportUndo undo, ActionKey key);

    // POST "/cash/books", or PUT "/cash/books/<id>" when `id` is given, with bookBody.
    QCoro::Task<> saveBook(std::optional<QString> id, BookDraft book);
    // DELETE "/cash/books/<id>".
    QCoro::Task<Closing> closeBook(QString id);

    // POST "/cash/entries" with entryBody: sent, or queued when no answer came.
    QCoro::Task<Submitted> addEntry(EntryForm form, ActionKey key);
    // PUT "/cash/entries/<id>" with entryBody and "clientUuid" last.
    QCoro::Task<> updateEntry(QString id, EntryForm form, ActionKey key);
    // POST "/cash/entries/<id>/correct" with entryBody (its reason) and "clientUuid" last.
    QCoro::Task<> correctEntry(QString id, EntryForm form, ActionKey key);
    // DELETE "/cash/entries/<id>" with {"clientUuid"}.
    QCoro::Task<> deleteEntry(QString id, ActionKey key);

    // POST "/cash/categories" (sheetCategoryBody with a book, else
    // categoryBody); the new category's id as text.
    QCoro::Task<QString> createCategory(CategoryDraft category);
    // PUT "/cash/categories/<id>" with its name and kind.
    QCoro::Task<> updateCategory(QString id, CategoryDraft category);
    QCoro::Task<Closing> deleteCategory(QString id);
    // POST "/cash/categories/seed"; the text form of "created".
    QCoro::Task<QString> seedCategories();

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo::cash

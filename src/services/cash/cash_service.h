#pragma once

// Requests of the cash book. A new entry goes to "/cash/entries" under the
// client UUID made when the user confirmed it, else into the outbox as
// "cash_entry" with that same UUID. Edits, corrections and deletions of
// entries need the line and carry their own UUID too, so a retry after a
// lost answer is applied once. Books and categories need the line.
//
//     CashService cash(scope.api(), scope.syncEngine());
//     const QList<CashBook> books = co_await cash.books();
//     if (co_await cash.addEntry(entryBody(form), m_pendingUuid) == Submitted::queued) ...

#include "services/cash/cash_records.h"
#include "services/sync/submitted.h"

#include "data/remote/api_path.h"

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>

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

class CashService
{
public:
    explicit CashService(ApiClient &api, SyncEngine *engine = nullptr) : m_api(api), m_engine(engine) {}

    QCoro::Task<QList<CashBook>> books();
    // GET "/cash/entries" with the query as given (in its order).
    QCoro::Task<QList<CashEntry>> entries(ApiQuery query);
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
    // DELETE "/cash/imports/<batch>": the text form of "removed".
    QCoro::Task<QString> undoImport(QString batch);

    // POST "/cash/books", or PUT "/cash/books/<id>" when `id` is given.
    QCoro::Task<> saveBook(std::optional<QString> id, json::bj::object body);
    // DELETE "/cash/books/<id>".
    QCoro::Task<Closing> closeBook(QString id);

    // Sent, or queued when no answer came. Needs the sync engine.
    QCoro::Task<Submitted> addEntry(json::bj::object body, QString clientUuid);
    // PUT "/cash/entries/<id>" with "clientUuid" last.
    QCoro::Task<> updateEntry(QString id, json::bj::object body, QString clientUuid);
    // POST "/cash/entries/<id>/correct" with "clientUuid" last.
    QCoro::Task<> correctEntry(QString id, json::bj::object body, QString clientUuid);
    // DELETE "/cash/entries/<id>" with {"clientUuid"}.
    QCoro::Task<> deleteEntry(QString id, QString clientUuid);

    // POST "/cash/categories"; the new category's id as text.
    QCoro::Task<QString> createCategory(json::bj::object body);
    QCoro::Task<> updateCategory(QString id, json::bj::object body);
    QCoro::Task<Closing> deleteCategory(QString id);
    // POST "/cash/categories/seed"; the text form of "created".
    QCoro::Task<QString> seedCategories();

private:
    ApiClient &m_api;
    SyncEngine *m_engine;
};

} // namespace tandivo::cash

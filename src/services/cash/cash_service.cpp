#include "services/cash/cash_service.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "services/sync/document_kinds.h"
#include "services/sync/submit_or_queue.h"

#include <stdexcept>

namespace tandivo::cash {

namespace {

namespace bj = boost::json;

bj::value answerOrNull(std::optional<bj::value> answer)
{
    return answer ? std::move(*answer) : bj::value(nullptr);
}

Closing closingOf(const bj::value &answer, std::string_view what)
{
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

QCoro::Task<QList<CashEntry>> CashService::entries(ApiQuery query)
{
    const bj::value answer = answerOrNull(co_await m_api.get(QStringLiteral("/cash/entries"), std::move(query)));
    co_return cashEntriesOf(answer);
}

QCoro::Task<bool> CashService::hasEntriesFrom(QString day)
{
    // Named before the await: g++ 12 mishandles a braced list inside one.
    const ApiQuery query{{QStringLiteral("from"), std::move(day)}, {QStringLiteral("take"), QStringLiteral("1")}};
    const QList<CashEntry> entries = co_await this->entries(query);
    co_return !entries.isEmpty();
}

QCoro::Task<QList<CashCategory>> CashService::categories(std::optional<QString> bookId)
{
    ApiQuery query;
    if (bookId)
        query.append({QStringLiteral("bookId"), *bookId});
    const bj::value answer = answerOrNull(co_await m_api.get(QStringLiteral("/cash/categories"), std::move(query)));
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
        json::asObject(e, "an upload");
        out.push_back(e);
    }
    co_return out;
}

QCoro::Task<QString> CashService::undoImport(QString batch)
{
    const QString path = apiPath(u"/cash/imports/%1", {batch});
    const bj::value answer = answerOrNull(co_await m_api.del(path));
    const bj::object &o = json::asObject(answer, "the undone upload");
    const bj::value *removed = json::member(o, "removed");
    co_return removed ? json::textForm(*removed) : QStringLiteral("0");
}

QCoro::Task<> CashService::saveBook(std::optional<QString> id, json::bj::object body)
{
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

QCoro::Task<Submitted> CashService::addEntry(json::bj::object body, QString clientUuid)
{
    if (!m_engine)
        throw std::logic_error("CashService: new entries need the sync engine");
    const SubmitOutcome outcome =
        co_await submitOrQueue(*m_engine, documents::cashEntry, std::move(body), std::move(clientUuid));
    co_return outcome.how;
}

QCoro::Task<> CashService::updateEntry(QString id, json::bj::object body, QString clientUuid)
{
    body["clientUuid"] = json::toJsonString(clientUuid);
    const QString path = apiPath(u"/cash/entries/%1", {id});
    co_await m_api.put(path, std::move(body));
}

QCoro::Task<> CashService::correctEntry(QString id, json::bj::object body, QString clientUuid)
{
    body["clientUuid"] = json::toJsonString(clientUuid);
    const QString path = apiPath(u"/cash/entries/%1/correct", {id});
    co_await m_api.post(path, std::move(body));
}

QCoro::Task<> CashService::deleteEntry(QString id, QString clientUuid)
{
    bj::object body;
    body["clientUuid"] = json::toJsonString(clientUuid);
    const QString path = apiPath(u"/cash/entries/%1", {id});
    co_await m_api.del(path, std::move(body));
}

QCoro::Task<QString> CashService::createCategory(json::bj::object body)
{
    const bj::value answer = answerOrNull(co_await m_api.post(QStringLiteral("/cash/categories"), std::move(body)));
    const bj::object &o = json::asObject(answer, "the new category");
    const bj::value *id = json::member(o, "id");
    if (!id)
        json::failField("id", "the new category's id");
    co_return json::textForm(*id);
}

QCoro::Task<> CashService::updateCategory(QString id, json::bj::object body)
{
    const QString path = apiPath(u"/cash/categories/%1", {id});
    co_await m_api.put(path, std::move(body));
}

QCoro::Task<Closing> CashService::deleteCategory(QString id)
{
    const QString path = apiPath(u"/cash/categories/%1", {id});
    const bj::value answer = answerOrNull(co_await m_api.del(path));
    co_return closingOf(answer, "the removed category");
}

QCoro::Task<QString> CashService::seedCategories()
{
    const bj::value answer =
        answerOrNull(co_await m_api.post(QStringLiteral("/cash/categories/seed"), bj::object{}));
    const bj::object &o = json::asObject(answer, "the starter categories");
    const bj::value *created = json::member(o, "created");
    co_return created ? json::textForm(*created) : QStringLiteral("0");
}

} // namespace tandivo::cash

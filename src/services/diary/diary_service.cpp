/*
 * Maps diary and contact operations onto requests to the service. Lists are read through the
 * streamed reader, and drafts are turned into JSON bodies before being sent. Both classes hold a
 * pointer to an API client they do not own, so it must outlive them and their running tasks.
 * Nothing is caught here: a failed request reaches whoever awaits the task.
 */
#include "services/diary/diary_service.h"

#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/streamed_list.h"

namespace tandivo {

QCoro::Task<QList<DiaryEntry>> DiaryService::entries()
{
    QCoro::Task<QList<DiaryEntry>> reading =
        readStreamedList<DiaryEntry>(*m_api, QStringLiteral("/diary"), {}, "diary entry");
    co_return co_await std::move(reading);
}

// Draft and id are taken by value, so the coroutine keeps its own copies while suspended.
QCoro::Task<> DiaryService::save(DiaryEntryDraft draft, std::optional<QString> id)
{
    boost::json::object body = diaryEntryBody(draft);
    // Presence alone decides between update and creation; the text of the id is not examined.
    if (id) {
        const QString path = apiPath(u"/diary/%1", QStringList{*id});
        co_await m_api->put(path, std::move(body));
    } else {
        co_await m_api->post(QStringLiteral("/diary"), std::move(body));
    }
}

QCoro::Task<> DiaryService::setDone(QString id, bool done)
{
    const QString path = apiPath(u"/diary/%1", QStringList{id});
    // Carries the single key "done", so no title, notes, date or priority is sent along with a
    // tick.
    boost::json::object body;
    body["done"] = done;
    co_await m_api->put(path, std::move(body));
}

QCoro::Task<> DiaryService::remove(QString id)
{
    const QString path = apiPath(u"/diary/%1", QStringList{id});
    co_await m_api->del(path);
}

QCoro::Task<QList<Contact>> ContactsService::contacts(QString search)
{
    ApiQuery query;
    // A search of only spaces trims to nothing and asks for the list without "q".
    const QString q = search.trimmed();
    if (!q.isEmpty())
        query.append({QStringLiteral("q"), q});
    QCoro::Task<QList<Contact>> reading =
        readStreamedList<Contact>(*m_api, QStringLiteral("/contacts"), std::move(query), "contact");
    co_return co_await std::move(reading);
}

QCoro::Task<> ContactsService::save(ContactDraft draft, std::optional<QString> id)
{
    boost::json::object body = contactBody(draft);
    if (id) {
        const QString path = apiPath(u"/contacts/%1", QStringList{*id});
        co_await m_api->put(path, std::move(body));
    } else {
        co_await m_api->post(QStringLiteral("/contacts"), std::move(body));
    }
}

QCoro::Task<> ContactsService::remove(QString id)
{
    const QString path = apiPath(u"/contacts/%1", QStringList{id});
    co_await m_api->del(path);
}

} // namespace tandivo

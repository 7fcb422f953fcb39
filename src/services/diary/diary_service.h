#pragma once

// The diary and the phone directory on the service. Both lists grow with the
// business: they are read streamed and parsed off the interface thread.
//
//     DiaryService diary(scope.api());
//     QList<DiaryEntry> entries = co_await diary.entries();
//     co_await diary.save(draft, entry.id);      // no id: a new entry
//     ContactsService contacts(scope.api());
//     QList<Contact> found = co_await contacts.contacts(u"  ama "_s);  // q=ama

#include "services/diary/contact.h"
#include "services/diary/diary_entry.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tandivo {

class ApiClient;

class DiaryService
{
public:
    explicit DiaryService(ApiClient &api) : m_api(&api) {}

    // GET "/diary", in the service's order.
    QCoro::Task<QList<DiaryEntry>> entries();
    // POST "/diary" without an id, PUT "/diary/<id>" with one.
    QCoro::Task<> save(DiaryEntryDraft draft, std::optional<QString> id);
    // PUT "/diary/<id>" with {"done"}.
    QCoro::Task<> setDone(QString id, bool done);
    // DELETE "/diary/<id>".
    QCoro::Task<> remove(QString id);

private:
    ApiClient *m_api;
};

class ContactsService
{
public:
    explicit ContactsService(ApiClient &api) : m_api(&api) {}

    // GET "/contacts", with "q" = the trimmed search when it holds anything.
    QCoro::Task<QList<Contact>> contacts(QString search);
    // POST "/contacts" without an id, PUT "/contacts/<id>" with one.
    QCoro::Task<> save(ContactDraft draft, std::optional<QString> id);
    // DELETE "/contacts/<id>".
    QCoro::Task<> remove(QString id);

private:
    ApiClient *m_api;
};

} // namespace tandivo

#pragma once

// The phone directory tab: the search field (Enter searches on the service,
// the clear button empties it and loads again), the contacts in the
// service's order, "Call" through the telephone link, "Edit", "Delete" and
// the add button. A contact without an id offers no edit or delete.

#include "services/diary/diary_service.h"
#include "shared/ui/record_actions_page.h"

#include <QCoro/QCoroTask>

class QLineEdit;

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
template <typename R> class RecordModel;
}

namespace tandivo::diary {

class DirectoryTab : public ui::RecordActionsPage
{
    Q_OBJECT
public:
    explicit DirectoryTab(AppScope &scope, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QCoro::Task<> load();
    QCoro::Task<> edit(std::optional<Contact> contact);

private:
    QCoro::Task<> call(QString phone);
    QCoro::Task<> remove(QString id);

    AppScope &m_scope;
    ContactsService m_service;
    QLineEdit *m_search;
    ui::RecordModel<Contact> *m_model;
};

} // namespace tandivo::diary

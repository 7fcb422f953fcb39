#pragma once

// The diary tab: open entries, then "DONE" and the done ones; ticking moves
// an entry between the groups at once and then tells the service; "Edit",
// "Delete" and the add button. An entry without an id offers no tick, edit
// or delete: it would not name a path.

#include "services/diary/diary_service.h"
#include "shared/ui/record_actions_page.h"

#include <QCoro/QCoroTask>

namespace tandivo {
class AppScope;
}

namespace tandivo::diary {

class DiaryModel;

class DiaryTab : public ui::RecordActionsPage
{
    Q_OBJECT
public:
    explicit DiaryTab(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();
    QCoro::Task<> edit(std::optional<DiaryEntry> entry);

private:
    bool tick(int row, bool done);
    QCoro::Task<> remove(QString id);

    AppScope &m_scope;
    DiaryService m_service;
    DiaryModel *m_model;
};

} // namespace tandivo::diary

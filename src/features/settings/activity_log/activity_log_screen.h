#pragma once

// The activity log: the service's audit trail of sensitive actions (price
// overrides, refunds, till shifts, deletions, changes to users and rights)
// in the order the service sends them, filtered by a kind of action and by
// a search submitted with Enter. The rows show page by page as the answer
// arrives; only the newest load's answer is shown. The kinds of action are
// read after the first load's rows, and again only while the service had
// none.

#include "services/settings/audit_service.h"

#include <QCoro/QCoroTask>

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace tandivo {
class AppScope;
namespace ui {
class RecordListView;
}
} // namespace tandivo

namespace tandivo::settings {

class AuditModel;

class AuditScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AuditScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();
    // True until the newest load's rows and kinds are in (or it failed).
    bool loading() const { return m_loading; }
    const AuditFilter &filter() const { return m_filter; }

private:
    void showPage(int ticket, QList<AuditEntry> rows);
    void showKinds(QList<AuditActionKind> kinds);

    AuditService m_audit;
    AuditFilter m_filter;
    QList<AuditActionKind> m_kinds;
    bool m_loading = false;
    int m_pagesOf = 0; // the load whose rows are shown
    QLineEdit *m_search;
    QComboBox *m_actions;
    ui::RecordListView *m_list;
    AuditModel *m_model;
};

} // namespace tandivo::settings

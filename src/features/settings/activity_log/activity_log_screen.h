#pragma once

// The activity log: the service's audit trail of sensitive actions (price
// overrides, refunds, till shifts, deletions, changes to users and rights)
// in the order the service sends them, filtered by a kind of action and by
// a search submitted with Enter. Only the newest load's answer is shown. The
// kinds of action are read with the first load, and again only while the
// service had none.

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
    const AuditFilter &filter() const { return m_filter; }

private:
    void showKinds(QList<AuditActionKind> kinds);

    AuditService m_audit;
    AuditFilter m_filter;
    QList<AuditActionKind> m_kinds;
    QLineEdit *m_search;
    QComboBox *m_actions;
    ui::RecordListView *m_list;
    AuditModel *m_model;
};

} // namespace tandivo::settings

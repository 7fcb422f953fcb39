#pragma once

// The service's audit trail: its entries, filtered by a kind of action and
// a search, and the kinds of action it holds.
//
//     AuditService audit(scope.api());
//     co_await audit.entries({.action = chosen, .search = typed}, [&](QList<AuditEntry> page) { show(page);
//     }); QList<AuditActionKind> kinds = co_await audit.actions();

#include "services/settings/audit_entry.h"

#include "data/remote/api_path.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tandivo {

class ApiClient;

struct AuditFilter
{
    // None: every action.
    std::optional<QString> action;
    // Trimmed; "" searches nothing.
    QString search;

    // "action" only when one is chosen, "search" only when there is one.
    ApiQuery query() const;
};

class AuditService
{
public:
    explicit AuditService(ApiClient &api) : m_api(&api) {}

    // GET "/audit" with the filter's query; read as it arrives and made into
    // entries off the interface thread (the service decides how many it
    // sends), each page of them told to `onPage` as soon as it is made.
    QCoro::Task<> entries(AuditFilter filter, std::function<void(QList<AuditEntry>)> onPage);
    // GET "/audit/actions".
    QCoro::Task<QList<AuditActionKind>> actions();

private:
    ApiClient *m_api;
};

} // namespace tandivo

#pragma once

// The one way a service sends a confirmed action that moves money or stock
// straight to the service (documents that may wait offline go through
// submitOrQueue instead): written down first, kept when no answer came, sent
// again by the sync loop once no screen holds it (action_store.h).
//
//     const QString uuid = key.uuidFor(expenseKeyText(draft));
//     co_await sendAction(m_engine, actions::expense,
//                         {QStringLiteral("/accounting/expenses"), expenseBody(draft, uuid), .amount =
//                         draft.amount}, key);
//     key.done();

#include "services/sync/action_store.h"
#include "services/sync/sync_engine.h"

namespace tandivo {

// The answer (none for an empty body); the failure as the client gave it.
inline QCoro::Task<std::optional<boost::json::value>> sendAction(SyncEngine &engine, ActionKind kind,
                                                                 ActionRequest request, ActionKey key)
{
    return engine.actions().send(kind, std::move(request), std::move(key));
}

} // namespace tandivo

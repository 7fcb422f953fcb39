#pragma once

// RefundAttemptStore: the `refund_attempts` table, the confirmed refunds not
// yet known to be settled.
//
//     db::RefundAttemptStore attempts(database);
//     co_await attempts.put(db::RefundAttemptsCompanion::insert(uuid, invoiceId, body, clock.now()));
//     ... post it; once the service answered:
//     co_await attempts.remove(uuid);

#include "data/local/app_database.h"
#include "data/local/refund_attempts.h"

#include <optional>

namespace tandivo::db {

class RefundAttemptStore
{
public:
    // The database must outlive the store.
    explicit RefundAttemptStore(AppDatabase &database) : m_db(database) {}

    // Writes the attempt; a row of the same client UUID is replaced (the
    // same refund, sent again).
    QCoro::Task<> put(RefundAttemptsCompanion row);
    // The oldest unsettled attempt against that invoice, if any.
    QCoro::Task<std::optional<RefundAttemptRow>> forInvoice(QString invoiceId);
    // Deletes the row of that client UUID; returns how many (0 or 1).
    QCoro::Task<int> remove(QString clientUuid);

private:
    AppDatabase &m_db;
};

} // namespace tandivo::db

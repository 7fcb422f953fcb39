#pragma once

// KeptActionStore: the `kept_actions` table, the confirmed actions sent
// straight to the service whose answer has not come yet.
//
//     db::KeptActionStore kept(database);
//     co_await kept.put(row);                 // before it leaves
//     ... the service answered:
//     co_await kept.remove(uuid);
//
// Every operation is one statement on the database's worker.

#include "data/local/app_database.h"
#include "data/local/kept_actions.h"

#include <QCoro/QCoroTask>

#include <QList>

#include <optional>

namespace tandivo::db {

// Kept actions by state: those that can still go (of anyone), those of one
// user among them (with the ones whose user is not known), and those set
// aside as damaged.
struct KeptCounts
{
    qint64 waiting = 0;
    qint64 mine = 0;
    qint64 damaged = 0;
    bool operator==(const KeptCounts &) const = default;
};

class KeptActionStore
{
public:
    // The database must outlive the store.
    explicit KeptActionStore(AppDatabase &database) : m_db(database) {}

    // Writes the action; a row of the same client UUID (the same action sent
    // again) takes the columns given and keeps its creation time.
    QCoro::Task<> put(KeptActionsCompanion row);
    // Deletes the row of that client UUID; returns how many (0 or 1).
    QCoro::Task<int> remove(QString clientUuid);
    // Every row, oldest first (rows of one second in the order written).
    QCoro::Task<QList<KeptAction>> all();
    // The rows not set aside that act on `subject`, oldest first.
    QCoro::Task<QList<KeptAction>> forSubject(QString subject);
    // Sets the row aside as damaged, with why; it is no longer sent.
    QCoro::Task<> setDamaged(QString clientUuid, QString why);
    // The counts, `userId`'s (and the unknown user's) as `mine`.
    QCoro::Task<KeptCounts> counts(QString userId);

private:
    AppDatabase &m_db;
};

} // namespace tandivo::db

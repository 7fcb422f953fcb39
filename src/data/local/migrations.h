#pragma once

// The one list of schema steps, kept in SQLite's `user_version`. Each step
// brings the file from the version before it to its own; steps are added in
// version order, so adding version 8 is one more add() at the end:
//
//     MigrationRegistry steps = baseMigrations();              // versions 1 to 7
//     steps.add(8, QStringLiteral("stock counts"), [](QSqlDatabase &db) {
//         execSql(db, StockCounts::createStatement());
//     });
//     AppDatabase database(openConnection(), std::move(steps));
//
// A new file (version 0) runs every step, so a step creates its tables in
// their current form and a later step that adds columns adds only those still
// missing.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QSqlDatabase;

namespace tandivo::db {

struct TableInfo;

class MigrationRegistry
{
public:
    using Step = std::function<void(QSqlDatabase &)>;

    // Adds the step to `version`; anything but the next version throws
    // std::logic_error, so the steps never run out of order.
    MigrationRegistry &add(int version, QString what, Step step);

    // The version a file has once every step ran (0 without steps).
    int latestVersion() const { return int(m_steps.size()); }
    // What each step does, in version order.
    QStringList descriptions() const;

    // Runs, in one transaction, every step above the stored version in order
    // and stores the latest version; a failed step leaves the file as it was.
    // A file of a newer version runs no step and is stored as the latest.
    void migrate(QSqlDatabase &db) const;

private:
    struct Entry
    {
        QString what;
        Step step;
    };
    QList<Entry> m_steps; // version n at n - 1
};

// The steps of this layer's tables: 1 the reference tables and the outbox,
// 2 held orders, 3 the outbox's attempts and last error, 4 the response cache,
// 5 the billed table orders, 6 the refund attempts, 7 the kept actions (which
// take over the refund attempts).
MigrationRegistry baseMigrations();

// Step helpers: the tables in their current form (when missing), and the
// named columns of a table that it does not have yet.
void createTables(QSqlDatabase &db, const QList<const TableInfo *> &tables);
void addMissingColumns(QSqlDatabase &db, const TableInfo &table, const QStringList &columns);

// Refunds kept by an older version become kept actions like any other; their
// user is not known, so whoever signs in sends them.
void foldRefundAttempts(QSqlDatabase &db);

} // namespace tandivo::db

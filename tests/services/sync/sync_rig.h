#pragma once

// One till's sync parts over a temporary home, against an in-process
// stand-in service with an idempotent "/sync/push" store.

#include "data/local/app_database.h"
#include "data/remote/api_client.h"
#include "platform/preferences.h"
#include "services/sync/sync_engine.h"

#include "outbox_sale.h"
#include "standin_server.h"
#include "sync_push_store.h"
#include "task_wait.h"
#include "test_home.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <chrono>

namespace tandivo::test {

struct SyncRig
{
    SyncRig()
    {
        store.install(server);
        client.setTimeout(std::chrono::seconds(5));
    }

    TestHome home;
    PushStore store; // outlives the server's last request
    StandinServer server;
    db::AppDatabase database{db::openConnection()};
    platform::SettingsPreferences preferences{home.preferencesFile()};
    ApiClient client{server.baseUrl()};
    SyncEngine engine{client, database, preferences};
};

// The test sales first..first+n-1, enqueued in that order; their UUIDs.
inline QStringList enqueueSales(SyncEngine &engine, int n, int first = 0)
{
    QStringList uuids;
    for (int i = first; i < first + n; ++i)
        uuids << wait(engine.enqueue(documents::salesOrder, sale(i), saleUuid(i)));
    return uuids;
}

// Every outbox row, oldest first (then by UUID).
inline QList<db::OutboxItem> outboxRows(db::AppDatabase &database)
{
    return wait(database.withConnection<QList<db::OutboxItem>>([](QSqlDatabase &c) {
        QSqlQuery q(c);
        q.exec(QStringLiteral("SELECT * FROM \"outbox_items\" ORDER BY \"created_at\", \"client_uuid\""));
        QList<db::OutboxItem> rows;
        while (q.next())
            rows.append(db::OutboxItems::map(q.record()));
        return rows;
    }));
}

inline db::OutboxItem outboxRow(db::AppDatabase &database, const QString &uuid)
{
    for (const db::OutboxItem &row : outboxRows(database))
        if (row.clientUuid == uuid)
            return row;
    return {};
}

// Edits stored columns directly, as an old row or an earlier run left them.
inline bool editOutboxRow(db::AppDatabase &database, const QString &uuid, const QString &assignments,
                          const QVariantList &values = {})
{
    return wait(database.withConnection<bool>([=](QSqlDatabase &c) {
        QSqlQuery q(c);
        q.prepare(QStringLiteral("UPDATE \"outbox_items\" SET ") + assignments +
                  QStringLiteral(" WHERE \"client_uuid\" = ?"));
        int i = 0;
        for (const QVariant &v : values)
            q.bindValue(i++, v);
        q.bindValue(i, uuid);
        return q.exec();
    }));
}

inline QStringList uuidsOf(const std::vector<std::string> &batch)
{
    QStringList out;
    for (const std::string &u : batch)
        out << QString::fromStdString(u);
    return out;
}

} // namespace tandivo::test

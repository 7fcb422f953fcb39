// A till process for the kill test: opens the database in $TANDIVO_HOME,
// enqueues the sales numbered 0..count-1 under fixed client UUIDs (those
// already in the outbox are left as they are, so a restarted worker
// continues), uploads every 25 sales, and finally uploads until nothing is
// pending. Exit code 0 when nothing is pending at the end.
//
//     outbox_worker <base-url> <count>
#include "data/local/app_database.h"
#include "data/remote/api_client.h"
#include "data/remote/offline_exception.h"
#include "platform/preferences.h"
#include "services/sync/sync_engine.h"

#include "outbox_sale.h"
#include "task_wait.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlQuery>

#include <cstdio>

using namespace tandivo;

namespace {

QSet<QString> storedUuids(db::AppDatabase &database)
{
    return test::wait(database.withConnection<QSet<QString>>([](QSqlDatabase &c) {
        QSqlQuery q(c);
        q.exec(QStringLiteral("SELECT \"client_uuid\" FROM \"outbox_items\""));
        QSet<QString> out;
        while (q.next())
            out.insert(q.value(0).toString());
        return out;
    }));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: outbox_worker <base-url> <count>\n");
        return 64;
    }
    const QString baseUrl = QString::fromLocal8Bit(argv[1]);
    const int count = QByteArray(argv[2]).toInt();

    db::AppDatabase database(db::openConnection());
    platform::SettingsPreferences preferences;
    ApiClient client(baseUrl);
    // A loaded machine may answer slowly: an upload that gets no answer is
    // tried again, as the sync loop would, and never ends the till.
    client.setTimeout(std::chrono::seconds(60));
    SyncEngine engine(client, database, preferences);
    const auto upload = [&engine] {
        try {
            test::wait(engine.pushPending(), std::chrono::minutes(5));
        } catch (const OfflineException &) {
        }
    };
    try {
        const QSet<QString> stored = storedUuids(database);
        for (int i = 0; i < count; ++i) {
            const QString uuid = test::saleUuid(i);
            if (!stored.contains(uuid))
                test::wait(engine.enqueue(documents::salesOrder, test::sale(i), uuid));
            if (i % 25 == 24)
                upload();
        }
        for (int round = 0; round < 10 && test::wait(engine.pendingCount()) > 0; ++round)
            upload();
        return test::wait(engine.pendingCount()) == 0 ? 0 : 3;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "outbox_worker: %s\n", e.what());
        return 2;
    }
}

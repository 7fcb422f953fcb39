// The local database on real SQLite files: creation, upgrades of old files,
// restart, every statement, the row checks, and injected faults.
#include "data/local/app_database.h"
#include "data/local/billed_order_store.h"
#include "data/local/cached_response_store.h"
#include "data/local/db_error.h"
#include "data/local/held_order_store.h"
#include "data/local/kept_action_store.h"
#include "data/local/outbox_store.h"
#include "data/local/reference_store.h"
#include "data/local/refund_attempts.h"
#include "data/local/schema.h"
#include "data/local/sql_exec.h"

#include "damaged_database.h"
#include "refused_writes.h"
#include "task_wait.h"
#include "test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tandivo;
using namespace tandivo::db;
using tandivo::test::failureOf;
using tandivo::test::wait;

namespace {

// The stores of one database, as the application makes them.
struct Stores
{
    // Holds references to one AppDatabase handed to six stores, so the tests declare the database
    // first and its Stores after it; C++ then destroys the stores before the database they work
    // on.
    explicit Stores(AppDatabase &db)
        : outbox(db), held(db), reference(db), responses(db), billed(db), kept(db)
    {}
    OutboxStore outbox;
    HeldOrderStore held;
    ReferenceStore reference;
    CachedResponseStore responses;
    BilledOrderStore billed;
    KeptActionStore kept;
};

// A file written by an older (or newer) build, with its own SQL.
void writeFixture(const QString &path, const QStringList &statements)
{
    // The connection name is fixed, and refundAttemptsBecomeKeptActions calls this twice, so the
    // name has to be freed at the end. QSqlDatabase::removeDatabase expects that no handle or
    // query on the connection is alive any more, which is why db and q live in an inner block that
    // closes before it.
    const QString name = QStringLiteral("fixture-writer");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A failed fixture aborts the whole run. QVERIFY would merely return from this helper, and
        // the calling test would go on with a half-written file.
        if (!db.open())
            qFatal("cannot open fixture");
        QSqlQuery q(db);
        for (const QString &s : statements)
            if (!q.exec(s))
                qFatal("fixture statement failed: %s", qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(name);
}

// The id/json shape shared by the three cached tables; arg() puts the table name in place of %1.
const QString idJsonV1 = QStringLiteral("CREATE TABLE \"%1\" (\"id\" TEXT NOT NULL, \"json\" TEXT NOT NULL, "
                                        "PRIMARY KEY (\"id\"));");
// The first shape of the outbox, without attempts and last_error. version3() adds those two by
// ALTER TABLE, and a version 1 file has to get them from the migration.
const QString outboxV1 = QStringLiteral(
    "CREATE TABLE \"outbox_items\" (\"client_uuid\" TEXT NOT NULL, \"entity\" TEXT NOT NULL, "
    "\"payload_json\" TEXT NOT NULL, \"created_at\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', "
    "CURRENT_TIMESTAMP) AS INTEGER)), \"synced\" INTEGER NOT NULL DEFAULT 0 CHECK (\"synced\" IN (0, 1)), "
    "PRIMARY KEY (\"client_uuid\"));");
const QString heldV2 =
    QStringLiteral("CREATE TABLE \"held_orders\" (\"ref\" TEXT NOT NULL, \"payload_json\" TEXT "
                   "NOT NULL, \"at\" INTEGER NOT NULL, PRIMARY KEY (\"ref\"));");

QStringList version1()
{
    return {idJsonV1.arg(QStringLiteral("cached_products")),
            idJsonV1.arg(QStringLiteral("cached_customers")),
            idJsonV1.arg(QStringLiteral("cached_stock")),
            outboxV1,
            QStringLiteral("INSERT INTO outbox_items (client_uuid, entity, payload_json, created_at, synced) "
                           "VALUES ('u1', 'sales_order', '{\"n\":1}', 1700000000, 0), "
                           "('u2', 'payment', '{\"n\":2}', 1700000100, 0), "
                           "('u3', 'payment', '{\"n\":3}', 1700000050, 1);"),
            QStringLiteral("INSERT INTO cached_products VALUES ('p1', '{\"id\":\"p1\"}');"),
            QStringLiteral("PRAGMA user_version = 1;")};
}

QStringList version3()
{
    QStringList s = version1();
    // Takes off "user_version = 1" so that the file ends up stamped once, with 3, after the later
    // changes.
    s.removeLast();
    // SQLite accepts a new NOT NULL column on a table with rows only with a non-null default. The
    // existing rows get attempts 0, and then u2 alone is set to 2 with an error, which gives the
    // upgrade test values that the migration must not reset.
    s << heldV2
      << QStringLiteral("ALTER TABLE outbox_items ADD COLUMN \"attempts\" INTEGER NOT NULL DEFAULT 0;")
      << QStringLiteral("ALTER TABLE outbox_items ADD COLUMN \"last_error\" TEXT NULL;")
      << QStringLiteral(
             "UPDATE outbox_items SET attempts = 2, last_error = 'refused' WHERE client_uuid = 'u2';")
      << QStringLiteral("INSERT INTO held_orders VALUES ('H-1', '{}', 1700000000);")
      << QStringLiteral("PRAGMA user_version = 3;");
    return s;
}

// Today's tables plus one that this build does not know, stamped 8, which is one above the latest
// step in baseMigrations().
QStringList version8()
{
    QStringList s;
    for (const TableInfo *t : allTables())
        s << t->createStatement();
    s << QStringLiteral("CREATE TABLE \"from_the_future\" (\"x\" TEXT);")
      << QStringLiteral("INSERT INTO outbox_items (client_uuid, entity, payload_json, created_at) "
                        "VALUES ('u1', 'sales_order', '{\"n\":1}', 1700000000);")
      << QStringLiteral("PRAGMA user_version = 8;");
    return s;
}

// Gives one "name: sql" line per table, sorted by name so that two readings can be compared as
// whole lists. The sql is the text SQLite stores, which has neither IF NOT EXISTS nor the closing
// semicolon, so expected strings are written without them.
QStringList readSchema(QSqlDatabase &c)
{
    QSqlQuery q(c);
    q.exec(
        QStringLiteral("SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Goes through the application's own database, so if this is the first statement it opens the file
// and runs the migration before the schema is read. rawSchemaOf() is the one to use for the state
// before that.
QCoro::Task<QStringList> schemaOf(AppDatabase &db)
{
    return db.withConnection<QStringList>(readSchema);
}

// The schema as written, through a bare connection that runs no migration.
QCoro::Task<QStringList> rawSchemaOf(QString path)
{
    // The connection is a local of this coroutine, so the result must be awaited here. Returning
    // the task of run() directly would destroy the connection before the read had finished.
    DatabaseConnection raw([path] { return path; });
    co_return co_await raw.run<QStringList>(readSchema);
}

// Cuts each line of readSchema() at its first ": ", so "held_orders: CREATE TABLE ..." gives
// "held_orders". The order of the input is kept.
QStringList tableNames(const QStringList &schema)
{
    QStringList names;
    for (const QString &s : schema)
        names << s.section(QStringLiteral(": "), 0, 0);
    return names;
}

// The version number as it stands in the file, which can differ from AppDatabase::schemaVersion()
// until the migration has run.
QCoro::Task<int> userVersion(AppDatabase &db)
{
    return db.withConnection<int>([](QSqlDatabase &c) { return storedSchemaVersion(c); });
}

// Runs SQL past the stores and their row checks. A refused statement comes back as false instead
// of an exception, so a test can expect the refusal as a plain value. The text is captured by copy
// because the task can outlive the caller's string.
QCoro::Task<bool> execRaw(AppDatabase &db, QString sql)
{
    return db.withConnection<bool>([sql](QSqlDatabase &c) { return QSqlQuery(c).exec(sql); });
}

// Keeps the order of the rows, so comparing the result with a list checks the sorting of the query
// along with its filter.
QStringList uuids(const QList<OutboxItem> &rows)
{
    QStringList out;
    for (const OutboxItem &r : rows)
        out << r.clientUuid;
    return out;
}

// A file that cannot be opened gives an empty array. The tests compare against contents that are
// not empty, so a missing file shows up as a difference.
QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The permission bits of a file or folder, as `ls -l` shows them (0600 ...).
int modeOf(const QString &path)
{
    // The mask drops the file type bits that st_mode also carries. A failed stat gives -1, which
    // equals no set of permission bits, so a missing file cannot pass a mode check.
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Text without a zone is read as local time. Milliseconds are kept here, so that a test can pass
// in .900 and show that the stored value has lost it.
QDateTime at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data slot once per row of
// that table. Where a test uses files it makes its TestHome first, and openConnection() then works
// on home.databaseFile(). The stores return tasks; wait() runs one to its end and hands over its
// result or lets its exception out.
class TestAppDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newFileInDocumentsFolderHasAllTables()
    {
        test::TestHome home;
        AppDatabase db(openConnection());
        Stores s(db);
        QVERIFY(!QFile::exists(home.databaseFile())); // nothing opens before the first statement
        QCOMPARE(wait(s.outbox.countPending()), 0);
        QVERIFY(QFile::exists(home.databaseFile()));
        QCOMPARE(wait(userVersion(db)), 7);
        // The names are expected in sorted order because readSchema() sorts them. A new table must
        // be added here and in the list of anEighthStepIsOneMoreAdd.
        const QStringList schema = wait(schemaOf(db));
        QCOMPARE(tableNames(schema), (QStringList{"billed_orders", "cached_customers", "cached_products",
                                                  "cached_responses", "cached_stock", "held_orders",
                                                  "kept_actions", "outbox_items", "refund_attempts"}));
        // Pins the exact stored text of the outbox table, so any change to a column, default or
        // CHECK in the table definition fails here. A file that got its last two columns by ALTER
        // TABLE stores a different text, with those columns after the PRIMARY KEY clause, so this
        // comparison suits new files only.
        QVERIFY(schema.contains(QStringLiteral(
            "outbox_items: CREATE TABLE \"outbox_items\" (\"client_uuid\" TEXT NOT NULL, \"entity\" TEXT NOT "
            "NULL, "
            "\"payload_json\" TEXT NOT NULL, \"created_at\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', "
            "CURRENT_TIMESTAMP) AS INTEGER)), \"synced\" INTEGER NOT NULL DEFAULT 0 CHECK (\"synced\" IN (0, "
            "1)), "
            "\"attempts\" INTEGER NOT NULL DEFAULT 0, \"last_error\" TEXT NULL, PRIMARY KEY "
            "(\"client_uuid\"))")));
    }

    // The expected values for u2 tell the two cases apart: version 1 has no attempts or
    // last_error, so the upgrade supplies 0 and no error, while version 3 already holds 2 and
    // "refused", which must come through unchanged. The one held order likewise exists only in the
    // version 3 file.
    void upgradesOldFiles_data()
    {
        QTest::addColumn<QStringList>("fixture");
        QTest::addColumn<QStringList>("pending");
        QTest::addColumn<qint64>("attemptsOfU2");
        QTest::addColumn<QString>("lastErrorOfU2");
        QTest::addColumn<int>("heldOrders");
        QTest::newRow("version 1") << version1() << QStringList{"u1", "u2"} << qint64(0) << QString() << 0;
        QTest::newRow("version 3") << version3() << QStringList{"u1", "u2"} << qint64(2)
                                   << QStringLiteral("refused") << 1;
    }
    void upgradesOldFiles()
    {
        QFETCH(QStringList, fixture);
        QFETCH(QStringList, pending);
        QFETCH(qint64, attemptsOfU2);
        QFETCH(QString, lastErrorOfU2);
        QFETCH(int, heldOrders);
        test::TestHome home;
        const QString path = home.file(QStringLiteral("old.sqlite"));
        writeFixture(path, fixture);

        AppDatabase db(openConnectionAt(path));
        Stores s(db);
        // The first statement on the database, so the whole upgrade happens inside this call. The
        // rows come back by creation time, u1 (1700000000) before u2 (1700000100), and u3 is left
        // out as synced.
        const QList<OutboxItem> rows = wait(s.outbox.pending());
        QCOMPARE(uuids(rows), pending);
        QCOMPARE(rows[0].payloadJson, QStringLiteral("{\"n\":1}"));
        QCOMPARE(rows[0].createdAt, QDateTime::fromSecsSinceEpoch(1700000000));
        QCOMPARE(rows[0].attempts, qint64(0));
        QVERIFY(!rows[0].lastError);
        QCOMPARE(rows[1].attempts, attemptsOfU2);
        // A row without an error has an empty optional, which value_or turns into an empty string
        // so that both data rows can share this line.
        QCOMPARE(rows[1].lastError.value_or(QString()), lastErrorOfU2);
        QCOMPARE(wait(userVersion(db)), 7);
        // Both files must end with the same nine tables: version 1 starts with four and gains
        // five, version 3 starts with five and gains four.
        QCOMPARE(tableNames(wait(schemaOf(db))).size(), 9);
        QCOMPARE(wait(s.held.byTime()).size(), heldOrders);
        QCOMPARE(wait(s.reference.products()).size(), 1);
        // The upgraded tables work: a new row gets the new columns' defaults.
        wait(s.outbox.insert(OutboxItemsCompanion::insert("u9", "payment", "{}")));
        // Three are u1, u2 and the new u9. The synced u3 is not counted, and u9 counts because its
        // synced column fell to the default 0.
        QCOMPARE(wait(s.outbox.countPending()), 3);
        wait(s.responses.upsert(CachedResponsesCompanion::insert("/x", "{}", QDateTime::currentDateTime())));
        QVERIFY(wait(s.responses.byKey("/x")).has_value());
        wait(s.billed.add(BilledOrdersCompanion::insert("wo-1", QDateTime::currentDateTime())));
        QCOMPARE(wait(s.billed.ids()), QStringList{"wo-1"});
    }

    // Opens a file stamped 8 with a build whose steps end at 7. The existing rows must be readable
    // and the schema must come out identical, with the unknown table still in it.
    void newerFileIsLeftAloneButReadsLatest()
    {
        test::TestHome home;
        const QString path = home.file(QStringLiteral("newer.sqlite"));
        writeFixture(path, version8());
        // Read through the bare connection, before AppDatabase has touched the file; otherwise the
        // later comparison would compare the migrated state with itself.
        const QStringList before = wait(rawSchemaOf(path));
        QVERIFY(before.contains(
            QStringLiteral("from_the_future: CREATE TABLE \"from_the_future\" (\"x\" TEXT)")));
        AppDatabase db(openConnectionAt(path));
        Stores s(db);
        QCOMPARE(uuids(wait(s.outbox.pending())), QStringList{"u1"});
        QCOMPARE(wait(schemaOf(db)), before);
        // The tables stay but the number goes from 8 down to 7. A newer build that opens the file
        // later finds 7 and runs its step 8 a second time, so a migration step has to bear running
        // over its own results.
        QCOMPARE(wait(userVersion(db)), 7);
    }

    // The inner block closes the first database before the second one opens the same file, which
    // is how these tests imitate a restart.
    void secondDatabaseOnSameFileSeesRows()
    {
        test::TestHome home;
        // The bounds are taken in whole seconds because created_at has no finer part. With a
        // millisecond clock, a row written at 10.700 would be stored as 10 and seem older than a
        // start noted at 10.500.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        {
            AppDatabase db(openConnection());
            Stores s(db);
            wait(s.outbox.insert(OutboxItemsCompanion::insert("u1", "sales_order", "{\"a\":1}")));
            wait(s.held.upsert(HeldOrdersCompanion::insert("H-1", "{}", at("2024-05-01T12:00:00.900"))));
        }
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        AppDatabase db(openConnection());
        Stores s(db);
        const QList<OutboxItem> rows = wait(s.outbox.pending());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].entity, QStringLiteral("sales_order"));
        QVERIFY(!rows[0].synced);
        // created_at is filled by SQLite, in whole seconds.
        QCOMPARE(rows[0].createdAt.time().msec(), 0);
        QVERIFY(rows[0].createdAt.toSecsSinceEpoch() >= before &&
                rows[0].createdAt.toSecsSinceEpoch() <= after);
        const QList<HeldOrder> held = wait(s.held.byTime());
        QCOMPARE(held.size(), 1);
        // The fraction is cut off, not rounded: 12:00:00.900 comes back as 12:00:00 and not as
        // 12:00:01.
        QCOMPARE(held[0].at, at("2024-05-01T12:00:00"));
    }

    // The rows go in out of time order, so that insertion order, key order and time order can be
    // told apart at the start.
    void heldOrders()
    {
        test::TestHome home;
        AppDatabase db(openConnection());
        Stores s(db);
        wait(s.held.upsert(HeldOrdersCompanion::insert("H-2", "{\"n\":2}", at("2024-05-01T12:05:00"))));
        wait(s.held.upsert(HeldOrdersCompanion::insert("H-1", "{\"n\":1}", at("2024-05-01T12:00:00.900"))));
        wait(s.held.upsert(HeldOrdersCompanion::insert("H-3", "{\"n\":3}", at("2024-05-01T12:01:00"))));
        // Saving a ref again replaces its row.
        wait(s.held.upsert(HeldOrdersCompanion::insert("H-3", "{\"n\":33}", at("2024-05-01T12:10:00"))));
        // H-3 was saved for 12:01 and again for 12:10. With its first time it would stand between
        // H-1 (12:00) and H-2 (12:05); as its time was replaced along with its payload, it comes
        // last.
        QList<HeldOrder> rows = wait(s.held.byTime());
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (HeldOrder{"H-1", "{\"n\":1}", at("2024-05-01T12:00:00")}));
        QCOMPARE(rows[1].ref, QStringLiteral("H-2"));
        QCOMPARE(rows[2], (HeldOrder{"H-3", "{\"n\":33}", at("2024-05-01T12:10:00")}));
        // Empty text is a value, not NULL, even when the QString is null.
        wait(s.held.upsert(HeldOrdersCompanion::insert("H-0", QString(), at("2024-05-01T11:00:00"))));
        // payload_json is NOT NULL, so a null QString bound as SQL NULL would have made the upsert
        // above fail. The row also comes first, since 11:00 is earlier than the other three.
        QCOMPARE(wait(s.held.byTime())[0], (HeldOrder{"H-0", "", at("2024-05-01T11:00:00")}));
        // remove() gives the number of rows deleted, so a ref that is already gone yields 0 and is
        // no error. Of the four refs two are removed, which leaves two.
        QCOMPARE(wait(s.held.remove("H-0")), 1);
        QCOMPARE(wait(s.held.remove("H-2")), 1);
        QCOMPARE(wait(s.held.remove("H-2")), 0);
        QCOMPARE(wait(s.held.byTime()).size(), 2);
    }

    // Noted ids come back earliest first after a restart; noting one again
    // keeps its first time; a delete names one id.
    void billedOrders()
    {
        test::TestHome home;
        {
            AppDatabase db(openConnection());
            Stores s(db);
            wait(s.billed.add(BilledOrdersCompanion::insert("wo-2", at("2024-05-01T12:05:00"))));
            wait(s.billed.add(BilledOrdersCompanion::insert("a/b?c", at("2024-05-01T12:00:00"))));
            wait(s.billed.add(BilledOrdersCompanion::insert("wo-3", at("2024-05-01T12:01:00"))));
            // The second note of wo-2 carries an earlier time, 11:00. If it replaced the first,
            // wo-2 would move to the front of the list; it has to stay last with 12:05.
            wait(s.billed.add(BilledOrdersCompanion::insert("wo-2", at("2024-05-01T11:00:00"))));
        }
        AppDatabase db(openConnection());
        Stores s(db);
        // The id "a/b?c" must come back exactly as given, although its characters would have a
        // meaning in a URL path.
        QCOMPARE(wait(s.billed.ids()), (QStringList{"a/b?c", "wo-3", "wo-2"}));
        QCOMPARE(wait(s.billed.remove("wo-3")), 1);
        QCOMPARE(wait(s.billed.remove("wo-3")), 0);
        QCOMPARE(wait(s.billed.ids()), (QStringList{"a/b?c", "wo-2"}));
    }

    // A kept action outlives a restart; a record finds its own, oldest first;
    // sending it again replaces what it sends and keeps when it was written;
    // the counts tell the user's (and the unknown user's) from another's and
    // from those set aside; a delete names one.
    void keptActions()
    {
        test::TestHome home;
        // Builds a row whose creation time may be left out. With std::nullopt the createdAt field
        // stays absent, which is not the same as NULL: put() can then tell that no new time was
        // given and keep the one already stored.
        const auto row = [](const char *uuid, const char *subject, const char *user, const char *body,
                            std::optional<QDateTime> when) {
            KeptActionsCompanion c;
            c.clientUuid = QString::fromLatin1(uuid);
            c.kind = QStringLiteral("expense");
            c.method = QStringLiteral("POST");
            c.path = QStringLiteral("/accounting/expenses");
            c.body = QString::fromLatin1(body);
            c.subject = QString::fromLatin1(subject);
            c.userId = QString::fromLatin1(user);
            if (when)
                c.createdAt = *when;
            return c;
        };
        {
            AppDatabase db(openConnection());
            Stores s(db);
            wait(s.kept.put(row("r2", "inv-1", "u1", "{\"n\":2}", at("2024-05-01T12:05:00"))));
            wait(s.kept.put(row("r1", "inv-1", "u1", "{\"n\":1}", at("2024-05-01T12:00:00"))));
            wait(s.kept.put(row("r3", "inv-2", "u2", "{}", at("2024-05-01T11:00:00"))));
            wait(s.kept.put(row("r4", "", "", "{}", at("2024-05-01T13:00:00"))));
            // Sends r1 again with a new body and no time. The checks below expect the body {"n":9}
            // together with the first time, 12:00.
            wait(s.kept.put(row("r1", "inv-1", "u1", "{\"n\":9}", std::nullopt)));
        }
        AppDatabase db(openConnection());
        Stores s(db);
        const QList<KeptAction> mine = wait(s.kept.forSubject(QStringLiteral("inv-1")));
        QCOMPARE(mine.size(), 2);
        QCOMPARE(mine[0].clientUuid, QStringLiteral("r1"));
        QCOMPARE(mine[0].body, QStringLiteral("{\"n\":9}"));
        QCOMPARE(mine[0].createdAt, at("2024-05-01T12:00:00"));
        QCOMPARE(mine[1].clientUuid, QStringLiteral("r2"));
        // The counts read as follows: 4 rows in all, 3 that concern u1 (r1, r2, and r4, whose user
        // is empty), and 0 set aside. r3 belongs to u2 and is in the first number only.
        QCOMPARE(wait(s.kept.counts(QStringLiteral("u1"))), (KeptCounts{4, 3, 0}));
        wait(s.kept.setDamaged(QStringLiteral("r2"), QStringLiteral("unreadable")));
        QCOMPARE(wait(s.kept.forSubject(QStringLiteral("inv-1"))).size(), 1);
        // Setting r2 aside takes it out of the first two numbers and puts it in the third: r1, r3
        // and r4 make 3, r1 and r4 make 2, and r2 is the 1.
        QCOMPARE(wait(s.kept.counts(QStringLiteral("u1"))), (KeptCounts{3, 2, 1}));
        QCOMPARE(wait(s.kept.remove(QStringLiteral("r1"))), 1);
        QCOMPARE(wait(s.kept.remove(QStringLiteral("r1"))), 0);
        // Unlike forSubject() and the first two counts, all() still returns the row set aside,
        // together with its reason. The order is by creation time: r3 at 11:00, r2 at 12:05, r4 at
        // 13:00, with r1 deleted just before.
        QStringList order;
        for (const KeptAction &a : wait(s.kept.all()))
            order << a.clientUuid + QLatin1Char(':') + a.damaged.value_or(QString());
        QCOMPARE(order, (QStringList{"r3:", "r2:unreadable", "r4:"}));
    }

    // A refund kept by an older version becomes a kept refund (its user not
    // known); after a roll-back the step runs again and takes what the older
    // version kept meanwhile.
    void refundAttemptsBecomeKeptActions()
    {
        test::TestHome home;
        const QString path = home.file(QStringLiteral("six.sqlite"));
        // A version 6 file is today's set of tables without kept_actions. This holds only as long
        // as the other tables keep the shape they had at version 6; a later change to one of them
        // needs SQL of its own here.
        QStringList six;
        for (const TableInfo *t : allTables())
            if (t->name != KeptActions::info().name)
                six << t->createStatement();
        six << QStringLiteral("INSERT INTO refund_attempts VALUES ('r1', 'inv-1', '{\"clientUuid\":\"r1\"}', "
                              "1700000000);")
            << QStringLiteral("PRAGMA user_version = 6;");
        writeFixture(path, six);
        // Each call opens the file, lets the migration run, reads every kept action and closes the
        // file again, so two calls stand for two starts of the application. Closing matters,
        // because writeFixture() changes the file between them.
        const auto kept = [&path] {
            AppDatabase db(openConnectionAt(path));
            QStringList out;
            for (const KeptAction &a : wait(KeptActionStore(db).all()))
                out << QStringList{a.clientUuid, a.kind,
                                   a.method,     a.path,
                                   a.subject,    a.userId,
                                   a.body,       QString::number(a.createdAt.toSecsSinceEpoch())}
                           .join(QLatin1Char(' '));
            return out;
        };
        // The two spaces after inv-1 are the empty user id between its separators. The kind,
        // method and path are not in the old row; the migration step fills them in.
        const QString first =
            QStringLiteral("r1 refund POST /sales-orders inv-1  {\"clientUuid\":\"r1\"} 1700000000");
        QCOMPARE(kept(), QStringList{first});
        // Puts the file into the state an older version leaves: a new refund in the old table and
        // the number back at 6. The step then meets r1 for the second time, and r1 must still
        // appear once in the result, with r2 added.
        writeFixture(path,
                     {QStringLiteral("INSERT INTO refund_attempts VALUES ('r2', 'inv-2', '{}', 1700000100);"),
                      QStringLiteral("PRAGMA user_version = 6;")});
        QCOMPARE(kept(),
                 (QStringList{first, QStringLiteral("r2 refund POST /sales-orders inv-2  {} 1700000100")}));
    }

    void outboxStatements()
    {
        test::TestHome home;
        AppDatabase db(openConnection());
        Stores s(db);
        for (const char *u : {"a", "b", "c", "d"})
            wait(s.outbox.insert(OutboxItemsCompanion::insert(u, "payment", "{}")));
        // Creation times set apart (rows of one second share created_at).
        QVERIFY(wait(execRaw(db, QStringLiteral("UPDATE outbox_items SET created_at = CASE client_uuid "
                                                "WHEN 'a' THEN 300 WHEN 'b' THEN 100 WHEN 'c' THEN 200 "
                                                "ELSE 400 END"))));
        // The times are b 100, c 200, a 300 and d 400, so this order cannot come from the keys or
        // from the order of insertion.
        QCOMPARE(uuids(wait(s.outbox.pending())), (QStringList{"b", "c", "a", "d"}));

        // The update calls return the number of rows changed; an unknown id gives 0 and does not
        // throw.
        QCOMPARE(wait(s.outbox.markSynced("b")), 1);
        QCOMPARE(wait(s.outbox.markSynced("nope")), 0);
        // Marks both sides of the limit: c with 4 failed attempts is still pending, while d with 5
        // is parked and drops out. Together with b, now synced, that leaves c (200) and a (300).
        QCOMPARE(wait(s.outbox.setAttempts("c", 4, QStringLiteral("refused"))), 1);
        QCOMPARE(wait(s.outbox.setAttempts("d", 5, QStringLiteral("refused five times"))), 1);
        const QList<OutboxItem> pending = wait(s.outbox.pending());
        QCOMPARE(uuids(pending), (QStringList{"c", "a"}));
        QCOMPARE(pending[0].lastError, std::optional<QString>(QStringLiteral("refused")));
        QCOMPARE(wait(s.outbox.countPending()), 2);
        // An absent error text must clear the stored one, not leave "refused" in place. c is still
        // the first pending row, which the next line relies on.
        QCOMPARE(wait(s.outbox.setAttempts("c", 4, std::nullopt)), 1);
        QVERIFY(!wait(s.outbox.pending())[0].lastError);

        // Only synced rows older than the cut-off go; "d" is parked, never deleted.
        QCOMPARE(wait(s.outbox.deleteSyncedBefore(QDateTime::fromSecsSinceEpoch(100))), 0);
        QCOMPARE(wait(s.outbox.deleteSyncedBefore(QDateTime::fromSecsSinceEpoch(1000))), 1);
        // Counted with direct SQL because pending() and countPending() hide the parked d. The
        // three rows left are a, c and d.
        QCOMPARE(wait(db.withConnection<int>([](QSqlDatabase &c) {
                     QSqlQuery q(c);
                     q.exec(QStringLiteral("SELECT COUNT(*) FROM outbox_items"));
                     q.next();
                     return q.value(0).toInt();
                 })),
                 3);

        // A plain insert of an existing key fails and changes nothing.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 wait(s.outbox.insert(OutboxItemsCompanion::insert("a", "x", "{}"))));
        // Index 1 is row a, since c is the older one. Its entity would read "x" if the failed
        // insert had overwritten it.
        QCOMPARE(wait(s.outbox.pending())[1].entity, QStringLiteral("payment"));
    }

    // Writes past the store, to test the CHECK in the table itself. The second insert differs from
    // the first in its key and in synced being 1 instead of 2, which shows that the value was the
    // reason for the refusal.
    void syncedCheckRefusesOtherValues()
    {
        test::TestHome home;
        AppDatabase db(openConnection());
        Stores s(db);
        QVERIFY(
            !wait(execRaw(db, QStringLiteral("INSERT INTO outbox_items (client_uuid, entity, payload_json, "
                                             "synced) VALUES ('x', 'payment', '{}', 2)"))));
        QVERIFY(
            wait(execRaw(db, QStringLiteral("INSERT INTO outbox_items (client_uuid, entity, payload_json, "
                                            "synced) VALUES ('y', 'payment', '{}', 1)"))));
        // y was stored but is synced, and x was refused, so nothing is pending.
        QCOMPARE(wait(s.outbox.countPending()), 0);
    }

    // The number in "which" picks a case of the switch in the test, so rows and cases must be kept
    // in step. The problems are listed in column order, and all of them are reported at once
    // rather than just the first.
    void builderCheckNamesTheField_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("outbox without payload")
            << 0 << QStringList{"payloadJson: a required value is missing"};
        QTest::newRow("outbox with NULL entity")
            << 1 << QStringList{"entity: NULL is not allowed", "payloadJson: a required value is missing"};
        QTest::newRow("held order without time") << 2 << QStringList{"at: a required value is missing"};
        QTest::newRow("cached response without anything")
            << 3
            << QStringList{"key: a required value is missing", "body: a required value is missing",
                           "fetchedAt: a required value is missing"};
        QTest::newRow("product with NULL json") << 4 << QStringList{"json: NULL is not allowed"};
        QTest::newRow("billed order without time")
            << 5 << QStringList{"notedAt: a required value is missing"};
    }
    // A field that was not set and a field explicitly set to NULL are two different mistakes with
    // two different messages. Either has to be caught before anything reaches a table.
    void builderCheckNamesTheField()
    {
        QFETCH(int, which);
        QFETCH(QStringList, problems);
        test::TestHome home;
        AppDatabase db(openConnection());
        Stores s(db);
        // The lambda is called on the spot and is no coroutine itself: it returns the store's own
        // task. The check is expected to fail while that task is awaited, inside the try below; an
        // exception thrown straight from the store call would escape that try.
        QCoro::Task<> task = [&]() -> QCoro::Task<> {
            switch (which) {
            case 0: {
                OutboxItemsCompanion c;
                c.clientUuid = QStringLiteral("u");
                c.entity = QStringLiteral("payment");
                return s.outbox.insert(c);
            }
            case 1: {
                OutboxItemsCompanion c;
                c.clientUuid = QStringLiteral("u");
                c.entity = ColumnValue<QString>::null();
                return s.outbox.insert(c);
            }
            case 2: {
                HeldOrdersCompanion c;
                c.ref = QStringLiteral("H-1");
                c.payloadJson = QStringLiteral("{}");
                return s.held.upsert(c);
            }
            case 3:
                return s.responses.upsert(CachedResponsesCompanion());
            case 4: {
                // insert() fills both required fields, and the next line then overwrites json with
                // an explicit NULL, so the field counts as present but not allowed.
                CachedProductsCompanion c = CachedProductsCompanion::insert("p", "{}");
                c.json = ColumnValue<QString>::null();
                return s.reference.upsertProduct(c);
            }
            default: {
                BilledOrdersCompanion c;
                c.orderId = QStringLiteral("wo-1");
                return s.billed.add(c);
            }
            }
        }();
        try {
            wait(std::move(task));
            QFAIL("the row was accepted");
        } catch (const IntegrityError &e) {
            QCOMPARE(e.problems(), problems);
            QVERIFY(e.message().contains(problems.first()));
        }
        // One sum over four tables; counts cannot be negative, so 0 means that each of them is
        // empty.
        QCOMPARE(wait(db.withConnection<int>([](QSqlDatabase &c) {
                     QSqlQuery q(c);
                     q.exec(
                         QStringLiteral("SELECT (SELECT COUNT(*) FROM outbox_items) + (SELECT COUNT(*) FROM "
                                        "held_orders) + (SELECT COUNT(*) FROM cached_products) + (SELECT "
                                        "COUNT(*) FROM billed_orders)"));
                     q.next();
                     return q.value(0).toInt();
                 })),
                 0);
    }

    // Replaces the three reference tables together: first with good data, then with a batch that
    // fails, then with lists that are partly empty.
    void referenceDataReplacedInOneTransaction()
    {
        test::TestHome home;
        AppDatabase db(openConnection());
        Stores s(db);
        ReferenceData first;
        first.products = {CachedProductsCompanion::insert("p1", "{\"id\":\"p1\"}"),
                          CachedProductsCompanion::insert("p2", "{\"id\":\"p2\"}")};
        first.customers = {CachedCustomersCompanion::insert("c1", "{\"id\":\"c1\"}")};
        first.stock = {CachedStockCompanion::insert("s1", "{\"id\":\"s1\"}")};
        wait(s.reference.replaceAll(first));
        QCOMPARE(wait(s.reference.products()),
                 (QList<CachedProduct>{{"p1", "{\"id\":\"p1\"}"}, {"p2", "{\"id\":\"p2\"}"}}));
        QCOMPARE(wait(s.reference.customers()), (QList<CachedCustomer>{{"c1", "{\"id\":\"c1\"}"}}));

        // A duplicate id in the last table undoes the whole batch.
        ReferenceData broken;
        broken.products = {CachedProductsCompanion::insert("p9", "{}")};
        broken.customers = {};
        broken.stock = {CachedStockCompanion::insert("s9", "{}"), CachedStockCompanion::insert("s9", "{}")};
        QVERIFY_THROWS_EXCEPTION(DatabaseError, wait(s.reference.replaceAll(broken)));
        // Had the products been committed on their own, p9 alone would be left (1 row) and the
        // customers would be empty. The sizes 2 and 1 are those of the first batch, so the deletes
        // were undone as well as the inserts.
        QCOMPARE(wait(s.reference.products()).size(), 2);
        QCOMPARE(wait(s.reference.customers()).size(), 1);

        // An empty list empties its table; the others are replaced.
        ReferenceData next;
        // Products and stock are left as empty lists, which means "no rows" and not "leave as it
        // is". A caller that wants to keep a table must pass its rows again.
        next.customers = {CachedCustomersCompanion::insert("c2", "{}")};
        wait(s.reference.replaceAll(next));
        QVERIFY(wait(s.reference.products()).isEmpty());
        QCOMPARE(wait(s.reference.customers()), (QList<CachedCustomer>{{"c2", "{}"}}));

        // Upsert of one product: insert, then update of the same id.
        wait(s.reference.upsertProduct(CachedProductsCompanion::insert("p1", "{\"v\":1}")));
        wait(s.reference.upsertProduct(CachedProductsCompanion::insert("p1", "{\"v\":2}")));
        QCOMPARE(wait(s.reference.products()), (QList<CachedProduct>{{"p1", "{\"v\":2}"}}));
    }

    void injectedFaultFailsOnlyThatOperation()
    {
        test::TestHome home;
        AppDatabase db(openConnection());
        Stores s(db);
        QStringList seen;
        // The hook is told a running number and the name of each operation, and an exception
        // thrown from it becomes the failure of that operation. Here the second one fails.
        db.setFaultHook([&](int n, const QString &op) {
            seen << QString::number(n) + QLatin1Char(' ') + op;
            if (n == 2)
                throw DatabaseError(QStringLiteral("Injected fault"));
        });
        wait(s.outbox.insert(OutboxItemsCompanion::insert("a", "payment", "{}")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 wait(s.outbox.insert(OutboxItemsCompanion::insert("b", "payment", "{}"))));
        // Row b was never written, and the database goes on answering after the fault. The number
        // also goes on: this read is operation 3, and opening the file did not use up a number.
        QCOMPARE(uuids(wait(s.outbox.pending())), QStringList{"a"});
        QCOMPARE(seen, (QStringList{"1 outbox_items.insert", "2 outbox_items.insert",
                                    "3 outbox_items.selectPending"}));

        // Counts from this call, not from the start of the database: three operations have already
        // run, and it is the next one that fails. The one after it works again.
        db.failOperation(1);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, wait(s.outbox.countPending()));
        QCOMPARE(wait(s.outbox.countPending()), 1);
    }

    void openingFailureReachesTheCaller()
    {
        test::TestHome home;
        // A plain file stands where the path needs a folder, so the folder cannot be made and the
        // open must fail. The constructor of AppDatabase does not report this; the exception
        // arrives with the first statement.
        QFile blocker(home.file(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        AppDatabase db(openConnectionAt(home.file(QStringLiteral("not-a-folder/kovani.sqlite"))));
        Stores s(db);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, wait(s.outbox.countPending()));
        // Still failing, and still answering, on the next statement.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, wait(s.held.byTime()));
    }

    void schemaStepsStayInVersionOrder()
    {
        MigrationRegistry steps = baseMigrations();
        QCOMPARE(steps.latestVersion(), 7);
        const auto nothing = [](QSqlDatabase &) {};
        // A step is accepted only if its version is one above the latest. After 7 that means 8, so
        // 7 (a repeat) and 9 (a gap) are refused, and an empty registry refuses 2 because it has
        // to start at 1. A refused add leaves the registry as it was.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, steps.add(7, QStringLiteral("again"), nothing));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, steps.add(9, QStringLiteral("a gap"), nothing));
        QCOMPARE(steps.latestVersion(), 7);
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 MigrationRegistry().add(2, QStringLiteral("first"), nothing));
    }

    // The three ways a file can reach step 8: not there yet, written by the build that ends at 7,
    // and old enough to need all the steps. The file text is compared in the test, and "new"
    // matches neither branch, so nothing is prepared for it.
    void anEighthStepIsOneMoreAdd_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("pending");
        QTest::newRow("new file") << "new" << QStringList{};
        QTest::newRow("version 7") << "version 7" << QStringList{"u5"};
        QTest::newRow("version 1") << "version 1" << QStringList{"u1", "u2"};
    }
    void anEighthStepIsOneMoreAdd()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, pending);
        test::TestHome home;
        const QString path = home.file(QStringLiteral("till.sqlite"));
        if (file == QLatin1String("version 1"))
            writeFixture(path, version1());
        if (file == QLatin1String("version 7")) {
            // Made with the standard steps, so the file is a real version 7 file with one waiting
            // row. The block closes it before the database with eight steps opens it.
            AppDatabase seven(openConnectionAt(path));
            wait(OutboxStore(seven).insert(OutboxItemsCompanion::insert("u5", "payment", "{}")));
        }

        MigrationRegistry steps = baseMigrations();
        // Written with IF NOT EXISTS because a build that ends at 7 sets the number in the file
        // back, after which this step meets its own table.
        steps.add(8, QStringLiteral("stock counts"), [](QSqlDatabase &db) {
            execSql(db, QStringLiteral("CREATE TABLE IF NOT EXISTS \"stock_counts\" (\"id\" TEXT NOT NULL, "
                                       "PRIMARY KEY (\"id\"));"));
        });
        // The registry is moved into the database, so steps must not be used after this line.
        // schemaVersion() answers 8 from the steps alone, before the file has been opened.
        AppDatabase db(openConnectionAt(path), std::move(steps));
        QCOMPARE(db.schemaVersion(), 8);
        QCOMPARE(uuids(wait(OutboxStore(db).pending())), pending);
        QCOMPARE(wait(userVersion(db)), 8);
        QCOMPARE(tableNames(wait(schemaOf(db))),
                 (QStringList{"billed_orders", "cached_customers", "cached_products", "cached_responses",
                              "cached_stock", "held_orders", "kept_actions", "outbox_items",
                              "refund_attempts", "stock_counts"}));
    }

    // Two kinds of damage, pages overwritten inside a real database and a file that never was one,
    // with a sound file as the control that must not be set aside.
    void damagedFileIsSetAsideAtOpening_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("sound") << "sound" << false;
        QTest::newRow("20 pages overwritten") << "pages" << true;
        QTest::newRow("not a database") << "text" << true;
    }
    void damagedFileIsSetAsideAtOpening()
    {
        QFETCH(QString, file);
        QFETCH(bool, damaged);
        test::TestHome home;
        const QString path = home.databaseFile();
        // Nothing has opened the database yet, so its folder does not exist and has to be made
        // before a file can be put there by hand.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        if (file == QLatin1String("text")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 400 lines of 11 bytes, 4400 in all, that do not begin with the SQLite header. The
            // QFile closes at the end of this block, so the bytes are in the file before
            // contentsOf() reads it.
            f.write(QByteArray("name,price\n").repeated(400));
        } else {
            test::writeCatalogueFile(path, 3000);
        }
        if (file == QLatin1String("pages"))
            QVERIFY(test::overwriteMiddlePages(path, 20));
        // Taken after the damage was done, because the file set aside must equal the damaged one,
        // not the sound one before it.
        const QByteArray before = contentsOf(path);

        AppDatabase db(openConnection());
        // Returns the path of the file set aside, or nothing if the database was sound.
        // setAsideFile() keeps the same answer for callers that come later.
        const std::optional<QString> aside = wait(db.openChecked());
        QCOMPARE(aside.has_value(), damaged);
        QCOMPARE(db.setAsideFile(), aside);
        const qsizetype products = wait(ReferenceStore(db).products()).size();
        if (!damaged) {
            QCOMPARE(products, 3000);
            return;
        }
        // Kept, byte for byte, beside a new file that works.
        QVERIFY(aside->startsWith(path + QStringLiteral(".damaged-")));
        QCOMPARE(contentsOf(*aside), before);
        // The catalogue is not carried over into the new file, even though many of its pages could
        // still be read.
        QCOMPARE(products, 0);
        QCOMPARE(wait(userVersion(db)), 7);
        wait(OutboxStore(db).insert(OutboxItemsCompanion::insert("u1", "payment", "{}")));
        QCOMPARE(wait(OutboxStore(db).countPending()), 1);
    }

    // What waits for upload and what the till holds live on in the new file:
    // every row that can still be read, byte for byte, rows past the damage too.
    void readableRowsAreCarriedIntoTheNewFile_data()
    {
        // The sizes decide what lies in the middle of the file, where the damage goes. With 3000
        // products and 5 outbox rows it hits the catalogue; with no products and 3000 outbox rows
        // it hits the outbox.
        QTest::addColumn<int>("products");
        QTest::addColumn<int>("outboxRows");
        QTest::addColumn<bool>("outboxDamaged");
        QTest::newRow("catalogue pages overwritten") << 3000 << 5 << false;
        QTest::newRow("outbox pages overwritten") << 0 << 3000 << true;
    }
    void readableRowsAreCarriedIntoTheNewFile()
    {
        QFETCH(int, products);
        QFETCH(int, outboxRows);
        QFETCH(bool, outboxDamaged);
        test::TestHome home;
        const QString path = home.databaseFile();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        test::writeCatalogueFile(path, products);
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1700000000);
        // The text contains the row's own number, so a payload carried over under the wrong key
        // would be noticed. The 280 filler characters make 3000 rows spread over many pages.
        const auto payload = [](int i) {
            return QStringLiteral(R"({"n":%1,"note":"%2"})").arg(i).arg(QString(280, QLatin1Char('y')));
        };
        {
            // The block closes the database before its pages are overwritten, so that everything
            // written here is in the file.
            AppDatabase before(openConnectionAt(path));
            Stores stores(before);
            for (int i = 0; i < outboxRows; ++i)
                wait(stores.outbox.insert(
                    OutboxItemsCompanion::insert(QStringLiteral("u%1").arg(i), "sales_order", payload(i))));
            // u0 is the one row that is already synced. If the rescue lost that mark, the order
            // would be uploaded a second time.
            wait(stores.outbox.markSynced(QStringLiteral("u0")));
            QVERIFY(wait(stores.held.insert(HeldOrdersCompanion::insert("H1", "{\"lines\":[1]}", at))));
            QVERIFY(wait(stores.held.insert(HeldOrdersCompanion::insert("H2", "{\"lines\":[2]}", at))));
            wait(stores.billed.add(BilledOrdersCompanion::insert("order-7", at)));
            KeptActionsCompanion kept;
            kept.clientUuid = QStringLiteral("k1");
            kept.kind = QStringLiteral("hotel_payment");
            kept.method = QStringLiteral("POST");
            kept.path = QStringLiteral("/hotel/reservations/r1/payment");
            kept.body = QStringLiteral("{\"clientUuid\":\"k1\"}");
            kept.subject = QStringLiteral("r1");
            wait(stores.kept.put(kept));
            // A refund an older version kept, in its old table.
            QVERIFY(wait(execRaw(before, QStringLiteral("INSERT INTO refund_attempts VALUES ('r9', 'inv-9', "
                                                        "'{\"clientUuid\":\"r9\"}', 1700000000);"))));
        }
        // From here on the file is damaged. The copy of its bytes is taken now, to show later that
        // the rescue changed nothing in it.
        QVERIFY(test::overwriteMiddlePages(path, 20));
        const QByteArray damaged = contentsOf(path);

        AppDatabase db(openConnection());
        const std::optional<QString> aside = wait(db.openChecked());
        QVERIFY(aside);
        QCOMPARE(contentsOf(*aside), damaged); // only read
        Stores stores(db);
        // The row already uploaded stays uploaded; the rest wait again.
        const QList<OutboxItem> pending = wait(stores.outbox.pending());
        // The number is taken back out of the key, "u17" giving 17, and the payload is built anew
        // from it for comparison.
        for (const OutboxItem &row : pending) {
            QVERIFY(row.clientUuid != QStringLiteral("u0"));
            QCOMPARE(row.payloadJson, payload(row.clientUuid.mid(1).toInt()));
        }
        const QStringList uuids = [&] {
            QStringList out;
            for (const OutboxItem &row : pending)
                out << row.clientUuid;
            return out;
        }();
        QVERIFY(uuids.contains(QStringLiteral("u1")));
        QVERIFY(uuids.contains(QStringLiteral("u%1").arg(outboxRows - 1))); // past the damage
        // All rows but u0 should wait. With 5 rows that is exactly 4. With 3000 it must be fewer
        // than 2999; if it were not, the damage would have missed the outbox and the test would
        // prove nothing.
        if (outboxDamaged)
            QVERIFY2(pending.size() < outboxRows - 1, "the damage was meant to hit the outbox");
        else
            QCOMPARE(pending.size(), outboxRows - 1);
        QCOMPARE(wait(stores.held.refs()), (QStringList{"H1", "H2"}));
        QCOMPARE(wait(stores.billed.ids()), QStringList{"order-7"});
        QCOMPARE(wait(stores.kept.forSubject(QStringLiteral("r1"))).size(), 1);
        // r9 was written with raw SQL into refund_attempts after that file had reached its latest
        // version, so it was not in kept_actions there. It has to arrive in the new file as a kept
        // action of kind "refund".
        const QList<KeptAction> refunds = wait(stores.kept.forSubject(QStringLiteral("inv-9")));
        QCOMPARE(refunds.size(), 1);
        QCOMPARE(refunds.front().kind, QStringLiteral("refund"));
        QCOMPARE(wait(stores.reference.products()).size(), 0); // the pull brings those again
    }

    // A till that cannot write its database must know at start, not at the
    // first payment. As root, permissions stop nothing: the folder is taken
    // by a file, or the journal's place by a link to nowhere.
    void aFileThatCannotBeWrittenIsFoundAtOpening_data()
    {
        // Two outcomes are kept apart: a folder that cannot be made fails the opening itself,
        // while a blocked journal or a read-only file still opens for reading and is reported
        // through writeProblem() and writeRefusal().
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("opens");
        QTest::newRow("writable") << "nothing" << true;
        QTest::newRow("folder cannot be made") << "folder" << false;
        QTest::newRow("journal cannot be made") << "journal" << true;
        QTest::newRow("read-only file") << "file mode" << true;
    }
    void aFileThatCannotBeWrittenIsFoundAtOpening()
    {
        QFETCH(QString, blocked);
        QFETCH(bool, opens);
        test::TestHome home;
        const QString path = home.databaseFile();
        const QString folder = QFileInfo(path).path();
        if (blocked == QLatin1String("folder")) {
            // Opening for writing creates an empty file under the name the folder should have; it
            // closes at the end of the block and stays there.
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(folder));
            test::writeCatalogueFile(path, 1);
        }
        // SQLite keeps its rollback journal beside the database under the name with "-journal"
        // added. The link points into a folder that does not exist, so creating the journal
        // through it fails, for root as well.
        if (blocked == QLatin1String("journal")) // reads go on, the first write cannot make it
            QVERIFY(
                QFile::link(home.file(QStringLiteral("gone/journal")), path + QStringLiteral("-journal")));
        if (blocked == QLatin1String("file mode")) {
            if (::geteuid() == 0)
                QSKIP("root writes a read-only file");
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0400) == 0);
        }

        AppDatabase db(openConnection());
        // failureOf() gives the failure of the task, if there was one, so opened means that
        // openChecked() ended without an exception.
        const bool opened = !failureOf(db.openChecked());
        QCOMPARE(opened, opens);
        const bool writable = blocked == QLatin1String("nothing");
        // Of the four cases just the first is writable. The others must all be reported as
        // notWritable and with a text that is not empty, including the one where the opening
        // failed.
        QCOMPARE(!db.writeProblem().has_value(), writable);
        QCOMPARE(db.writeRefusal(), writable ? std::nullopt : std::optional(WriteRefusal::notWritable));
        if (!writable)
            QVERIFY(!db.writeProblem()->isEmpty());
        if (opened) // nothing was left behind by the check
            QCOMPARE(wait(ReferenceStore(db).products()).size(), 1);
    }

    // A write the file refuses reaches the caller as a kind of its own that
    // says why, keeps nothing, and is noted until a write goes through; reads
    // go on. Any other failure is no refused write.
    void aRefusedWriteSaysWhyAndKeepsNothing_data()
    {
        // The reason is passed as a number so that -1 can stand for "no refused write". This
        // depends on the values of WriteRefusal not being negative.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("refusal"); // -1: no refused write
        QTest::newRow("disk full") << "disk full" << int(WriteRefusal::diskFull);
        QTest::newRow("read only") << "read only" << int(WriteRefusal::notWritable);
        QTest::newRow("journal cannot be made") << "journal" << int(WriteRefusal::notWritable);
        QTest::newRow("a key already there") << "same key" << -1;
    }
    void aRefusedWriteSaysWhyAndKeepsNothing()
    {
        QFETCH(QString, how);
        QFETCH(int, refusal);
        test::TestHome home;
        const QString path = home.databaseFile();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        test::writeCatalogueFile(path, 1);
        {
            // Stores one row while writing still works. It serves as the row that must survive and
            // as the key that the "same key" case collides with.
            AppDatabase first(openConnection());
            wait(OutboxStore(first).insert(OutboxItemsCompanion::insert("kept", "payment", "{}")));
        }
        if (how == u"journal") // reads go on, the first write cannot make it
            QVERIFY(
                QFile::link(home.file(QStringLiteral("gone/journal")), path + QStringLiteral("-journal")));
        AppDatabase db(openConnection());
        Stores s(db);
        // These two refusals are set on the database object, so they come after it is made, while
        // the journal link has to be in the folder before.
        if (how == u"disk full")
            QVERIFY(test::refuseWrites(db, test::Refused::diskFull));
        if (how == u"read only")
            QVERIFY(test::refuseWrites(db, test::Refused::readOnly));
        // Counts the notices of a changed refusal. The store passes on a state that belongs to the
        // database, so a refusal met by another store counts here too.
        int changes = 0;
        connect(&s.outbox, &OutboxStore::writeRefusalChanged, this, [&changes] { ++changes; });

        std::optional<WriteRefusal> found;
        bool failed = false;
        // The handler for WriteFailure stands first because it alone can read the reason. A key
        // that is already there ends up in the second handler and leaves found empty, which
        // becomes -1 below.
        try {
            wait(s.outbox.insert(
                OutboxItemsCompanion::insert(how == u"same key" ? "kept" : "new", "payment", "{}")));
        } catch (const WriteFailure &e) {
            failed = true;
            found = e.refusal();
        } catch (const DatabaseError &) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(found ? int(*found) : -1, refusal);
        QCOMPARE(db.writeRefusal() ? int(*db.writeRefusal()) : -1, refusal);
        QCOMPARE(changes, refusal < 0 ? 0 : 1);
        // Reading still works while writes are refused, and the new row has left no trace.
        QCOMPARE(uuids(wait(s.outbox.pending())), QStringList{"kept"});
        QCOMPARE(wait(s.reference.products()).size(), 1);
        if (refusal < 0)
            return;
        // A write inside a transaction is refused the same way.
        ReferenceData data;
        data.products.append(CachedProductsCompanion::insert(QStringLiteral("p2"), QStringLiteral("{}")));
        QVERIFY_THROWS_EXCEPTION(WriteFailure, wait(s.reference.replaceAll(data)));
        QCOMPARE(wait(s.reference.products()).size(), 1);

        // Room again: the next write goes through and is noted.
        if (how == u"journal")
            QVERIFY(QFile::remove(path + QStringLiteral("-journal")));
        else
            QVERIFY(test::allowWrites(db));
        // The first write that goes through clears the refusal.
        wait(s.outbox.insert(OutboxItemsCompanion::insert("new", "payment", "{}")));
        QCOMPARE(db.writeRefusal(), std::nullopt);
        // One notice when the refusal appeared and one now that it is gone. The refused
        // replaceAll() in between had the same reason and must not have sent another.
        QCOMPARE(changes, 2);
        QCOMPARE(uuids(wait(s.outbox.pending())).size(), 2);
    }

    void readThatMeetsADamagedPageFails()
    {
        test::TestHome home;
        const QString path = home.file(QStringLiteral("catalogue.sqlite"));
        test::writeCatalogueFile(path, 3000);
        AppDatabase db(openConnectionAt(path));
        ReferenceStore reference(db);
        // Read in full once before the damage, so the file is known to be open and sound, and the
        // failure below can come only from the overwritten pages.
        QCOMPARE(wait(reference.products()).size(), 3000);
        // Damaged while open: the read stops partway on an error, which must
        // not pass for the end of the rows.
        QVERIFY(test::overwriteMiddlePages(path, 20, true));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, wait(reference.products()));
    }

    // The second row starts from a folder and a file that others can read, so opening has to
    // narrow existing permissions and not merely create new files with the right ones.
    void filesArePrivateToTheirOwner_data()
    {
        QTest::addColumn<bool>("foundWider");
        QTest::newRow("made") << false;
        QTest::newRow("found readable by all") << true;
    }
    void filesArePrivateToTheirOwner()
    {
        QFETCH(bool, foundWider);
        test::TestHome home;
        const QString folder = QFileInfo(home.databaseFile()).path();
        if (foundWider) {
            QVERIFY(QDir().mkpath(folder));
            test::writeCatalogueFile(home.databaseFile(), 1);
            // Set explicitly, because the mode of a newly made file depends on the umask of the
            // process that runs the test.
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
            QVERIFY(::chmod(QFile::encodeName(home.databaseFile()).constData(), 0644) == 0);
        }
        AppDatabase db(openConnection());
        // The constructor opens nothing, so a statement is needed before there are any permissions
        // to check.
        wait(OutboxStore(db).insert(OutboxItemsCompanion::insert("u1", "sales_order", "{}")));
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(home.databaseFile()), 0600);
    }

    // Checks the generated-looking forms of rows, companions and tables without opening a
    // database.
    void typedLayerForms()
    {
        const OutboxItem row{"u1", "payment", "{}",        QDateTime::fromSecsSinceEpoch(1700000000),
                             true, 2,         std::nullopt};
        QVERIFY(row.toString().startsWith(QStringLiteral("OutboxItem(clientUuid: u1, entity: payment, ")));
        QVERIFY(row.toString().endsWith(QStringLiteral("synced: true, attempts: 2, lastError: null)")));
        const boost::json::object j = row.toJson();
        // JSON carries the time in milliseconds while the table keeps seconds: 1700000000 becomes
        // 1700000000000. A missing error is written as null and not left out, and the keys follow
        // the order of the columns.
        QCOMPARE(j.at("createdAt").as_int64(), 1700000000000LL);
        QVERIFY(j.at("lastError").is_null());
        QCOMPARE(j.begin()->key(), boost::json::string_view("clientUuid"));

        const OutboxItemsCompanion c = OutboxItemsCompanion::insert("u1", "payment", "{}");
        // Only the fields that were set become columns. The other outbox columns stay out of the
        // INSERT, so SQLite fills in their defaults. The column names are those of the table,
        // payload_json and not payloadJson.
        QCOMPARE(c.toColumns().size(), 3);
        QCOMPARE(c.toColumns()[2].first, QStringLiteral("payload_json"));
        QVERIFY(c.toString().startsWith(QStringLiteral("OutboxItemsCompanion(clientUuid: Value(u1), ")));
        QVERIFY(c.toString().endsWith(QStringLiteral("lastError: absent, rowid: absent)")));
        QCOMPARE(CachedStockCompanion::insert("s", "{}").toString(),
                 QStringLiteral("CachedStockCompanion(id: Value(s), json: Value({}), rowid: absent)"));

        QCOMPARE(HeldOrders::createStatement(),
                 QStringLiteral(
                     "CREATE TABLE IF NOT EXISTS \"held_orders\" (\"ref\" TEXT NOT NULL, \"payload_json\" "
                     "TEXT NOT NULL, \"at\" INTEGER NOT NULL, PRIMARY KEY (\"ref\"));"));

        // Mapping a result row, with and without a table alias; NULL in a NOT NULL column fails.
        QSqlRecord rec;
        // The fields carry the prefix that a query with the alias h gives them, so map() has to be
        // told the alias to find them.
        rec.append(QSqlField(QStringLiteral("h.ref"), QMetaType(QMetaType::QString)));
        rec.append(QSqlField(QStringLiteral("h.payload_json"), QMetaType(QMetaType::QString)));
        rec.append(QSqlField(QStringLiteral("h.at"), QMetaType(QMetaType::LongLong)));
        rec.setValue(0, QStringLiteral("H-1"));
        rec.setValue(1, QStringLiteral("{}"));
        rec.setValue(2, qint64(1700000000));
        QCOMPARE(HeldOrders::map(rec, QStringLiteral("h")),
                 (HeldOrder{"H-1", "{}", QDateTime::fromSecsSinceEpoch(1700000000)}));
        // Without the alias map() looks for plain "ref", which this record does not have. That
        // must throw rather than give a row of empty values.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, HeldOrders::map(rec));
        rec.setNull(1);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, HeldOrders::map(rec, QStringLiteral("h")));
    }
};

// Runs the tests with a QCoreApplication and no window system. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAppDatabase)
#include "tst_app_database.moc"

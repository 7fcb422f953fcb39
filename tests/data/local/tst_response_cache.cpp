// The response cache over a real database file: save, replace, read, and the
// trim that keeps the newest entries.
#include "data/local/response_cache.h"

#include "task_wait.h"
#include "test_home.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::db;
using tandivo::test::wait;

namespace {

// A whole second, so added milliseconds show what the cache drops from a time.
const QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000);

QString keyOf(int i)
{
    return QStringLiteral("/items/%1").arg(i);
}

// `n` entries saved one second apart, oldest first, written straight to the table.
void fill(AppDatabase &db, int n)
{
    // Row i gets the time start + i seconds, so a higher index means a newer entry. Writing past
    // ResponseCache means no save is counted and no trim runs while the table fills.
    for (int i = 0; i < n; ++i)
        wait(CachedResponseStore(db).upsert(
            CachedResponsesCompanion::insert(keyOf(i), QStringLiteral("{}"), start.addSecs(i))));
}

} // namespace

class TestResponseCache : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saveReplacesAndReads()
    {
        test::TestHome home;
        AppDatabase db(openConnection());
        // The extra 900 ms show that the stored time is cut, not rounded: the second save falls at
        // start + 60.9 s and reads back as start + 60 s, where rounding would give 61.
        ManualClock clock(start.addMSecs(900));
        ResponseCache cache(db, 400, clock);
        QVERIFY(!wait(cache.read(QStringLiteral("/never"))));

        wait(cache.save(QStringLiteral("/a"), QStringLiteral("[1]")));
        clock.advanceMs(60'000);
        wait(cache.save(QStringLiteral("/a"), QStringLiteral("[2]")));
        const auto entry = wait(cache.read(QStringLiteral("/a")));
        QVERIFY(entry);
        QCOMPARE(entry->body, QStringLiteral("[2]"));
        QCOMPARE(entry->at, start.addSecs(60)); // whole seconds
        QCOMPARE(wait(CachedResponseStore(db).count()), 1);
    }

    void pruneKeepsTheNewest_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("left");
        QTest::newRow("450 rows") << 450 << 400;
        QTest::newRow("401 rows") << 401 << 400;
        QTest::newRow("400 rows") << 400 << 400;
        QTest::newRow("3 rows") << 3 << 3;
    }
    void pruneKeepsTheNewest()
    {
        QFETCH(int, rows);
        QFETCH(int, left);
        test::TestHome home;
        AppDatabase db(openConnection());
        fill(db, rows);
        // No limit is passed, so the 400 in the rows is the constructor's default.
        ResponseCache cache(db);
        wait(cache.prune());
        QCOMPARE(wait(CachedResponseStore(db).count()), qint64(left));
        // The oldest rows go first: of 450 rows 50 are removed, so key 49 is the newest one gone
        // and key 50 the oldest one left.
        const int removed = rows - left;
        if (removed > 0)
            QVERIFY(!wait(cache.read(keyOf(removed - 1))));
        QVERIFY(wait(cache.read(keyOf(removed))));
        QVERIFY(wait(cache.read(keyOf(rows - 1))));
    }

    void everyFiftiethSaveTrims()
    {
        test::TestHome home;
        AppDatabase db(openConnection());
        ManualClock clock(start);
        {
            ResponseCache cache(db, 10, clock);
            for (int i = 0; i < 49; ++i) {
                // Each save needs a second of its own, since times are kept in whole seconds and
                // the trim picks entries by age.
                clock.advanceMs(1000);
                wait(cache.save(keyOf(i), QStringLiteral("{}")));
            }
            QCOMPARE(wait(CachedResponseStore(db).count()), 49);
            // Saving a key again still counts as a save.
            clock.advanceMs(1000);
            // The 50th save rewrites key 48, then the trim cuts 49 rows to 10: keys 39 to 48 stay
            // and 38 is the newest to go.
            wait(cache.save(keyOf(48), QStringLiteral("{\"again\":true}")));
            QCOMPARE(wait(CachedResponseStore(db).count()), 10);
            QVERIFY(wait(cache.read(keyOf(48))));
            QVERIFY(!wait(cache.read(keyOf(38))));
        }
        // A new run starts counting at 0 again.
        ResponseCache cache(db, 10, clock);
        // The 10 rows left plus 49 keys that are not in the table yet make 59; the 50th save trims
        // again.
        for (int i = 100; i < 149; ++i) {
            clock.advanceMs(1000);
            wait(cache.save(keyOf(i), QStringLiteral("{}")));
        }
        QCOMPARE(wait(CachedResponseStore(db).count()), 59);
        clock.advanceMs(1000);
        wait(cache.save(keyOf(149), QStringLiteral("{}")));
        QCOMPARE(wait(CachedResponseStore(db).count()), 10);
    }
};

QTEST_GUILESS_MAIN(TestResponseCache)
#include "tst_response_cache.moc"

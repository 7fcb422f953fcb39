// The key rule: one confirmed action, one clientUuid, whatever the retries.

#include "services/sync/action_key.h"

#include <QTest>

using namespace tandivo;

namespace {

enum class Step { press, done };

} // namespace

Q_DECLARE_METATYPE(Step)

class TestActionKey : public QObject
{
    Q_OBJECT

private slots:
    // Each row presses with a draft text (or marks done) and says, for every
    // press, which earlier press's uuid it must carry (-1: a new one).
    void presses_data()
    {
        QTest::addColumn<QStringList>("drafts"); // "!" marks done, "~" restarts from what was kept
        QTest::addColumn<QList<int>>("sameAs");

        QTest::newRow("retry of the same draft") << QStringList{"a", "a", "a"} << QList<int>{-1, 0, 0};
        QTest::newRow("changed draft is another action") << QStringList{"a", "b"} << QList<int>{-1, -1};
        QTest::newRow("changed back is new again") << QStringList{"a", "b", "a"} << QList<int>{-1, -1, -1};
        QTest::newRow("done, then the same draft") << QStringList{"a", "!", "a"} << QList<int>{-1, -1, -1};
        QTest::newRow("retries, done, retries")
            << QStringList{"a", "a", "!", "a", "a"} << QList<int>{-1, 0, -1, -1, 3};
        QTest::newRow("kept across a restart") << QStringList{"a", "~", "a"} << QList<int>{-1, -1, 0};
        QTest::newRow("restart, then a changed draft") << QStringList{"a", "~", "b"} << QList<int>{-1, -1, -1};
        QTest::newRow("restart after done keeps nothing") << QStringList{"a", "!", "~", "a"}
                                                           << QList<int>{-1, -1, -1, -1};
    }
    void presses()
    {
        QFETCH(QStringList, drafts);
        QFETCH(QList<int>, sameAs);
        ActionKey key;
        QList<QString> uuids;
        for (qsizetype i = 0; i < drafts.size(); ++i) {
            if (drafts[i] == u"~") {
                // What a store kept of the attempt, taken up by a new key.
                const QString uuid = key.pendingUuid();
                const QString text = key.pendingText();
                key = ActionKey();
                if (!uuid.isEmpty())
                    key.resume(uuid, text);
                uuids << QString();
                continue;
            }
            if (drafts[i] == u"!") {
                key.done();
                QVERIFY(!key.isPending());
                uuids << QString();
                continue;
            }
            const QString uuid = key.uuidFor(drafts[i]);
            QCOMPARE(uuid.size(), 36);
            QVERIFY(key.isPending());
            QCOMPARE(key.pendingUuid(), uuid);
            if (sameAs[i] >= 0)
                QCOMPARE(uuid, uuids[sameAs[i]]);
            else
                QVERIFY(!uuids.contains(uuid));
            uuids << uuid;
        }
    }

    // A service coroutine holds a copy; marking it done frees the screen's key too.
    void copiesShareOneAction()
    {
        ActionKey screen;
        const QString first = screen.uuidFor(QStringLiteral("a"));
        ActionKey inService = screen;
        QCOMPARE(inService.uuidFor(QStringLiteral("a")), first);
        inService.done();
        QVERIFY(!screen.isPending());
        QVERIFY(screen.uuidFor(QStringLiteral("a")) != first);
    }
};

QTEST_GUILESS_MAIN(TestActionKey)
#include "tst_action_key.moc"

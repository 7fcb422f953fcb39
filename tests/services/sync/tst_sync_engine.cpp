// The outbox and its upload against the in-process stand-in service: batches,
// verdicts and attempts, parked rows, pruning, whole-run failures, lost
// replies, overlapping runs, direct posts that fall back to the outbox, the
// pull of reference data, and injected database faults.
#include "data/local/db_error.h"
#include "data/local/reference_store.h"
#include "data/local/response_cache.h"
#include "services/sync/submit_or_queue.h"
#include "services/sync/sync_engine.h"

#include "core/json_writer.h"
#include "core/uuid.h"
#include "outbox_sale.h"
#include "sync_rig.h"

#include <QTest>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <atomic>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;
namespace bj = boost::json;

// Runs a SyncEngine through its public calls and checks the outcome from several sides: the
// requests the server recorded, the rows left in the database, and what the engine returns or
// keeps as its last error. Each test builds its own SyncRig, so no test depends on another. The
// rig's store answers uploads as a service that remembers documents, until a test replaces it with
// a fixed reply or route of its own. Replies, refusals and direct row edits have to be in place
// before the run they are meant for. Failures are compared as the short words from kindOf(), which
// lets data rows name them. The declaration here lets JSON objects be columns of such data rows.
Q_DECLARE_METATYPE(bj::object)

namespace {

// Turns a stored exception into a word that a data row can hold. An exception pointer can be told
// apart by type only by throwing it again, hence the rethrow and the chain of handlers. An API
// failure carries its status, as in "api 401", and a type without a handler here becomes "other".
QString kindOf(std::exception_ptr e)
{
    try {
        // Rethrowing a null pointer is undefined, so it is answered first. The word "none" then
        // fails a comparison that expected an error.
        if (!e)
            return QStringLiteral("none");
        std::rethrow_exception(e);
    } catch (const ApiException &a) {
        return QStringLiteral("api %1").arg(a.statusCode());
    } catch (const OfflineException &) {
        return QStringLiteral("offline");
    } catch (const json::FormatError &) {
        return QStringLiteral("format");
    } catch (const db::DatabaseError &) {
        return QStringLiteral("database");
    } catch (...) {
    }
    return QStringLiteral("other");
}

// QUuid also parses the form in braces, which has 38 characters. The length check leaves only the
// plain form of 36.
bool isUuidV4(const QString &text)
{
    const QUuid u(text);
    return !u.isNull() && u.version() == QUuid::Random && text.size() == 36;
}

// created_at of each row, in one transaction.
bool setCreatedAt(db::AppDatabase &database, const QList<std::pair<QString, qint64>> &times)
{
    // One commit for all rows keeps the 250 updates of the batch test cheap, and no half-changed
    // set of times becomes visible to others.
    return wait(database.withConnection<bool>([times](QSqlDatabase &c) {
        c.transaction();
        QSqlQuery q(c);
        q.prepare(QStringLiteral("UPDATE \"outbox_items\" SET \"created_at\" = ? WHERE \"client_uuid\" = ?"));
        bool ok = true;
        for (const auto &[uuid, at] : times) {
            q.bindValue(0, at);
            q.bindValue(1, uuid);
            // The update stands before the old flag in the condition, so the remaining rows are
            // still written after one has failed. A UUID without a row affects 0 rows and makes
            // the result false.
            ok = q.exec() && q.numRowsAffected() == 1 && ok;
        }
        // The commit is called first so that the transaction ends whatever the flag says.
        return c.commit() && ok;
    }));
}

// Whole seconds, the unit in which the tests write created_at. Ages are therefore subtracted as
// days times 86400.
qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Gives -1 when the query yields no row, so a wrong table name cannot pass for an empty table. The
// name is pasted into the text because SQL takes bound values, not bound identifiers.
qint64 tableCount(db::AppDatabase &database, const QString &table)
{
    return wait(database.withConnection<qint64>([table](QSqlDatabase &c) {
        QSqlQuery q(c);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
        return q.next() ? q.value(0).toLongLong() : -1;
    }));
}

// Returns content as well as ids: each entry is "id=json", such as s2={"id":"s2",...}. Sorting by
// id makes two snapshots comparable with a plain list comparison.
QStringList cachedIds(db::AppDatabase &database, const QString &table)
{
    return wait(database.withConnection<QStringList>([table](QSqlDatabase &c) {
        QSqlQuery q(c);
        q.exec(QStringLiteral("SELECT \"id\", \"json\" FROM \"%1\" ORDER BY \"id\"").arg(table));
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        return out;
    }));
}

// Builds a well-formed pull reply from ids alone; the id "p1" becomes an element named "n-p1" with
// price 2.0. An empty list still gives an empty array, not an absent member, which the engine
// would refuse as a format error.
bj::value pullReply(std::initializer_list<const char *> productIds,
                    std::initializer_list<const char *> customerIds,
                    std::initializer_list<const char *> stockIds)
{
    auto list = [](std::initializer_list<const char *> ids) {
        bj::array a;
        for (const char *id : ids)
            a.push_back(bj::object{{"id", id}, {"name", std::string("n-") + id}, {"price", 2.0}});
        return a;
    };
    return bj::object{
        {"products", list(productIds)}, {"customers", list(customerIds)}, {"stockItems", list(stockIds)}};
}

// A completed run that met a refusal leaves `text` as the engine's last
// error. It runs against a second service, before the test's own rows exist,
// and its row is taken away again.
void leaveLastError(SyncRig &rig, const std::string &text)
{
    PushStore refusing; // outlives the server's last request
    // A server of its own keeps this upload out of the rig's request counts and out of its store,
    // which the tests check for zero requests or exact sizes.
    StandinServer other;
    // Closed after the answer, so that the server can stop at once.
    other.route("POST", "/sync/push", [&refusing](const RecordedRequest &r) {
        Reply reply = refusing.handle(r);
        reply.headers.emplace_back("Connection", "close");
        return reply;
    });
    // The tests that call this use sale numbers from 0 to 9, so 999 cannot collide with their
    // rows.
    const QString uuid = saleUuid(999);
    refusing.refuse(uuid.toStdString(), bj::object{{"status", "rejected"}, {"error", text}});
    // The client is pointed away only for this one run, and the address has to be put back before
    // the test goes on.
    const QString home = rig.client.baseUrl();
    rig.client.setBaseUrl(other.baseUrl());
    wait(rig.engine.enqueue(documents::salesOrder, sale(999), uuid));
    wait(rig.engine.pushPending());
    rig.client.setBaseUrl(home);
    // A row refused once stays pending and would go out with the test's own upload. Deleting it
    // leaves the engine's last error alone, because the engine keeps that text apart from the row.
    wait(rig.database.withConnection<bool>([uuid](QSqlDatabase &c) {
        QSqlQuery q(c);
        q.prepare(QStringLiteral("DELETE FROM \"outbox_items\" WHERE \"client_uuid\" = ?"));
        q.bindValue(0, uuid);
        return q.exec();
    }));
}

} // namespace

// Qt Test calls each private slot as a test. A slot whose name ends in _data fills the table for
// the slot without that ending, which then runs once for each row.
class TestSyncEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void enqueueStoresTheDocumentUnderItsUuid()
    {
        SyncRig rig;
        // The payload already has a clientUuid, placed between two other members. The stored text
        // shows that the value is replaced in place: "old" becomes "u-1" and the order of members
        // stays.
        bj::object payload{{"total", 12.5}, {"clientUuid", "old"}, {"note", "x"}};
        QCOMPARE(wait(rig.engine.enqueue(documents::payment, payload, QStringLiteral("u-1"))),
                 QStringLiteral("u-1"));
        const db::OutboxItem row = outboxRow(rig.database, QStringLiteral("u-1"));
        QCOMPARE(row.entity, QStringLiteral("payment"));
        QCOMPARE(row.payloadJson, QStringLiteral(R"({"total":12.5,"clientUuid":"u-1","note":"x"})"));
        QCOMPARE(row.synced, false);
        QCOMPARE(row.attempts, 0);
        QVERIFY(!row.lastError);

        // With no UUID given, the engine makes one and returns it. As this payload has no
        // clientUuid member, it is appended at the end.
        const QString made = wait(rig.engine.enqueue(documents::cashEntry, bj::object{{"amount", 3}}));
        QVERIFY(isUuidV4(made));
        QCOMPARE(outboxRow(rig.database, made).payloadJson,
                 QStringLiteral(R"({"amount":3,"clientUuid":"%1"})").arg(made));

        // A UUID used twice is refused by the database instead of overwriting the first document.
        // The count below stays at 2: u-1 and the generated one.
        QCOMPARE(kindOf(failureOf(rig.engine.enqueue(documents::payment, payload, QStringLiteral("u-1")))),
                 QStringLiteral("database"));
        QCOMPARE(outboxRows(rig.database).size(), 2);
        QCOMPARE(wait(rig.engine.pendingCount()), 2);
    }

    // The 250 rows must leave as 100, 100 and 50, and the order has to hold across the batch
    // borders too.
    void uploadsOldestFirstInBatchesOfHundred()
    {
        SyncRig rig;
        const QStringList uuids = enqueueSales(rig.engine, 250);
        // Creation times in a shuffled order: the upload follows them, not the insertion.
        QList<std::pair<QString, qint64>> times;
        // 97 and 250 share no factor, so the 250 offsets are all different: 0, 97, 194, 41 and so
        // on. Equal times would leave the expected order undecided. The rows are at most 1000
        // seconds old, far from being pruned.
        for (int i = 0; i < 250; ++i)
            times.append({uuids[i], nowSeconds() - 1000 + (i * 97) % 250});
        QVERIFY(setCreatedAt(rig.database, times));
        std::sort(times.begin(), times.end(),
                  [](const auto &a, const auto &b) { return a.second < b.second; });
        QStringList expected;
        for (const auto &t : times)
            expected << t.first;

        // The return value counts the rows marked as uploaded over all batches, not the requests.
        QCOMPARE(wait(rig.engine.pushPending()), 250);

        const auto batches = rig.store.batches();
        QCOMPARE(batches.size(), size_t(3));
        QCOMPARE(batches[0].size(), size_t(100));
        QCOMPARE(batches[1].size(), size_t(100));
        QCOMPARE(batches[2].size(), size_t(50));
        // Joining the three lists checks the order within each batch and from one batch to the
        // next in a single comparison.
        QCOMPARE(uuidsOf(batches[0]) + uuidsOf(batches[1]) + uuidsOf(batches[2]), expected);

        // No device id was set beforehand, so the one found here was generated by the engine and
        // saved.
        const QString device = rig.preferences.text(QStringLiteral("sync.deviceId")).value_or(QString());
        QVERIFY(isUuidV4(device));
        for (const RecordedRequest &r : rig.server.requestsTo("POST", "/sync/push")) {
            const bj::value sent = r.json();
            for (const bj::value &item : sent.as_array()) {
                const bj::object &o = item.as_object();
                // Exactly three members, with the entity first. An added or reordered member fails
                // here even if the service would accept it.
                QCOMPARE(o.size(), size_t(3));
                QCOMPARE(std::string(o.begin()[0].key()), std::string("entity"));
                QCOMPARE(o.at("entity").as_string(), "sales_order");
                QCOMPARE(json::toQString(o.at("deviceId").as_string()), device);
                QVERIFY(o.at("payload").is_object()); // the document itself, not its text
                QCOMPARE(o.at("payload").as_object().at("type").as_string(), "INVOICE");
            }
        }
        QCOMPARE(wait(rig.engine.pendingCount()), 0);
        for (const db::OutboxItem &row : outboxRows(rig.database))
            QVERIFY(row.synced);
        QVERIFY(!rig.engine.lastError());

        // The device id is kept for later runs and other engines on this till.
        SyncEngine again(rig.client, rig.database, rig.preferences);
        QCOMPARE(again.deviceId(), device);
    }

    // The id is set after the rig has built its engine, so the engine may not fix its device id
    // before it is needed. The value is no UUID, which shows that stored text is taken as it is.
    void storedDeviceIdIsUsed()
    {
        SyncRig rig;
        rig.preferences.setValue(QStringLiteral("sync.deviceId"), QStringLiteral("till-7"));
        enqueueSales(rig.engine, 1);
        QCOMPARE(wait(rig.engine.pushPending()), 1);
        QCOMPARE(rig.store.document(saleUuid(0).toStdString()).deviceId, std::string("till-7"));
    }

    // Stored documents are sent as their stored text: texts beyond ASCII,
    // quotes, backslashes and control characters arrive as they were
    // written, and so does a device id that needs escaping.
    void documentsArriveAsWritten()
    {
        SyncRig rig;
        rig.preferences.setValue(QStringLiteral("sync.deviceId"), QStringLiteral("till \"7\" \\ Accra"));
        const bj::object payload{{"customer", "Akosua Frimpong – café ₵ 🙂"},
                                 {"note", "line\none \"quoted\" \\ tab\t"},
                                 {"lines", bj::array{bj::object{{"qty", 2}, {"price", 12.5}}}},
                                 {"empty", ""}};
        // The UUID given by the caller is neither version 4 nor ASCII. It is used unchanged both
        // as the row's key and inside the document.
        const QString uuid = wait(rig.engine.enqueue(documents::salesOrder, payload, QStringLiteral("u-π")));
        QCOMPARE(wait(rig.engine.pushPending()), 1);

        const PushStore::Document stored = rig.store.document(uuid.toStdString());
        QCOMPARE(stored.deviceId, std::string("till \"7\" \\ Accra"));
        QCOMPARE(stored.entity, std::string("sales_order"));
        // The one difference allowed between what was handed in and what arrives is the added
        // clientUuid.
        bj::object expected = payload;
        expected["clientUuid"] = "u-π";
        // Compared as parsed objects, because equality of JSON objects ignores the order of
        // members and the way characters were escaped.
        QCOMPARE(json::parse(stored.payload).as_object(), expected);
    }

    // The rows spell out how a refusal's text is chosen: the error if it is there and not null,
    // else the status, else the word "rejected". A value that is not text is written out, so 42
    // becomes "42".
    void refusalText_data()
    {
        QTest::addColumn<bj::object>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("error wins") << bj::object{{"status", "rejected"}, {"error", "Bad total"}}
                                    << QStringLiteral("Bad total");
        QTest::newRow("status without error")
            << bj::object{{"status", "rejected"}} << QStringLiteral("rejected");
        QTest::newRow("another status") << bj::object{{"status", "invalid"}} << QStringLiteral("invalid");
        QTest::newRow("neither") << bj::object{} << QStringLiteral("rejected");
        QTest::newRow("null error") << bj::object{{"status", "rejected"}, {"error", nullptr}}
                                    << QStringLiteral("rejected");
        QTest::newRow("error not text")
            << bj::object{{"status", "rejected"}, {"error", 42}} << QStringLiteral("42");
        QTest::newRow("status not text") << bj::object{{"status", 7}} << QStringLiteral("7");
        // Accepting words are matched exactly. "Applied" with a capital is not "applied", so the
        // row counts as refused and its error text is kept.
        QTest::newRow("error beside an accepting status")
            << bj::object{{"status", "Applied"}, {"error", "case matters"}} << QStringLiteral("case matters");
    }

    // One accepted and one refused document share a batch, which shows that each verdict touches
    // its own row only.
    void refusalText()
    {
        QFETCH(bj::object, result);
        QFETCH(QString, text);
        SyncRig rig;
        const QStringList uuids = enqueueSales(rig.engine, 2);
        rig.store.refuse(uuids[1].toStdString(), result);

        // Only the accepted document is counted. A refusal is a normal result of the run and does
        // not make it throw.
        QCOMPARE(wait(rig.engine.pushPending()), 1);
        const db::OutboxItem refused = outboxRow(rig.database, uuids[1]);
        QCOMPARE(refused.attempts, 1);
        QCOMPARE(refused.lastError, std::optional<QString>(text));
        QVERIFY(!refused.synced);
        // The refusal's text is kept twice, on the row and as the engine's last error.
        QCOMPARE(rig.engine.lastError(), std::optional<QString>(text));
        QVERIFY(outboxRow(rig.database, uuids[0]).synced);
        QCOMPARE(wait(rig.engine.pendingCount()), 1);
    }

    // Follows one refused row up to the limit of five attempts. Its two neighbours are accepted in
    // the first run, so the counts inside the loop speak of the refused row alone.
    void fifthRefusalParksTheRowInView()
    {
        SyncRig rig;
        const QStringList uuids = enqueueSales(rig.engine, 3);
        rig.store.refuse(uuids[1].toStdString(),
                         bj::object{{"status", "rejected"}, {"error", "Unknown product"}});
        // After run 4 the row has 4 attempts and is still pending (1 pending, 0 parked). After run
        // 5 it has 5 attempts and has changed sides (0 pending, 1 parked).
        for (int run = 1; run <= 5; ++run) {
            wait(rig.engine.pushPending());
            QCOMPARE(outboxRow(rig.database, uuids[1]).attempts, run);
            QCOMPARE(wait(rig.engine.pendingCount()), run < 5 ? 1 : 0);
            QCOMPARE(wait(rig.engine.parkedCount()), run < 5 ? 0 : 1);
        }
        // One request for each run: the first carried three rows, the other four carried just the
        // refused one.
        QCOMPARE(rig.store.requestCount(), 5);

        // Parked: never sent again, never counted as pending, never deleted, but listed.
        QCOMPARE(wait(rig.engine.pushPending()), 0);
        QCOMPARE(rig.store.requestCount(), 5);
        const QList<db::OutboxItem> parked = wait(rig.engine.parkedItems());
        QCOMPARE(parked.size(), 1);
        QCOMPARE(parked[0].clientUuid, uuids[1]);
        QCOMPARE(parked[0].lastError, std::optional<QString>(QStringLiteral("Unknown product")));
        // The first number is pending, the second parked.
        QCOMPARE(wait(rig.engine.counts()), (db::OutboxCounts{0, 1}));
        // The two uploaded rows are too young to be pruned, and the parked one is kept, so all
        // three are still there.
        QCOMPARE(outboxRows(rig.database).size(), 3);
    }

    void rowsTheReplyDoesNotNameAreUntouched()
    {
        SyncRig rig;
        const QStringList uuids = enqueueSales(rig.engine, 3);
        // Starting from 2 attempts and an earlier error makes either mistake visible: counting up
        // would give 3, and resetting would give 0 and no error.
        QVERIFY(editOutboxRow(rig.database, uuids[1],
                              QStringLiteral("\"attempts\" = 2, \"last_error\" = 'earlier'")));
        // The store leaves this UUID out of its reply, so the row was sent but has no verdict.
        rig.store.omit(uuids[1].toStdString());

        QCOMPARE(wait(rig.engine.pushPending()), 2);
        const db::OutboxItem unnamed = outboxRow(rig.database, uuids[1]);
        QCOMPARE(unnamed.attempts, 2);
        QCOMPARE(unnamed.lastError, std::optional<QString>(QStringLiteral("earlier")));
        QVERIFY(!unnamed.synced);
        // The 'earlier' text belongs to the row. The engine's own last error reflects verdicts met
        // in the run, and here there was no refusal.
        QVERIFY(!rig.engine.lastError());

        // Lifts the omission and forgets the recorded batches, so batch 0 below is the second
        // run's. It holds only the row that had no verdict.
        rig.store.clear();
        QCOMPARE(wait(rig.engine.pushPending()), 1);
        QCOMPARE(uuidsOf(rig.store.batches().at(0)), QStringList{uuids[1]});
        QCOMPARE(wait(rig.engine.pendingCount()), 0);
    }

    void refusalCountsFromTheAttemptsTheRunSelected()
    {
        SyncRig rig;
        const QStringList uuids = enqueueSales(rig.engine, 1);
        // The row starts at 3, so that one refusal gives 4 while counting both results would give
        // 5 and park it.
        QVERIFY(editOutboxRow(rig.database, uuids[0], QStringLiteral("\"attempts\" = 3")));
        // The same document refused twice in one reply counts one attempt.
        rig.server.reply(
            "POST", "/sync/push",
            Reply::of(bj::object{{"results", bj::array{bj::object{{"clientUuid", uuids[0].toStdString()},
                                                                  {"status", "rejected"}},
                                                       bj::object{{"clientUuid", uuids[0].toStdString()},
                                                                  {"status", "rejected"},
                                                                  {"error", "second"}}}}}));
        QCOMPARE(wait(rig.engine.pushPending()), 0);
        const db::OutboxItem row = outboxRow(rig.database, uuids[0]);
        QCOMPARE(row.attempts, 4);
        // The two places keep different texts: the row ends with the later result's "second",
        // while the engine keeps the first refusal's text, "rejected".
        QCOMPARE(row.lastError, std::optional<QString>(QStringLiteral("second")));
        QCOMPARE(rig.engine.lastError(), std::optional<QString>(QStringLiteral("rejected")));
    }

    void resultsForRowsNotSentMarkNothing_data()
    {
        QTest::addColumn<QString>("status");
        QTest::newRow("applied") << "applied";
        QTest::newRow("duplicate-skipped") << "duplicate-skipped";
        QTest::newRow("rejected") << "rejected";
    }

    // The engine may act only on UUIDs it put into the request. Otherwise a sale could be marked
    // as uploaded without ever having been sent.
    void resultsForRowsNotSentMarkNothing()
    {
        QFETCH(QString, status);
        SyncRig rig;
        const QStringList sent = enqueueSales(rig.engine, 1);
        // The number of the sale made further down, computed now because the reply has to be set
        // before the upload starts.
        const QString later = saleUuid(1);
        // A misbehaving service answers also for a sale recorded while the upload waited.
        rig.server.reply(
            "POST", "/sync/push",
            Reply::of(bj::object{{"results", bj::array{bj::object{{"clientUuid", sent[0].toStdString()},
                                                                  {"status", "applied"}},
                                                       bj::object{{"clientUuid", later.toStdString()},
                                                                  {"status", status.toStdString()}}}}})
                .delayed(300));
        // A QCoro task starts running when it is called, so the upload is under way before it is
        // awaited.
        QCoro::Task<int> upload = rig.engine.pushPending();
        // Waits until the request has reached the server. From then on the batch is fixed, and the
        // delayed reply leaves time to record the next sale.
        QTRY_COMPARE(rig.server.countOf("POST", "/sync/push"), 1);
        QCOMPARE(enqueueSales(rig.engine, 1, 1), QStringList{later});

        // Two results came back, but only the one for the sent row counts.
        QCOMPARE(wait(std::move(upload)), 1);
        QVERIFY(outboxRow(rig.database, sent[0]).synced);
        const db::OutboxItem unsent = outboxRow(rig.database, later);
        // Still unsynced, without an attempt or an error, whichever status the reply claimed. The
        // next run can therefore send it as a fresh row.
        QVERIFY(!unsent.synced);
        QCOMPARE(unsent.attempts, 0);
        QVERIFY(!unsent.lastError);
        QVERIFY(!rig.engine.lastError());
        QCOMPARE(wait(rig.engine.pendingCount()), 1);
    }

    // Age is counted from created_at, not from the upload. A row accepted by this very run can be
    // deleted at its end if it is old enough.
    void uploadedRowsArePrunedAfterSevenDays()
    {
        SyncRig rig;
        const QStringList uuids = enqueueSales(rig.engine, 3);
        // u0 made 8 days ago and accepted now; u1 uploaded and 6 days old; u2 uploaded and 8 days old.
        QVERIFY(setCreatedAt(rig.database, {{uuids[0], nowSeconds() - 8 * 86400},
                                            {uuids[1], nowSeconds() - 6 * 86400},
                                            {uuids[2], nowSeconds() - 8 * 86400}}));
        QVERIFY(editOutboxRow(rig.database, uuids[1], QStringLiteral("\"synced\" = 1")));
        QVERIFY(editOutboxRow(rig.database, uuids[2], QStringLiteral("\"synced\" = 1")));

        QCOMPARE(wait(rig.engine.pushPending()), 1);
        // The pruned row had reached the service first. The store holds u0 alone, as the other two
        // were already marked and not sent again.
        QCOMPARE(rig.store.size(), size_t(1));
        const QList<db::OutboxItem> rows = outboxRows(rig.database);
        QCOMPARE(rows.size(), 1);
        // Of the three uploaded rows, only the one aged 6 days survives.
        QCOMPARE(rows[0].clientUuid, uuids[1]);
    }

    void emptyOutboxSendsNothingAndPrunes()
    {
        SyncRig rig;
        // An error has to be there for its clearing to be seen. This comes before the test's own
        // row, because it makes a run itself and a run prunes.
        leaveLastError(rig, "earlier");
        const QStringList uuids = enqueueSales(rig.engine, 1);
        QVERIFY(setCreatedAt(rig.database, {{uuids[0], nowSeconds() - 8 * 86400}}));
        QVERIFY(editOutboxRow(rig.database, uuids[0], QStringLiteral("\"synced\" = 1")));

        QCOMPARE(wait(rig.engine.pushPending()), 0);
        // The run above went to another server, so 0 here speaks of this run only.
        QCOMPARE(rig.server.countOf("POST", "/sync/push"), 0);
        // A run with nothing to send still counts as a success and clears the earlier error.
        QVERIFY(!rig.engine.lastError());
        QVERIFY(outboxRows(rig.database).isEmpty());
    }

    // Covers failures that concern the run and not a document: error statuses, replies whose shape
    // is wrong, and no reply at all. Each row names the word kindOf() must give.
    void failedRunCountsNoAttempt_data()
    {
        QTest::addColumn<int>("fate"); // 0: a canned reply, 1: no answer
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("failure");
        QTest::newRow("401") << 0 << 401 << R"({"error":"Session expired"})"
                             << "api 401";
        QTest::newRow("500") << 0 << 500 << "<html>down</html>"
                             << "api 500";
        QTest::newRow("reply without results") << 0 << 200 << R"({"ok":true})"
                                               << "format";
        QTest::newRow("results not a list") << 0 << 200 << R"({"results":{}})"
                                            << "format";
        // A list with an unusable element fails as a whole; the element is not skipped.
        QTest::newRow("result not an object") << 0 << 200 << R"({"results":[1]})"
                                              << "format";
        QTest::newRow("malformed") << 0 << 200 << R"({"results":[)"
                                   << "format";
        QTest::newRow("reply not an object") << 0 << 200 << R"([])"
                                             << "format";
        QTest::newRow("empty reply") << 0 << 200 << ""
                                     << "format";
        // The status and body are unused here, because the connection is dropped without an
        // answer.
        QTest::newRow("no answer") << 1 << 0 << ""
                                   << "offline";
    }

    // No verdict on a document was received, so nothing about the rows may change. Were attempts
    // counted here, five outages would park good sales.
    void failedRunCountsNoAttempt()
    {
        QFETCH(int, fate);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, failure);
        SyncRig rig;
        leaveLastError(rig, "earlier");
        // Counts the calls of the unauthorized handler, which must run once for a 401 and not at
        // all for the other failures.
        int signedOut = 0;
        rig.client.setToken(QStringLiteral("t0k"));
        rig.client.setOnUnauthorized([&] { ++signedOut; });
        const QStringList uuids = enqueueSales(rig.engine, 3);
        // One row has a history and the other two have none, so both a reset and an increase of
        // attempts would show.
        QVERIFY(
            editOutboxRow(rig.database, uuids[0], QStringLiteral("\"attempts\" = 1, \"last_error\" = 'x'")));
        // An uploaded row old enough to prune: a failed run must not prune.
        const QString old = enqueueSales(rig.engine, 1, 9).front();
        QVERIFY(setCreatedAt(rig.database, {{old, nowSeconds() - 8 * 86400}}));
        QVERIFY(editOutboxRow(rig.database, old, QStringLiteral("\"synced\" = 1")));
        // The fate chooses first. An empty body needs its own kind of reply, and the remaining
        // rows send their text with the given status.
        rig.server.reply("POST", "/sync/push",
                         fate == 1        ? Reply::drop()
                         : body.isEmpty() ? Reply::empty(status)
                                          : Reply::json(body.toStdString(), status));

        QCOMPARE(kindOf(failureOf(rig.engine.pushPending())), failure);
        QCOMPARE(outboxRow(rig.database, uuids[0]).attempts, 1);
        QCOMPARE(outboxRow(rig.database, uuids[0]).lastError, std::optional<QString>(QStringLiteral("x")));
        for (int i = 1; i < 3; ++i) {
            QCOMPARE(outboxRow(rig.database, uuids[i]).attempts, 0);
            QVERIFY(!outboxRow(rig.database, uuids[i]).lastError);
        }
        QCOMPARE(wait(rig.engine.pendingCount()), 3);
        // A failed run keeps the previous error, unlike an empty one, which clears it.
        QCOMPARE(rig.engine.lastError(), std::optional<QString>(QStringLiteral("earlier")));
        // Three pending rows and the old uploaded one: pruning happens only after a run that got
        // through.
        QCOMPARE(outboxRows(rig.database).size(), 4);
        QCOMPARE(signedOut, status == 401 ? 1 : 0);

        // The next run sends the same rows again.
        rig.store.install(rig.server);
        // The store is back as the answering side, and all three rows are accepted, including the
        // one with an earlier attempt.
        QCOMPARE(wait(rig.engine.pushPending()), 3);
        QCOMPARE(rig.store.size(), size_t(3));
    }

    // Marks are saved batch by batch, so a failure later in the run does not undo what the service
    // has already confirmed.
    void laterBatchFailureKeepsEarlierMarks()
    {
        SyncRig rig;
        enqueueSales(rig.engine, 150);
        int requests = 0;
        // The store answers the first request and every later one is dropped. The number of
        // requests is not checked, since the HTTP client may repeat a dropped one.
        rig.server.route("POST", "/sync/push", [&](const RecordedRequest &r) {
            return ++requests == 1 ? rig.store.handle(r) : Reply::drop();
        });
        QCOMPARE(kindOf(failureOf(rig.engine.pushPending())), QStringLiteral("offline"));
        // 150 rows less the 100 of the first batch leaves 50 for the next run.
        QCOMPARE(wait(rig.engine.pendingCount()), 50);
        int synced = 0;
        for (const db::OutboxItem &row : outboxRows(rig.database)) {
            // Adds the flag as 0 or 1, so the sum is the number of uploaded rows.
            synced += row.synced;
            QCOMPARE(row.attempts, 0);
        }
        QCOMPARE(synced, 100);
    }

    // The worst moment for a connection to break: the documents are stored but the confirmation is
    // lost. Sending them again is harmless because the service knows them by their UUID.
    void lostReplyIsRecognisedByTheNextRun()
    {
        SyncRig rig;
        const QStringList uuids = enqueueSales(rig.engine, 3);
        rig.store.setDropAfterApplying(true);

        QCOMPARE(kindOf(failureOf(rig.engine.pushPending())), QStringLiteral("offline"));
        rig.store.setDropAfterApplying(false);
        QCOMPARE(rig.store.size(), size_t(3));        // the service has them ...
        QCOMPARE(wait(rig.engine.pendingCount()), 3); // ... the till does not know
        for (const QString &u : uuids)
            QCOMPARE(outboxRow(rig.database, u).attempts, 0);

        // The HTTP client may have repeated the request within the first run, which would already
        // have raised this counter. Only the growth from here on belongs to the second run.
        const int skippedBefore = rig.store.duplicatesSkipped();
        // A document reported as a known duplicate counts as uploaded, so the run returns 3 and no
        // row stays pending.
        QCOMPARE(wait(rig.engine.pushPending()), 3);
        QCOMPARE(rig.store.duplicatesSkipped() - skippedBefore, 3);
        QCOMPARE(wait(rig.engine.pendingCount()), 0);
        QCOMPARE(rig.store.size(), size_t(3));
        for (const QString &u : uuids)
            QCOMPARE(rig.store.timesStored(u.toStdString()), 1);
    }

    void overlappingRunsStoreEachDocumentOnce()
    {
        SyncRig rig;
        const QStringList uuids = enqueueSales(rig.engine, 120);
        // The till's upload after a sale beside the loop's pass.
        auto both = [](SyncEngine &engine) -> QCoro::Task<int> {
            // Both runs are started before either is awaited, so the second selects its rows while
            // the first has not yet marked them.
            QCoro::Task<int> a = engine.pushPending();
            QCoro::Task<int> b = engine.pushPending();
            const int first = co_await std::move(a);
            const int second = co_await std::move(b);
            co_return first + second;
        };
        // Each run counts its own 120 rows, giving 240, though the store holds 120. The other 120
        // were answered as duplicates.
        QCOMPARE(wait(both(rig.engine)), 240);
        QCOMPARE(rig.store.size(), size_t(120));
        QCOMPARE(rig.store.duplicatesSkipped(), 120);
        for (const QString &u : uuids)
            QCOMPARE(rig.store.timesStored(u.toStdString()), 1);
        QCOMPARE(wait(rig.engine.pendingCount()), 0);
    }

    void submitOrQueue_data()
    {
        QTest::addColumn<int>("fate"); // 0: answer, 1: no answer, 2: refusal, 3: malformed answer
        QTest::addColumn<QString>("outcome");
        QTest::newRow("answered") << 0 << "sent";
        QTest::newRow("no answer") << 1 << "queued";
        QTest::newRow("refused") << 2 << "api 422";
        QTest::newRow("malformed answer") << 3 << "format";
    }

    // Sends a payment directly and checks the three ways it can finish: answered, kept for a later
    // upload, or failed with an exception for the caller.
    void submitOrQueue()
    {
        QFETCH(int, fate);
        QFETCH(QString, outcome);
        SyncRig rig;
        // Indexed by fate, so the order must stay that of the data rows: answer, drop, refusal,
        // malformed.
        const Reply replies[] = {Reply::json(R"({"id":"p-1"})", 201), Reply::drop(),
                                 Reply::json(R"({"error":"Amount too large"})", 422), Reply::json("{oops")};
        rig.server.reply("POST", "/payments", replies[fate]);
        const bj::object payment{{"invoiceId", "inv-1"}, {"amount", 20.0}};

        QString got;
        std::optional<bj::value> body;
        try {
            // The namespace is needed because this slot has the same name and would be found
            // first.
            const SubmitOutcome out = wait(tandivo::submitOrQueue(rig.engine, documents::payment, payment));
            got = out.how == Submitted::sent ? QStringLiteral("sent") : QStringLiteral("queued");
            body = out.body;
        } catch (...) {
            got = kindOf(std::current_exception());
        }
        QCOMPARE(got, outcome);

        // A dropped request may be sent again by the HTTP client itself: with the same UUID.
        const auto posts = rig.server.requestsTo("POST", "/payments");
        QVERIFY(!posts.empty());
        const bj::object posted = posts[0].json().as_object();
        const QString postedUuid = json::toQString(posted.at("clientUuid").as_string());
        QVERIFY(isUuidV4(postedUuid));
        QCOMPARE(posted.at("invoiceId").as_string(), "inv-1");
        // Equal bodies mean equal UUIDs, which is what lets the service recognise a repeat.
        for (const RecordedRequest &again : posts)
            QCOMPARE(again.body, posts[0].body);

        const QList<db::OutboxItem> rows = outboxRows(rig.database);
        // No answer leaves the document in the outbox under the UUID already posted. If the post
        // did arrive after all, the later upload is recognised as the same document.
        if (outcome == QLatin1String("queued")) {
            QVERIFY(!body);
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].clientUuid, postedUuid);
            QCOMPARE(rows[0].entity, QStringLiteral("payment"));
            QCOMPARE(
                json::toQString(json::parse(rows[0].payloadJson).as_object().at("clientUuid").as_string()),
                postedUuid);
        } else if (outcome == QLatin1String("sent")) {
            // Written down before it went, marked uploaded once answered.
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].clientUuid, postedUuid);
            QVERIFY(rows[0].synced);
        } else {
            // A refused post and one with an unreadable answer both reach the caller as exceptions
            // and leave no row, so no later run uploads the document behind the caller's back.
            QVERIFY(rows.isEmpty());
        }
        if (outcome == QLatin1String("sent"))
            QCOMPARE(json::writeJson(*body), std::string(R"({"id":"p-1"})"));
    }

    // Payments are covered by the test above; these are further kinds, each posted to its own
    // path.
    void postedDocumentIsWrittenDownBeforeItGoes_data()
    {
        QTest::addColumn<QString>("entity");
        for (const DocumentKind &kind : {documents::purchaseReceive, documents::supplierPayment,
                                         documents::cashEntry, documents::stockAdjustment})
            QTest::newRow(kind.entity.toLatin1().constData()) << kind.entity.toString();
    }

    // Holds the answer back to look at the outbox while the post is on its way, then releases it
    // and looks again.
    void postedDocumentIsWrittenDownBeforeItGoes()
    {
        QFETCH(QString, entity);
        // The data row carries only the entity's text, so the kind is looked up again. Every kind
        // named in the data function must be in documents::all.
        const DocumentKind kind =
            *std::find_if(documents::all.begin(), documents::all.end(),
                          [&](const DocumentKind &k) { return k.entity == entity; });
        SyncRig rig;
        // Shared between this test and the handler that waits for it. The handler must not block
        // the test's own thread, which is the one that sets the flag.
        std::atomic<bool> answer{false};
        rig.server.route("POST", kind.path.toString().toStdString(), [&](const RecordedRequest &) {
            while (!answer)
                QThread::msleep(10);
            return Reply::json(R"({"id":"d-1"})", 201);
        });
        const QString uuid = uuidV4();
        QCoro::Task<SubmitOutcome> sending =
            tandivo::submitOrQueue(rig.engine, kind, bj::object{{"amount", 5.0}}, uuid);
        // Once the request has been counted, the post is certainly out and its handler is waiting.
        QTRY_COMPARE(rig.server.countOf("POST", kind.path.toString().toStdString()), 1);

        // On its way: a till killed now finds it pending; this till's own
        // uploads leave it to the post.
        const QList<db::OutboxItem> rows = outboxRows(rig.database);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].clientUuid, uuid);
        QCOMPARE(rows[0].entity, entity);
        QVERIFY(!rows[0].synced);
        // The row is unsynced, yet the run sends nothing: a document being posted is held back
        // from uploads, which avoids sending it twice.
        QCOMPARE(wait(rig.engine.pushPending()), 0);
        QCOMPARE(rig.server.countOf("POST", "/sync/push"), 0);

        // Has to come before the wait below, which would otherwise have no answer to wait for.
        answer = true;
        QCOMPARE(wait(std::move(sending)).how, Submitted::sent);
        QVERIFY(outboxRow(rig.database, uuid).synced);
        QCOMPARE(wait(rig.engine.pendingCount()), 0);
    }

    // A pull replaces, it does not merge: rows missing from the new reply must be gone afterwards.
    void pullReplacesTheThreeTables()
    {
        SyncRig rig;
        rig.server.reply("GET", "/sync/pull", Reply::of(pullReply({"p1", "p2"}, {"c1"}, {"s1"})));
        wait(rig.engine.pullDown(QStringLiteral("b 1")));
        // The space in the branch id tests the encoding of the query; the server must read back
        // the same text.
        QCOMPARE(rig.server.requestsTo("GET", "/sync/pull").back().param("branchId"), std::string("b 1"));
        // Each element is kept whole as JSON text beside its id, with 2.0 still written as a
        // decimal number.
        QCOMPARE(cachedIds(rig.database, QStringLiteral("cached_products")),
                 QStringList({QStringLiteral(R"(p1={"id":"p1","name":"n-p1","price":2.0})"),
                              QStringLiteral(R"(p2={"id":"p2","name":"n-p2","price":2.0})")}));
        QCOMPARE(tableCount(rig.database, QStringLiteral("cached_customers")), 1);
        QCOMPARE(tableCount(rig.database, QStringLiteral("cached_stock")), 1);

        // An empty product list is a valid answer and empties that table. c1 and s1 must give way
        // to the new ids.
        rig.server.reply("GET", "/sync/pull", Reply::of(pullReply({}, {"c2", "c3"}, {"s2"})));
        wait(rig.engine.pullDown(std::nullopt));
        // Without a branch the parameter is left out altogether, not sent empty.
        QCOMPARE(rig.server.requestsTo("GET", "/sync/pull").back().rawQuery, std::string());
        QCOMPARE(tableCount(rig.database, QStringLiteral("cached_products")), 0);
        QCOMPARE(cachedIds(rig.database, QStringLiteral("cached_customers")).size(), 2);
        QCOMPARE(cachedIds(rig.database, QStringLiteral("cached_stock")).front().left(3),
                 QStringLiteral("s2="));
    }

    void failedPullKeepsTheTables_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("failure");
        // The products here are valid and differ from the stored ones, and the fault comes only
        // with the second "c" among the customers. A write that was not undone as a whole would
        // leave "a" in the products table.
        QTest::newRow("repeated id")
            << R"({"products":[{"id":"a"}],"customers":[{"id":"c"},{"id":"c"}],"stockItems":[]})"
            << "database";
        // All three lists are required. A missing one is a format error and is not read as an
        // empty list.
        QTest::newRow("no stockItems") << R"({"products":[],"customers":[]})"
                                       << "format";
        QTest::newRow("id missing") << R"({"products":[{"name":"x"}],"customers":[],"stockItems":[]})"
                                    << "format";
        QTest::newRow("id not text") << R"({"products":[{"id":5}],"customers":[],"stockItems":[]})"
                                     << "format";
        QTest::newRow("element not an object") << R"({"products":["a"],"customers":[],"stockItems":[]})"
                                               << "format";
        QTest::newRow("list not a list") << R"({"products":{},"customers":[],"stockItems":[]})"
                                         << "format";
        QTest::newRow("reply not an object") << R"([])"
                                             << "format";
    }

    void failedPullKeepsTheTables()
    {
        QFETCH(QString, reply);
        QFETCH(QString, failure);
        SyncRig rig;
        rig.server.reply("GET", "/sync/pull", Reply::of(pullReply({"p1"}, {"c1"}, {"s1"})));
        wait(rig.engine.pullDown(std::nullopt));
        // The snapshot holds ids and JSON of all three tables, so a changed document shows up even
        // where the ids stay the same.
        const QStringList before = cachedIds(rig.database, QStringLiteral("cached_products")) +
                                   cachedIds(rig.database, QStringLiteral("cached_customers")) +
                                   cachedIds(rig.database, QStringLiteral("cached_stock"));

        rig.server.reply("GET", "/sync/pull", Reply::json(reply.toStdString()));
        QCOMPARE(kindOf(failureOf(rig.engine.pullDown(std::nullopt))), failure);
        QCOMPARE(cachedIds(rig.database, QStringLiteral("cached_products")) +
                     cachedIds(rig.database, QStringLiteral("cached_customers")) +
                     cachedIds(rig.database, QStringLiteral("cached_stock")),
                 before);
    }

    void pullWithoutAnswerUsesTheSavedReplyOfTheBranch()
    {
        SyncRig rig;
        db::ResponseCache cache(rig.database);
        rig.client.setCache(&cache);
        rig.server.reply("GET", "/sync/pull", Reply::of(pullReply({"p1", "p2"}, {"c1"}, {"s1"})));
        wait(rig.engine.pullDown(QStringLiteral("b1")));
        // Built from the same path and query as the engine's pull, so that it names the entry
        // which that pull saves.
        const QString key = rig.client.cacheKey(QStringLiteral("/sync/pull"),
                                                {{QStringLiteral("branchId"), QStringLiteral("b1")}});
        // Polls for up to 500 turns until the reply can be read back. Without this, the dropped
        // pull could come before the save and fail as offline.
        for (int i = 0; i < 500 && !wait(cache.read(key)); ++i)
            spin(10); // the save runs in the background

        // Empties the tables, so the rows found after the next pull can only have come from the
        // saved reply.
        wait(db::ReferenceStore(rig.database).replaceAll({}));
        QCOMPARE(tableCount(rig.database, QStringLiteral("cached_products")), 0);

        rig.server.reply("GET", "/sync/pull", Reply::drop());
        // Returns normally: with a saved reply at hand, a missing answer is not a failure, and the
        // tables are filled as after a live pull.
        wait(rig.engine.pullDown(QStringLiteral("b1")));
        QCOMPARE(cachedIds(rig.database, QStringLiteral("cached_products")).size(), 2);
        QCOMPARE(tableCount(rig.database, QStringLiteral("cached_customers")), 1);
        QCOMPARE(tableCount(rig.database, QStringLiteral("cached_stock")), 1);
        // Another branch has no saved reply.
        QCOMPARE(kindOf(failureOf(rig.engine.pullDown(QStringLiteral("b2")))), QStringLiteral("offline"));
    }
};

// Supplies a main() with an application object but no GUI, so the test has an event loop for its
// coroutines and needs no display. The include after it is required because a class with Q_OBJECT
// is declared in a source file.
QTEST_GUILESS_MAIN(TestSyncEngine)
#include "tst_sync_engine.moc"

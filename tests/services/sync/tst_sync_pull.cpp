// The pull of a large answer: read as it arrives, however long it keeps
// coming, failing only when the line falls silent for the limit, and never
// holding up the interface thread.

#include "sync_rig.h"

#include "data/remote/answer_too_large.h"
#include "loop_watch.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QElapsedTimer>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// `n` products shaped as the service sends them (nested category, variants,
// price levels, barcodes), about 450 bytes each, with one customer and one
// stock item.
std::string pullAnswer(int n)
{
    bj::array products;
    for (int i = 0; i < n; ++i) {
        const std::string id = "prd_" + std::to_string(i);
        products.push_back(bj::object{
            {"id", id},
            {"sku", "SKU-" + std::to_string(i)},
            {"name", "Product \"" + std::to_string(i) + "\" with a longer display name\n"},
            {"basePrice", 12.5 + i},
            {"costPrice", "7.25"},
            {"category", bj::object{{"id", "cat_1"}, {"name", "Household"}, {"parentId", nullptr}}},
            {"variants", bj::array{bj::object{{"id", id + "_v0"}, {"size", "M"}, {"priceDelta", 0}}}},
            {"priceListItems", bj::array{bj::object{{"pricingCategoryId", "tier_1"}, {"price", 11}}}},
            {"barcodes", bj::array{std::to_string(6001000000000ll + i)}},
            {"trackExpiry", false},
            {"notes", nullptr},
            {"description", "A plain description of the product, one or two sentences long."}});
    }
    return bj::serialize(bj::object{{"products", std::move(products)},
                                    {"customers", bj::array{bj::object{{"id", "c1"}}}},
                                    {"stockItems", bj::array{bj::object{{"id", "s1"}, {"qty", 3}}}}});
}

int productRows(db::AppDatabase &database)
{
    return wait(database.withConnection<int>([](QSqlDatabase &c) {
        QSqlQuery q(c);
        q.exec(QStringLiteral("SELECT count(*) FROM \"cached_products\""));
        return q.next() ? q.value(0).toInt() : -1;
    }));
}

QString kindOf(std::exception_ptr e)
{
    try {
        if (!e)
            return QStringLiteral("none");
        std::rethrow_exception(e);
    } catch (const OfflineException &) {
        return QStringLiteral("offline");
    } catch (const AnswerTooLargeException &) {
        return QStringLiteral("too large");
    } catch (...) {
    }
    return QStringLiteral("other");
}

} // namespace

class TestSyncPull : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // As a 126 MB catalogue over a 5 MB/s line against 20 s, scaled down: an
    // answer that takes three times the limit to arrive, never silent for
    // long, is pulled whole.
    void answerThatKeepsComingMayOutlastTheLimit()
    {
        SyncRig rig;
        rig.client.setTimeout(std::chrono::milliseconds(500));
        const std::string answer = pullAnswer(250);
        rig.server.reply("GET", "/sync/pull", Reply::slowly(answer, answer.size() / 30 + 1, 50));
        QElapsedTimer took;
        took.start();
        wait(rig.engine.pullDown(std::nullopt), std::chrono::seconds(30));
        QVERIFY2(took.elapsed() >= 1000, "the answer must outlast the limit for the test to mean anything");
        QCOMPARE(productRows(rig.database), 250);
    }

    // Silence on the line for longer than the limit ends the pull as no
    // answer, halfway or not, and the tables keep their rows.
    void answerThatFallsSilentFails()
    {
        SyncRig rig;
        rig.server.reply("GET", "/sync/pull", Reply::json(pullAnswer(3)));
        wait(rig.engine.pullDown(std::nullopt));
        rig.client.setTimeout(std::chrono::milliseconds(500));
        const std::string answer = pullAnswer(250);
        rig.server.reply("GET", "/sync/pull",
                         Reply::slowly(answer, answer.size() / 30 + 1, 20, answer.size() / 2, 1500));
        QCOMPARE(kindOf(failureOf(rig.engine.pullDown(std::nullopt), std::chrono::seconds(30))),
                 QStringLiteral("offline"));
        QCOMPARE(productRows(rig.database), 3);
        rig.server.releaseHung();
    }

    // The same at full size against the real limit: over 100 MB at 5 MB/s
    // takes more than the 20 s limit to arrive, and is pulled whole.
    void catalogueOverAFiveMegabyteLineOutlastsTheLimit()
    {
        SyncRig rig;
        rig.client.setTimeout(ApiClient::defaultTimeout);
        constexpr int products = 245000;
        const std::string answer = pullAnswer(products);
        QVERIFY(answer.size() > 105'000'000);
        // 256 KiB every 50 ms: 5 MB/s.
        rig.server.reply("GET", "/sync/pull", Reply::slowly(answer, 256 * 1024, 50));
        QElapsedTimer took;
        took.start();
        wait(rig.engine.pullDown(std::nullopt), std::chrono::minutes(25)); // a hang's limit, not the pull's
        QVERIFY2(took.elapsed() > ApiClient::defaultTimeout.count(),
                 "the answer must outlast the limit for the test to mean anything");
        QCOMPARE(productRows(rig.database), products);
    }

    // An answer that stops for the real limit fails as no answer.
    void answerSilentForTheLimitFails()
    {
        SyncRig rig;
        rig.server.reply("GET", "/sync/pull", Reply::json(pullAnswer(3)));
        wait(rig.engine.pullDown(std::nullopt));
        rig.client.setTimeout(ApiClient::defaultTimeout);
        const std::string answer = pullAnswer(2000);
        const int silentMs = int(ApiClient::defaultTimeout.count()) + 1500;
        rig.server.reply("GET", "/sync/pull",
                         Reply::slowly(answer, 256 * 1024, 50, answer.size() / 2, silentMs));
        QCOMPARE(kindOf(failureOf(rig.engine.pullDown(std::nullopt), std::chrono::minutes(1))),
                 QStringLiteral("offline"));
        QCOMPARE(productRows(rig.database), 3);
        rig.server.releaseHung();
    }

    // A timer on the interface thread keeps firing on time while a large
    // answer is read, parsed and written (compressed on the line, as the
    // service sends large answers). The bound leaves room for a loaded
    // machine and sanitizers; parsing the answer on this thread takes longer.
    void interfaceKeepsServingDuringLargePull()
    {
        SyncRig rig;
        rig.client.setTimeout(std::chrono::seconds(30));
        const std::string answer = pullAnswer(60000);
        QVERIFY(answer.size() > 25000000);
        rig.server.reply("GET", "/sync/pull", Reply::json(answer));
        LoopWatch watch;
        wait(rig.engine.pullDown(std::nullopt), std::chrono::minutes(25));
        QCOMPARE(productRows(rig.database), 60000);
        // Time spent waiting for a core on a loaded machine does not count.
        QVERIFY2(watch.longestStallMs() < 600,
                 qPrintable(QStringLiteral("the interface stalled %1 ms (%2 ms with the machine's load) over "
                                           "%3 turns")
                                .arg(watch.longestStallMs())
                                .arg(watch.longestGapMs())
                                .arg(watch.turns())));
        QVERIFY(rig.server.requestsTo("GET", "/sync/pull").back().header("Accept-Encoding").find("gzip") !=
                std::string::npos);
    }

    // A product whose name is 10 MB is left out and named, never cut; the
    // rest of the pull lands.
    void aRecordWithATextOverTheLimitIsLeftOut()
    {
        SyncRig rig;
        bj::object answer = bj::parse(pullAnswer(3)).as_object();
        answer["products"].as_array()[1].as_object()["name"] = std::string(10 * 1000 * 1000, 'n');
        rig.server.reply("GET", "/sync/pull", Reply::json(bj::serialize(answer)));
        const QList<sync::RejectedRow> rejected = wait(rig.engine.pullDown(std::nullopt)).rejected;
        QCOMPARE(rejected,
                 (QList<sync::RejectedRow>{{db::ReferenceTable::Products, QStringLiteral("prd_1")}}));
        QCOMPARE(productRows(rig.database), 2);
        QCOMPARE(sync::rejectedRowsText(rejected),
                 QStringLiteral("Left out of the pull, a text in each longer than 1 MB: product \"prd_1\"."));
    }

    // An answer declared above the 1 GiB cap ends at once with its own error.
    void answerAboveTheCapEndsClearly()
    {
        SyncRig rig;
        rig.server.reply(
            "GET", "/sync/pull",
            Reply::endless(std::string(4096, ' '), 0, size_t(ApiClient::maxBulkAnswerBytes) + 1));
        QCOMPARE(kindOf(failureOf(rig.engine.pullDown(std::nullopt))), QStringLiteral("too large"));
    }
};

QTEST_GUILESS_MAIN(TestSyncPull)
#include "tst_sync_pull.moc"

// Production as the manufacturing screens read and send it: the four
// readers over one table of JSON shapes (text forms, numbers and numeric
// text, missing keys, wrong kinds failing, a record without an id failing,
// dates with and without a zone, a date that does not read), today's band
// (completed runs of today only; a run of no date never counts), the
// material estimate, the bodies in key order, and the requests: complete
// and cancel under an action key, one UUID across a lost answer and its
// retry. Runs under each time zone.
#include "services/manufacturing/production_drafts.h"
#include "services/manufacturing/production_figures.h"
#include "services/manufacturing/production_records.h"
#include "services/manufacturing/production_service.h"

#include "core/json.h"
#include "data/remote/api_client.h"

#include "engine_home.h"
#include "standin_server.h"
#include "task_wait.h"
#include "zone_runs.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>

using namespace tandivo;
using namespace tandivo::test;

namespace {

json::bj::object objectOf(const QByteArray &text)
{
    return json::parse(text).as_object();
}

ProductionRun runOf(const char *text)
{
    return ProductionRun::fromJson(objectOf(text));
}

Recipe recipeOf(const char *text)
{
    return Recipe::fromJson(objectOf(text));
}

// A completed run of `day` at noon (local) making `good` and wasting `wasted` for `cost`.
ProductionRun made(const QDate &day, double good, double wasted, double cost = 0, const char *status = "COMPLETED")
{
    ProductionRun r;
    r.id = QStringLiteral("r");
    r.status = QString::fromLatin1(status);
    // Noon is clear of the night hour that a change to summer time skips, so the local time exists
    // on the day it starts too.
    r.date = QDateTime(day, QTime(12, 0));
    r.goodQty = good;
    r.wasteQty = wasted;
    r.materialCost = cost;
    return r;
}

using RunCheck = std::function<void(const ProductionRun &)>;

} // namespace

class TestProduction : public QObject
{
    Q_OBJECT

public:
    explicit TestProduction(QString zone) : m_zone(std::move(zone)) {}

private:
    QString m_zone;

private Q_SLOTS:
    // A quantity, status or date that is missing falls back to 0, DRAFT or none; so does a
    // quantity or date that does not read.
    void runsReadLeniently_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("runNo");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("good");
        QTest::addColumn<QDateTime>("date"); // invalid: none
        const QDateTime none;
        const QDate day(2024, 3, 5);
        QTest::newRow("numbers as text forms")
            << QByteArray(R"({"id":7,"runNo":12,"date":"2024-03-05"})") << "7" << "12" << "DRAFT" << 0.0
            << QDateTime(day, QTime(0, 0));
        // A missing run number reads as the word null, not as empty text. The quantity may be
        // numeric text.
        QTest::newRow("no run number: null")
            << QByteArray(R"({"id":"r1","status":"COMPLETED","goodQty":"12.5"})") << "r1" << "null" << "COMPLETED"
            << 12.5 << none;
        // Status is compared with its case, so this run is neither draft nor completed; the
        // quantity that is no number reads as 0.
        QTest::newRow("lower case status kept")
            << QByteArray(R"({"id":"r2","runNo":"PR-1","status":"completed","goodQty":"abc"})") << "r2" << "PR-1"
            << "completed" << 0.0 << none;
        QTest::newRow("null status: draft")
            << QByteArray(R"({"id":"r3","runNo":"PR-2","status":null,"goodQty":98,"date":"not a date"})") << "r3"
            << "PR-2" << "DRAFT" << 98.0 << none;
        // Turned into Berlin time this would be 00:30 on 6 March. It must stay 23:30 on the 5th,
        // because figures go by the day as written.
        QTest::newRow("UTC time keeps its day")
            << QByteArray(R"({"id":"r4","runNo":"PR-3","date":"2024-03-05T23:30:00Z"})") << "r4" << "PR-3" << "DRAFT"
            << 0.0 << QDateTime(day, QTime(23, 30), Qt::UTC);
        QTest::newRow("local time")
            << QByteArray(R"({"id":"r5","runNo":"PR-4","date":"2024-03-05T07:15:00"})") << "r5" << "PR-4" << "DRAFT"
            << 0.0 << QDateTime(day, QTime(7, 15));
    }
    void runsReadLeniently()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, id);
        QFETCH(QString, runNo);
        QFETCH(QString, status);
        QFETCH(double, good);
        QFETCH(QDateTime, date);
        const ProductionRun r = ProductionRun::fromJson(objectOf(json));
        QCOMPARE(r.id, id);
        QCOMPARE(r.runNo, runNo);
        QCOMPARE(r.status, status);
        QCOMPARE(r.isDraft(), status == u"DRAFT");
        QCOMPARE(r.isCompleted(), status == u"COMPLETED");
        QCOMPARE(r.goodQty, good);
        QCOMPARE(r.date.has_value(), date.isValid());
        if (date.isValid()) {
            // As given: a zone's day and time are never turned into local ones.
            QCOMPARE(r.date->date(), date.date());
            QCOMPARE(r.date->time(), date.time());
        }
    }

    void nestedRecordsRead()
    {
        // Quantities and costs come as text and numbers mixed. Null and missing mean the same for
        // optional parts: the recipe has no name, and neither has the third input, which lacks a
        // product.
        const ProductionRun r = runOf(R"({"id":"r","product":{"name":"White loaf"},"recipe":null,"batchNo":"B-7",
            "notes":null,"materialCost":"900","labourCost":80,"overheadCost":20.5,"unitCost":"10.53",
            "inputs":[{"productId":"f","product":{"name":"Flour","unit":"kg"},"quantity":"2.5","unitCost":4},
                      {"product":{"name":"Salt","unit":null},"quantity":1},
                      {"quantity":3}]})");
        QCOMPARE(r.productName, std::optional(QStringLiteral("White loaf")));
        QVERIFY(!r.recipeName);
        QCOMPARE(r.batchNo, std::optional(QStringLiteral("B-7")));
        // 900 + 80 + 20.5: material, labour and overhead, the first read from text.
        QCOMPARE(r.totalCost(), 1000.5);
        // Read from the record, not worked out: with no good quantity given there is nothing to
        // divide by.
        QCOMPARE(r.unitCost, 10.53);
        QCOMPARE(r.inputs.size(), 3);
        QCOMPARE(r.inputs[0].unit, std::optional(QStringLiteral("kg")));
        QCOMPARE(r.inputs[0].quantity * r.inputs[0].unitCost, 10.0);
        QVERIFY(!r.inputs[1].unit);
        QVERIFY(!r.inputs[2].name);
        // Null counts as an empty list; an object in its place fails, as wrongShapesFail() shows.
        QVERIFY(runOf(R"({"id":"r","inputs":null})").inputs.isEmpty());

        const Recipe mix = recipeOf(R"({"id":3,"productId":"bread","name":"White mix","product":{"name":"Bread"},
            "outputQty":"10","items":[{"productId":"f","quantity":5,"product":{"name":"Flour","costPrice":"2"}},
                                      {"productId":"s","quantity":"1"}]})");
        QCOMPARE(mix.id, QStringLiteral("3"));
        // A recipe is active unless the record says false.
        QVERIFY(mix.active);
        QCOMPARE(mix.outputQty, 10.0);
        QCOMPARE(mix.productName, std::optional(QStringLiteral("Bread")));
        QCOMPARE(mix.items.size(), 2);
        QCOMPARE(mix.items[0].costPrice, 2.0);
        QCOMPARE(mix.items[1].costPrice, 0.0); // no product: no cost price
        QVERIFY(!recipeOf(R"({"id":"old","active":false})").active);
        QVERIFY(recipeOf(R"({"id":"x","items":null})").items.isEmpty());
    }

    void wrongShapesFail_data()
    {
        QTest::addColumn<bool>("recipe");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("run without id") << false << QByteArray(R"({"runNo":"PR-1"})");
        QTest::newRow("run with null id") << false << QByteArray(R"({"id":null})");
        QTest::newRow("recipe without id") << true << QByteArray(R"({"name":"Mix"})");
        QTest::newRow("inputs not a list") << false << QByteArray(R"({"id":"r","inputs":{}})");
        QTest::newRow("input not an object") << false << QByteArray(R"({"id":"r","inputs":[3]})");
        // Stricter than the run number, which takes a number and keeps it as text: a number given
        // here fails.
        QTest::newRow("batch number a number") << false << QByteArray(R"({"id":"r","batchNo":12})");
        QTest::newRow("notes a list") << false << QByteArray(R"({"id":"r","notes":[]})");
        QTest::newRow("unit a number") << false
                                       << QByteArray(R"({"id":"r","inputs":[{"product":{"name":"F","unit":1}}]})");
        QTest::newRow("items not a list") << true << QByteArray(R"({"id":"x","items":"flour"})");
        QTest::newRow("active as text") << true << QByteArray(R"({"id":"x","active":"yes"})");
    }
    void wrongShapesFail()
    {
        QFETCH(bool, recipe);
        QFETCH(QByteArray, json);
        // Parsed outside the checks below, so a slip in a row's JSON cannot pass for the expected
        // refusal.
        const json::bj::object o = objectOf(json);
        if (recipe)
            QVERIFY_THROWS_EXCEPTION(std::exception, Recipe::fromJson(o));
        else
            QVERIFY_THROWS_EXCEPTION(std::exception, ProductionRun::fromJson(o));
    }

    // Only completed runs dated on the day count; the others add nothing, and the band stays
    // hidden when nothing counted.
    void todayBand_data()
    {
        QTest::addColumn<QList<ProductionRun>>("runs");
        QTest::addColumn<double>("made");
        QTest::addColumn<double>("wasted");
        QTest::addColumn<double>("cost");
        QTest::addColumn<bool>("shown");
        const QDate today(2027, 3, 28); // summer time starts in Berlin this night
        ProductionRun noDate = made(today, 50, 5, 100);
        noDate.date.reset();
        // 27 March 23:30 UTC is 00:30 on the 28th in Berlin. The run keeps the day it was written
        // with, so it belongs to yesterday and is left out in each zone.
        ProductionRun lateUtc = made(today, 4, 0, 8);
        lateUtc.date = QDateTime(today.addDays(-1), QTime(23, 30), Qt::UTC);
        QTest::newRow("95 and 5") << QList{made(today, 95, 5, 300)} << 95.0 << 5.0 << 300.0 << true;
        // Yesterday's 99 is left out: 10 + 5 made, 1 + 0 wasted, 20 + 7.5 in cost.
        QTest::newRow("two today and one yesterday")
            << QList{made(today, 10, 1, 20), made(today.addDays(-1), 99, 9, 999), made(today, 5, 0, 7.5)} << 15.0
            << 1.0 << 27.5 << true;
        QTest::newRow("a draft today only") << QList{made(today, 40, 2, 50, "DRAFT")} << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("cancelled today") << QList{made(today, 40, 2, 50, "CANCELLED")} << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("a run of no date") << QList{noDate} << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("UTC day before") << QList{lateUtc} << 0.0 << 0.0 << 0.0 << false;
        // Waste alone is enough to show the band, even with nothing made.
        QTest::newRow("only waste") << QList{made(today, 0, 3, 12)} << 0.0 << 3.0 << 12.0 << true;
    }
    void todayBand()
    {
        QFETCH(QList<ProductionRun>, runs);
        QFETCH(double, made);
        QFETCH(double, wasted);
        QFETCH(double, cost);
        QFETCH(bool, shown);
        // The same day as in the data function; both must change together.
        const TodayFigures t = todayFigures(runs, QDate(2027, 3, 28));
        QCOMPARE(t.made, made);
        QCOMPARE(t.wasted, wasted);
        QCOMPARE(t.cost, cost);
        QCOMPARE(t.shown(), shown);
    }

    void wasteRates()
    {
        // Waste as a percentage of good plus wasted: 5 of 100 is 5. No units at all gives 0, not a
        // division by zero.
        QCOMPARE(wasteRate(95, 5), 5.0);
        QCOMPARE(wasteRate(94, 6), 6.0);
        QCOMPARE(wasteRate(0, 0), 0.0);
        ProductionRun r = made(QDate(2027, 1, 1), 95, 5, 900);
        r.labourCost = 80;
        r.overheadCost = 20;
        // Cost over good and wasted units together: (900 + 80 + 20) / (95 + 5) = 10. Over the good
        // ones alone it would be about 10.53.
        QCOMPARE(cleanUnitCost(r), 10.0);
        QCOMPARE(cleanUnitCost(made(QDate(2027, 1, 1), 0, 0, 50)), 0.0);
    }

    void estimate_data()
    {
        QTest::addColumn<double>("yield");
        QTest::addColumn<double>("planned");
        QTest::addColumn<double>("good");
        QTest::addColumn<double>("estimate");
        // The materials cost 5 * 2 + 1 * 3 = 13 for one batch, so planned 20 at a yield of 10 is
        // two batches, 26.
        QTest::newRow("planned 20") << 10.0 << 20.0 << 0.0 << 26.0;
        // The planned quantity wins; the good units step in only when none are planned, as in the
        // next row: 5 / 10 of 13 is 6.5.
        QTest::newRow("planned over good") << 10.0 << 20.0 << 5.0 << 26.0;
        QTest::newRow("good units when none planned") << 10.0 << 0.0 << 5.0 << 6.5;
        QTest::newRow("nothing typed") << 10.0 << 0.0 << 0.0 << 0.0;
        // A yield of zero or less gives no estimate, which keeps the division from blowing up or
        // turning the cost negative.
        QTest::newRow("yields nothing") << 0.0 << 20.0 << 0.0 << 0.0;
        QTest::newRow("yields less than nothing") << -2.0 << 20.0 << 0.0 << 0.0;
    }
    void estimate()
    {
        QFETCH(double, yield);
        QFETCH(double, planned);
        QFETCH(double, good);
        QFETCH(double, estimate);
        Recipe mix = recipeOf(R"({"id":"m","productId":"bread","items":[
            {"productId":"flour","quantity":5,"product":{"costPrice":2}},
            {"productId":"sugar","quantity":1,"product":{"costPrice":3}}]})");
        mix.outputQty = yield;
        QCOMPARE(estimatedMaterials(mix, planned, good), estimate);
        QCOMPARE(estimatedMaterials(std::nullopt, planned, good), 0.0);
    }

    void recipesOffered()
    {
        // Recipe c is inactive and b makes another product, which leaves a and d in their given
        // order. The records without an active key count as active.
        const QList<Recipe> all{recipeOf(R"({"id":"a","productId":"bread","name":"A"})"),
                                recipeOf(R"({"id":"b","productId":"cake","name":"B"})"),
                                recipeOf(R"({"id":"c","productId":"bread","name":"C","active":false})"),
                                recipeOf(R"({"id":"d","productId":"bread","name":"D"})")};
        QStringList offered;
        for (const Recipe &r : recipesFor(all, QStringLiteral("bread")))
            offered << r.id;
        QCOMPARE(offered, (QStringList{QStringLiteral("a"), QStringLiteral("d")}));
        // With no product picked nothing is offered, not the whole list.
        QVERIFY(recipesFor(all, QString()).isEmpty());
    }

    void bodiesInKeyOrder()
    {
        RunDraft draft;
        draft.productId = QStringLiteral("bread");
        draft.goodQty = 5;
        // A Boost object iterates in the order its keys were inserted, so this sees the order they
        // are sent in. The size is passed because a key is a view, not a C string.
        const auto keysOf = [](const json::bj::object &o) {
            QStringList keys;
            for (const auto &kv : o)
                keys << QString::fromUtf8(kv.key().data(), int(kv.key().size()));
            return keys;
        };
        // The unset recipe and batch are left out, while quantities and costs are sent even at
        // zero.
        QCOMPARE(keysOf(draft.toJson()),
                 (QStringList{"productId", "plannedQty", "goodQty", "wasteQty", "labourCost", "overheadCost"}));
        QCOMPARE(draft.toJson().at("goodQty").to_number<double>(), 5.0);
        draft.recipeId = QStringLiteral("mix");
        draft.batchNo = QStringLiteral("B-1");
        // Once set, the recipe goes in second place and the batch last.
        QCOMPARE(keysOf(draft.toJson()), (QStringList{"productId", "recipeId", "plannedQty", "goodQty", "wasteQty", "labourCost",
                                    "overheadCost", "batchNo"}));

        RecipeDraft mix;
        mix.productId = QStringLiteral("bread");
        mix.name = QStringLiteral("Standard mix");
        mix.outputQty = 1;
        mix.items = {{QStringLiteral("flour"), 5}};
        const json::bj::object body = mix.toJson();
        QCOMPARE(keysOf(body), (QStringList{"productId", "name", "outputQty", "items"}));
        QCOMPARE(body.at("items").as_array().at(0).as_object().at("quantity").to_number<double>(), 5.0);
    }

    void actionsCarryOneUuidAcrossARetry()
    {
        StandinServer server;
        // Answers the paths that have no reply of their own; the cancel below relies on it.
        server.setFallback([](const RecordedRequest &) { return Reply::json("{}"); });
        // Losing the answer leaves the key pending, so the second call must carry the same UUID.
        server.reply("POST", "/manufacturing/runs/r1/complete", Reply::drop());
        ApiClient api(server.baseUrl());
        api.setTimeout(std::chrono::milliseconds(500));
        EngineHome engineHome(api);
        ProductionService production(api, engineHome.engine);
        ActionKey complete;
        QVERIFY_THROWS_EXCEPTION(std::exception, wait(production.complete(QStringLiteral("r1"), complete)));
        QVERIFY(complete.isPending());
        server.reply("POST", "/manufacturing/runs/r1/complete", Reply::json("{}"));
        wait(production.complete(QStringLiteral("r1"), complete));
        QVERIFY(!complete.isPending());
        // A key of its own: the cancel is another action and must not carry the UUID of the
        // completion.
        ActionKey cancel;
        wait(production.cancel(QStringLiteral("r1"), cancel));
        const std::vector<RecordedRequest> sent = server.requests();
        QCOMPARE(sent.size(), size_t(3));
        const auto uuidOf = [](const RecordedRequest &r) { return r.json().at("clientUuid").as_string(); };
        QCOMPARE(uuidOf(sent[0]), uuidOf(sent[1])); // the retry of a lost answer
        QVERIFY(!uuidOf(sent[0]).empty());
        QVERIFY(uuidOf(sent[2]) != uuidOf(sent[1]));
        QCOMPARE(sent[2].path, std::string("/manufacturing/runs/r1/cancel"));
    }

    void runsStreamAndFailOnABadRecord()
    {
        StandinServer server;
        // Neither record is full: b has no run number and a no status, and both still read.
        server.reply("GET", "/manufacturing/runs",
                     Reply::json(R"([{"id":"a","runNo":"PR-1"},{"id":"b","status":"COMPLETED"}])"));
        ApiClient api(server.baseUrl());
        EngineHome engineHome(api);
        ProductionService production(api, engineHome.engine);
        const QList<ProductionRun> runs = wait(production.runs());
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[1].id, QStringLiteral("b"));
        server.reply("GET", "/manufacturing/runs", Reply::json(R"([{"id":"a"},{"runNo":"PR-2"}])"));
        // The good record does not save the list: one without an id makes the whole read throw.
        QVERIFY_THROWS_EXCEPTION(std::exception, wait(production.runs()));
    }
};

// The application must exist before the tests, since the waits on the service need its event loop.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runInEachZone<TestProduction>(argc, argv);
}

#include "tst_production.moc"

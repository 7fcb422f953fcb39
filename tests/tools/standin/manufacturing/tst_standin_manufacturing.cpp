// The stand-in's production runs, as the built service answers them: a
// completed run takes its recipe's materials for everything made off the
// shelf and puts the good units on it, once per client UUID (a lost answer
// then a retry moves nothing more); cancelling it puts both back; and the
// refusals (completing twice, no good units, a cancelled run cancelled
// again, a completed run whose output was sold, a recipe that yields
// nothing), each leaving the stock as it was.

#include "standin_process.h"

#include "core/json.h"
#include "core/json_convert.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

const std::string kLoaf = "prod-025"; // the demo's white loaf, made by "recipe-white"
const std::string kBranch = "br-accra";

double numberIn(const bj::object &o, std::string_view key)
{
    return json::numberOr(o, key, 0);
}

} // namespace

class TestStandinManufacturing : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<StandinProcess> m_service;
    std::string m_admin;

    // What the main shop holds of each product (none held: absent).
    std::map<std::string, double> shelf()
    {
        std::map<std::string, double> out;
        const bj::value items = m_service->get("/stock/items", m_admin).json();
        for (const bj::value &v : items.as_array()) {
            const bj::object &o = v.as_object();
            if (json::textFormOrNull(o, "branchId") == QString::fromStdString(kBranch) &&
                o.at("variantId").is_null())
                out[json::textFormOrNull(o, "productId").value_or(QString()).toStdString()] = numberIn(o, "quantity");
        }
        return out;
    }

    bj::object recipe(const std::string &id)
    {
        const bj::value all = m_service->get("/manufacturing/recipes", m_admin).json();
        for (const bj::value &r : all.as_array())
            if (r.as_object().at("id").as_string() == id)
                return r.as_object();
        return {};
    }

    bj::object run(const std::string &id)
    {
        const bj::value all = m_service->get("/manufacturing/runs", m_admin).json();
        for (const bj::value &r : all.as_array())
            if (r.as_object().at("id").as_string() == id)
                return r.as_object();
        return {};
    }

    std::string draft(double good, double wasted)
    {
        const bj::object body{{"productId", kLoaf},    {"recipeId", "recipe-white"}, {"plannedQty", good + wasted},
                              {"goodQty", good},       {"wasteQty", wasted},         {"labourCost", 10.0},
                              {"overheadCost", 5.0}};
        const Answer made = m_service->send("POST", "/manufacturing/runs", body, m_admin);
        if (made.status != 201)
            return {};
        return std::string(made.json().as_object().at("id").as_string());
    }

    Answer act(const std::string &runId, const std::string &action, const std::string &uuid)
    {
        return m_service->send("POST", "/manufacturing/runs/" + runId + "/" + action,
                               bj::object{{"clientUuid", uuid}}, m_admin);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path(), QStringList{"--business", "manufacturing"});
        m_admin = m_service->signIn(kDemoAdmin);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void completingAndCancellingMoveStockOnce()
    {
        const bj::object mix = recipe("recipe-white");
        QVERIFY(!mix.empty());
        const double yield = numberIn(mix, "outputQty");
        const std::map<std::string, double> before = shelf();
        const std::string id = draft(38, 2);
        QVERIFY(!id.empty());
        QCOMPARE(shelf(), before); // a draft moves nothing

        QCOMPARE(act(id, "complete", "complete-1").status, 200);
        // The answer was lost: the retry carries the same UUID and moves nothing more.
        QCOMPARE(act(id, "complete", "complete-1").status, 200);
        std::map<std::string, double> after = shelf();
        double materials = 0;
        for (const bj::value &i : mix.at("items").as_array()) {
            const bj::object &item = i.as_object();
            const std::string material(item.at("productId").as_string());
            const double used = numberIn(item, "quantity") * 40 / yield; // good and wasted
            QCOMPARE(after[material], before.at(material) - used);
            materials += used * numberIn(item.at("product").as_object(), "costPrice");
        }
        QCOMPARE(after[kLoaf], before.at(kLoaf) + 38);
        const bj::object completed = run(id);
        QCOMPARE(completed.at("status").as_string(), "COMPLETED");
        QCOMPARE(completed.at("inputs").as_array().size(), mix.at("items").as_array().size());
        QCOMPARE(numberIn(completed, "materialCost"), std::round(materials * 100) / 100);
        QCOMPARE(numberIn(completed, "unitCost"),
                 std::round((numberIn(completed, "materialCost") + 15) / 38 * 100) / 100);
        // Another press is another action, and a completed run is not completed again.
        QCOMPARE(act(id, "complete", "complete-2").status, 409);

        QCOMPARE(act(id, "cancel", "cancel-1").status, 200);
        QCOMPARE(act(id, "cancel", "cancel-1").status, 200);
        QCOMPARE(shelf(), before);
        QCOMPARE(run(id).at("status").as_string(), "CANCELLED");
        QCOMPARE(act(id, "cancel", "cancel-2").status, 409);
    }

    void cancellingADraftOnlyMarksIt()
    {
        const std::map<std::string, double> before = shelf();
        const std::string id = draft(10, 0);
        QCOMPARE(act(id, "cancel", "draft-cancel").status, 200);
        QCOMPARE(shelf(), before);
        QCOMPARE(act(id, "complete", "draft-complete").status, 409);
        QCOMPARE(shelf(), before);
    }

    void whatCannotBeIsRefused()
    {
        // No good units: its unit cost would divide by nothing.
        const std::string empty = draft(0, 3);
        const std::map<std::string, double> before = shelf();
        const Answer nothingMade = act(empty, "complete", "empty-1");
        QCOMPARE(nothingMade.status, 409);
        QVERIFY(nothingMade.body.find("no good units") != std::string::npos);
        QCOMPARE(shelf(), before);

        // Its output sold: what it made cannot come back off the shelf.
        const std::string sold = draft(20, 0);
        QCOMPARE(act(sold, "complete", "sold-1").status, 200);
        const double onHand = shelf().at(kLoaf);
        const bj::object sale{{"branchId", kBranch}, {"productId", kLoaf}, {"quantity", -(onHand - 5)},
                              {"type", "CORRECTION"},  {"reason", "Sold"}, {"clientUuid", "sold-out"}};
        QCOMPARE(m_service->send("POST", "/stock/adjustments", sale, m_admin).status, 201);
        const std::map<std::string, double> afterSale = shelf();
        const Answer refused = act(sold, "cancel", "sold-cancel");
        QCOMPARE(refused.status, 409);
        QVERIFY2(refused.body.find("cannot be cancelled") != std::string::npos, refused.body.c_str());
        QCOMPARE(shelf(), afterSale);
        QCOMPARE(run(sold).at("status").as_string(), "COMPLETED");

        // A recipe yields more than nothing.
        const bj::object noYield{{"productId", kLoaf},
                                 {"name", "Nothing"},
                                 {"outputQty", 0},
                                 {"items", bj::array{bj::object{{"productId", "mat-flour"}, {"quantity", 1}}}}};
        QCOMPARE(m_service->send("POST", "/manufacturing/recipes", noYield, m_admin).status, 400);
    }
};

QTEST_GUILESS_MAIN(TestStandinManufacturing)
#include "tst_standin_manufacturing.moc"

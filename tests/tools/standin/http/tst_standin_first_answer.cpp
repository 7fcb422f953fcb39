// What the stand-in makes each time it is posted - a kitchen ticket, a
// voucher batch, a production draft - posted again under one clientUuid
// (its answer lost) makes nothing more and answers as the first time; under
// another clientUuid it is another one.

#include "standin_process.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

struct Post
{
    std::string path;
    bj::object body;
    // How many there are of what it makes.
    std::function<size_t(const StandinProcess &, const std::string &token)> count;
};

// as_array throws when the answer is not a list, so an error object cannot pass for a count of
// zero.
size_t sizeOf(const Answer &a)
{
    return a.json().as_array().size();
}

// Names other than the first two fall through to the production draft, so a new data row needs its
// own branch here or it would post a draft.
Post postNamed(const QString &name)
{
    if (name == u"kitchen ticket")
        return {"/kitchen/orders",
                bj::object{{"serviceType", "DINE_IN"},
                           {"tableName", "5"},
                           {"items", bj::array{bj::object{{"productId", "prod-001"}, {"quantity", 2.0}}}}},
                [](const StandinProcess &s, const std::string &t) {
                    return sizeOf(s.get("/kitchen/orders", t));
                }};
    if (name == u"voucher batch")
        return {"/vouchers",
                bj::object{{"kind", "BALANCE"}, {"value", 50.0}, {"percentOff", false}, {"count", 3}},
                [](const StandinProcess &s, const std::string &t) { return sizeOf(s.get("/vouchers", t)); }};
    return {"/manufacturing/runs",
            bj::object{{"productId", "prod-025"},
                       {"recipeId", "recipe-white"},
                       {"plannedQty", 10.0},
                       {"goodQty", 10.0},
                       {"wasteQty", 0.0}},
            [](const StandinProcess &s, const std::string &t) {
                return sizeOf(s.get("/manufacturing/runs", t));
            }};
}

} // namespace

class TestStandinFirstAnswer : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first and the directory is removed only after the
    // process object is gone.
    std::unique_ptr<StandinProcess> m_service;
    std::string m_admin;

private Q_SLOTS:
    void initTestCase()
    {
        m_service =
            std::make_unique<StandinProcess>(m_dir.path(), QStringList{"--business", "manufacturing"});
        m_admin = m_service->signIn(kDemoAdmin);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void aRepeatMakesNothingMore_data()
    {
        QTest::addColumn<QString>("post");
        QTest::addColumn<size_t>("made"); // by one post
        QTest::newRow("kitchen ticket") << QStringLiteral("kitchen ticket") << size_t(1);
        // The body asks for a count of 3, so the total must be before + 3 after the repeat and
        // before + 6 after the other clientUuid.
        QTest::newRow("voucher batch") << QStringLiteral("voucher batch") << size_t(3);
        QTest::newRow("production draft") << QStringLiteral("production draft") << size_t(1);
    }
    void aRepeatMakesNothingMore()
    {
        QFETCH(QString, post);
        QFETCH(size_t, made);
        const StandinProcess &s = *m_service;
        const Post p = postNamed(post);
        const size_t before = p.count(s, m_admin);
        // Works on a copy of the body, so p.body stays as it was and the posts of a row differ in
        // clientUuid alone.
        const auto send = [&](const std::string &uuid) {
            bj::object body = p.body;
            body["clientUuid"] = uuid;
            return s.send("POST", p.path, body, m_admin);
        };
        std::string uuid = "first-answer-" + post.toStdString();
        // "kitchen ticket" gives "first-answer-kitchen-ticket", so no row reuses the clientUuid of
        // another.
        std::replace(uuid.begin(), uuid.end(), ' ', '-');
        const Answer first = send(uuid);
        QCOMPARE(first.status, 201);
        const Answer again = send(uuid);
        // The status tells a repeat (200) from a first post (201), while the body must be equal,
        // so a client that lost the first answer learns the same from the second.
        QCOMPARE(again.status, 200);
        QCOMPARE(again.json(), first.json());
        QCOMPARE(p.count(s, m_admin), before + made);
        QCOMPARE(send(uuid + "-other").status, 201);
        QCOMPARE(p.count(s, m_admin), before + 2 * made);
    }
};

QTEST_GUILESS_MAIN(TestStandinFirstAnswer)
#include "tst_standin_first_answer.moc"

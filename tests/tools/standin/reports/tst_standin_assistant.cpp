// The stand-in process with its demo business: the assistant's insights and
// answers for each kind of question, the same when asked twice; today's
// summary agreeing with today's analytics answer; the summary's settings
// (the ten keys, their checks, the business's own contacts as fallbacks);
// a send now by the ways that have a sender and a recipient, kept as sent
// messages, each clientUuid applied once; and a cashier turned away.
#include "standin_process.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"

#include <boost/json/object.hpp>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// An absent key reads as an empty string, so a test that needs an answer also checks that the text
// is not empty. The answer's body must be a JSON object; as_object() throws on anything else.
QString text(const Answer &a, const char *key)
{
    return tandivo::json::textOr(a.json().as_object(), key, QString());
}

double number(const bj::object &o, const char *key)
{
    return tandivo::json::numberOr(o, key, 0);
}

} // namespace

// All tests share one running process and its data, and Qt Test runs the slots in the order they
// are declared. sendNow() builds on what theSettings() saved: the business's e-mail address, every
// way of sending switched on, and no e-mail address of the summary's own. Moving or dropping
// theSettings() therefore changes what sendNow() sees.
class TestStandinAssistant : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir so that it is destroyed before it: the process object is gone by the
    // time the temporary directory is removed.
    std::unique_ptr<StandinProcess> m_service;
    std::string m_admin;
    std::string m_cashier;

    // Asks as the admin. Tests of what a cashier may do go to m_service directly with m_cashier.
    Answer get(const std::string &path) const { return m_service->get(path, m_admin); }
    Answer send(const std::string &method, const std::string &path, const bj::value &body) const
    {
        return m_service->send(method, path, body, m_admin);
    }
    // Fetches the whole list anew on each call, so calling it before and after an action shows how
    // many messages the action added.
    int sentMessages() const { return int(get("/messaging/sent").json().as_array().size()); }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the process is started, because a child process takes its environment from
        // the parent at that moment. Both then agree on which day is today, which
        // todayAgreesWithTheAnalytics() needs. Accra keeps UTC all year.
        qputenv("TZ", "Africa/Accra");
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_admin = m_service->signIn(kDemoAdmin);
        m_cashier = m_service->signIn(kDemoCashier);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    // An empty "begins" marks a question the assistant must recognise. The demo figures decide the
    // wording there, so the row leaves the beginning open.
    void theAssistant_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("begins");
        QTest::newRow("best sellers") << "What were my top sellers?" << "";
        QTest::newRow("who owes") << "Who owes me the most?" << "";
        QTest::newRow("restock") << "What should I restock?" << "";
        QTest::newRow("anything else") << "Will it rain?" << "I can answer questions about today's best sellers";
    }
    void theAssistant()
    {
        QFETCH(QString, question);
        QFETCH(QString, begins);
        QCOMPARE(get("/ai/status").json(), bj::value(bj::object{{"enabled", true}}));
        const Answer first = send("POST", "/ai/ask", bj::object{{"question", question.toStdString()}});
        QCOMPARE(first.status, 200);
        const QString answer = text(first, "answer");
        QVERIFY(!answer.isEmpty());
        QVERIFY2(answer.startsWith(begins), qPrintable(answer));
        // Any text starts with an empty string, so the check above proves nothing for the
        // recognised questions. This one does: their answer must not be the help text given to an
        // unknown question.
        if (begins.isEmpty())
            QVERIFY2(!answer.startsWith(QStringLiteral("I can answer")), qPrintable(answer));
        // A second request, not a second look at the first answer: with no data changed in
        // between, the wording must come out identical.
        const Answer again = send("POST", "/ai/ask", bj::object{{"question", question.toStdString()}});
        QCOMPARE(text(again, "answer"), answer);
        const QString insights = text(get("/ai/insights"), "insights");
        QVERIFY(insights.contains(QStringLiteral("minimum stock")));
        QCOMPARE(text(get("/ai/insights"), "insights"), insights);
    }

    // The bodies are kept as raw JSON text so that a row can hold a number for the question or
    // leave the key out. Three spaces count as no question.
    void questionsThatCannotBeAsked_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("blank") << R"({"question":"   "})";
        QTest::newRow("not text") << R"({"question":5})";
        QTest::newRow("missing") << R"({})";
    }
    void questionsThatCannotBeAsked()
    {
        QFETCH(QString, body);
        QCOMPARE(send("POST", "/ai/ask", tandivo::json::parse(body)).status, 400);
    }

    void todayAgreesWithTheAnalytics()
    {
        // The summary request names no day, so the process works out today by itself, while the
        // analytics period is built from this date. Both must mean the same local day, from its
        // first millisecond to its last.
        const std::string day = QDate::currentDate().toString(Qt::ISODate).toStdString();
        const Answer analytics =
            get("/reports/analytics?from=" + day + "T00:00:00.000&to=" + day + "T23:59:59.999");
        QCOMPARE(analytics.status, 200);
        // Copied out of the parsed answer instead of referred to, so it stays valid after this
        // statement.
        const bj::object sales = analytics.json().as_object().at("sales").as_object();
        const bj::object summary = get("/reports/daily-summary").json().as_object();
        QCOMPARE(number(summary, "revenue"), number(sales, "totalRevenue"));
        QCOMPARE(number(summary, "orders"), number(sales, "orderCount"));
        QCOMPARE(number(summary, "grossProfit"), number(sales, "grossProfit"));
        QCOMPARE(number(summary, "margin"), number(sales, "margin"));
        // These keys are checked for presence alone; their values are not compared here.
        for (const char *key : {"date", "itemsSold", "refunds", "linesWithoutCost", "top", "restockTotal", "restock"})
            QVERIFY2(summary.contains(key), key);
    }

    void theSettings()
    {
        // The business's own contacts, which must come back below as fallbackEmail and
        // fallbackPhone although the summary's settings have not been saved yet.
        QVERIFY(send("PUT", "/settings", bj::object{{"email", "owner@kente.gh"}, {"phone", "233200000001"}}).status ==
                200);
        const Answer fresh = get("/reports/daily-summary/settings");
        QCOMPARE(fresh.status, 200);
        // Held in a named value because o is a reference into it and is used over the next lines.
        const bj::value freshJson = fresh.json();
        const bj::object &o = freshJson.as_object();
        QCOMPARE(number(o, "hour"), 20.0);
        QCOMPARE(tandivo::json::textOr(o, "fallbackEmail", QString()), QStringLiteral("owner@kente.gh"));
        QCOMPARE(tandivo::json::textOr(o, "fallbackPhone", QString()), QStringLiteral("233200000001"));
        // A null e-mail address means the summary has none of its own, so sendNow() later finds
        // its message sent to the business's address.
        const bj::object body{{"enabled", true},      {"hour", 21},           {"minute", 30},
                              {"viaApp", true},       {"viaEmail", true},     {"viaWhatsapp", true},
                              {"skipIfNoSales", false}, {"email", nullptr},   {"whatsapp", "233241234567"},
                              {"utcOffsetMinutes", 0}};
        QCOMPARE(send("PUT", "/reports/daily-summary/settings", body).status, 200);
        bj::object read = get("/reports/daily-summary/settings").json().as_object();
        // The two fallbacks come from the business's settings and were not in the body that was
        // saved. Without them the answer must match that body exactly.
        read.erase("fallbackEmail");
        read.erase("fallbackPhone");
        QCOMPARE(QString::fromStdString(tandivo::json::writeJson(read)),
                 QString::fromStdString(tandivo::json::writeJson(body)));
        // One wrong value for each kind of check: an hour past 23, text for a number, text for a
        // boolean, a number for text, and an offset of 900 minutes, which is 15 hours when no zone
        // lies more than 14 from UTC.
        for (const auto &[key, wrong] : {std::pair<const char *, bj::value>{"hour", 24},
                                         {"minute", "30"},
                                         {"viaEmail", "true"},
                                         {"whatsapp", 233},
                                         {"utcOffsetMinutes", 900}}) {
            // Starts from the accepted body each time, so that a refusal can only come from the
            // one key replaced.
            bj::object bad = body;
            bad[key] = wrong;
            QVERIFY2(send("PUT", "/reports/daily-summary/settings", bad).status == 400, key);
        }
        QCOMPARE(m_service->get("/reports/daily-summary/settings", m_cashier).status, 403);
        QCOMPARE(m_service->get("/ai/insights", m_cashier).status, 403);
    }

    // Nothing goes without a sender; with the e-mail sender set up it goes to
    // the fallback address, WhatsApp still lacking one. A repeat of one
    // clientUuid answers as before and sends nothing more.
    void sendNow()
    {
        // Later counts are compared with this one, so the test does not depend on how many
        // messages the demo business starts with.
        const int before = sentMessages();
        const Answer none = send("POST", "/reports/daily-summary/send", bj::object{{"clientUuid", "send-1"}});
        QCOMPARE(none.json(), bj::value(bj::object{{"email", false}, {"whatsapp", false}}));
        QCOMPARE(sentMessages(), before);
        QCOMPARE(send("PUT", "/messaging/settings",
                      bj::object{{"smtpHost", "127.0.0.1"}, {"smtpUser", "shop"}, {"smtpPass", "secret"}})
                     .status,
                 200);
        const bj::value byEmail = bj::object{{"email", true}, {"whatsapp", false}};
        QCOMPARE(send("POST", "/reports/daily-summary/send", bj::object{{"clientUuid", "send-2"}}).json(), byEmail);
        QCOMPARE(send("POST", "/reports/daily-summary/send", bj::object{{"clientUuid", "send-2"}}).json(), byEmail);
        QCOMPARE(sentMessages(), before + 1);
        // The newest message is expected at the end of the list.
        const bj::object last = get("/messaging/sent").json().as_array().back().as_object();
        QCOMPARE(tandivo::json::textOr(last, "to", QString()), QStringLiteral("owner@kente.gh"));
        QCOMPARE(tandivo::json::textOr(last, "channel", QString()), QStringLiteral("email"));
        // The first uuid is done: its "nothing" stays its answer.
        QCOMPARE(send("POST", "/reports/daily-summary/send", bj::object{{"clientUuid", "send-1"}}).json(), none.json());
        // E-mail has a sender by now, yet repeating "send-1" adds no message, so the count is
        // still one above the start.
        QCOMPARE(sentMessages(), before + 1);
    }
};

// Supplies a main() with a QCoreApplication and no GUI, so the test runs without a display.
QTEST_GUILESS_MAIN(TestStandinAssistant)
#include "tst_standin_assistant.moc"

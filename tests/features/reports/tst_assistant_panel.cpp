// The AI assistant panel against the in-process stand-in: the status answers
// that leave it "not set up", the insights card (text, none, failures, shown
// as plain text), questions (trimmed, blank, replies without an answer,
// failures), one question at a time by Enter and by "Ask", and a panel that
// starts afresh when its catalogue entry is left and picked again.
#include "features/reports/assistant/assistant_panel.h"
#include "features/reports/catalogue/catalogue_list.h"
#include "features/reports/reports_screen.h"

#include "core/async.h"

#include "screen_shot.h"
#include "signed_in_rig.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

// Lets the test tables hold a Reply as a column, which addColumn and QFETCH need a registered type
// for.
Q_DECLARE_METATYPE(tandivo::test::Reply)

using namespace tandivo;
using namespace tandivo::reports;
using namespace tandivo::test;

namespace {

// Scripts a set of answers with which the panel works, so a test only replaces the one it is
// about. It must do so before openPanel(), because the panel asks for its status and insights on
// opening.
struct AiRig : SignedInRig
{
    AiRig()
    {
        server.reply("GET", "/settings", Reply::json(R"({"currency":"GHS"})"));
        server.reply("GET", "/ai/status", Reply::json(R"({"enabled":true})"));
        server.reply("GET", "/ai/insights", Reply::json(R"({"insights":"Rice sold best today."})"));
        server.reply("POST", "/ai/ask", Reply::json(R"({"answer":"Rice, 12 bags."})"));
        navigator.resize(1366, 768);
    }
    AssistantPanel *openPanel()
    {
        // Opening starts the reads, so the helper returns only when the insights are no longer
        // loading. A timeout is not reported here; it shows in the caller's own comparisons.
        auto *panel = open<AssistantPanel>();
        (void)QTest::qWaitFor([panel] { return !panel->isLoadingInsights(); }, 10000);
        return panel;
    }
    int requestsTo(const char *method, const char *path) const
    {
        // The size is turned into an int because QCOMPARE wants both sides of one type and the
        // tests compare with plain numbers.
        return int(server.requestsTo(method, path).size());
    }
    QString card() const
    {
        // An error on show wins over the text and gets a prefix, so a server message shown as an
        // error cannot pass for insights. With neither label visible the card counts as still
        // loading.
        auto *error = child<QLabel>("insightsError");
        auto *text = child<QLabel>("insightsText");
        if (error->isVisibleTo(navigator.top()))
            return QStringLiteral("error: ") + error->text();
        return text->isVisibleTo(navigator.top()) ? text->text() : QStringLiteral("loading");
    }
    // The bubbles as "you: ..." and "ai: ...", top to bottom.
    QStringList bubbles() const
    {
        QStringList out;
        // The labels come in the order they were added to their parents, which is taken as the
        // order of the conversation.
        for (QLabel *l : navigator.top()->findChildren<QLabel *>()) {
            if (l->objectName() == u"bubbleYou")
                out << QStringLiteral("you: ") + l->text();
            else if (l->objectName() == u"bubbleAi")
                out << QStringLiteral("ai: ") + l->text();
        }
        return out;
    }
    void type(const QString &text)
    {
        auto *field = child<QLineEdit>("question");
        field->setFocus();
        // Replaces the field's whole content, so a question left from before does not run into the
        // new one.
        field->setText(text);
    }
};

} // namespace

class TestAssistantPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the JSON value true turns the panel on; any other answer, or
    // none, shows "not set up" and asks for no insights.
    void statusAnswers_data()
    {
        // The status column is the complete answer, status code and lost connection included, so
        // refusals and failures go through the same test as odd JSON.
        QTest::addColumn<Reply>("status");
        QTest::addColumn<bool>("available");
        QTest::newRow("true") << Reply::json(R"({"enabled":true})") << true;
        QTest::newRow("false") << Reply::json(R"({"enabled":false})") << false;
        QTest::newRow("missing") << Reply::json(R"({})") << false;
        // The key is right but the value is a text, which must not be taken for the JSON value
        // true.
        QTest::newRow("the text true") << Reply::json(R"({"enabled":"true"})") << false;
        QTest::newRow("not an object") << Reply::json(R"([true])") << false;
        QTest::newRow("refused") << Reply::json(R"({"error":"Forbidden."})", 403) << false;
        QTest::newRow("no answer") << Reply::drop() << false;
    }
    void statusAnswers()
    {
        QFETCH(Reply, status);
        QFETCH(bool, available);
        AiRig rig;
        // Takes the place of the rig's own status answer before the panel is opened.
        rig.server.reply("GET", "/ai/status", status);
        AssistantPanel *panel = rig.openPanel();
        QCOMPARE(panel->isAvailable(), available);
        auto *pages = panel->findChild<QStackedWidget *>();
        // Both sides are truth values, so the one line checks both ways: the "not set up" page is
        // current exactly when the panel is not available.
        QCOMPARE(pages->currentWidget()->objectName() == u"aiNotSetUp", !available);
        if (!available) {
            QVERIFY(pages->currentWidget()->findChildren<QLabel *>().size() >= 2);
            QStringList texts;
            for (QLabel *l : pages->currentWidget()->findChildren<QLabel *>())
                texts << l->text();
            QVERIFY(texts.contains(QStringLiteral("AI assistant not set up")));
            QVERIFY(texts.contains(
                QStringLiteral("Ask the platform admin to add an Anthropic API key in the admin "
                               "console to turn on AI insights and chat.")));
            // The page has no button, so there is nothing on it to press in vain.
            QVERIFY(pages->currentWidget()->findChildren<QPushButton *>().isEmpty());
        }
        // One request for insights when the panel is on and none when it is off: the status is
        // settled before the insights are asked for.
        QCOMPARE(rig.requestsTo("GET", "/ai/insights"), available ? 1 : 0);
    }

    void insightsCard_data()
    {
        // The expected text is what card() gives, so "error: " in front means that the error label
        // is the one on show.
        QTest::addColumn<Reply>("insights");
        QTest::addColumn<QString>("card");
        QTest::newRow("text") << Reply::json(R"({"insights":"Rice sold best today."})")
                              << "Rice sold best today.";
        // An answer without the key is not an error; it has a sentence of its own.
        QTest::newRow("no insights") << Reply::json(R"({})") << "No insights.";
        QTest::newRow("markup stays text")
            << Reply::json(R"({"insights":"<b>Rice</b> & oil"})") << "<b>Rice</b> & oil";
        QTest::newRow("refused") << Reply::json(R"({"error":"AI quota used up."})", 429)
                                 << "error: AI quota used up.";
        QTest::newRow("no connection") << Reply::drop() << "error: No connection to the server.";
    }
    void insightsCard()
    {
        QFETCH(Reply, insights);
        QFETCH(QString, card);
        AiRig rig;
        rig.server.reply("GET", "/ai/insights", insights);
        rig.openPanel();
        QCOMPARE(rig.card(), card);
        // text() gives back the source string whatever the label's format, so "<b>Rice</b>" would
        // compare equal even if it were drawn in bold. The format has to be checked separately.
        QCOMPARE(rig.child<QLabel>("insightsText")->textFormat(), Qt::PlainText);
        QCOMPARE(rig.child<QLabel>("insightsError")->textFormat(), Qt::PlainText);
        // "Refresh" asks again; meanwhile it is off.
        rig.server.reply("GET", "/ai/insights", Reply::json(R"({"insights":"Oil next."})"));
        auto *refresh = rig.child<QToolButton>("refreshInsights");
        QVERIFY(refresh->isEnabled());
        refresh->click();
        // click() runs the button's handler before it returns, and the event loop has not turned
        // since, so the answer cannot have come yet. The button must already be off.
        QVERIFY(!refresh->isEnabled());
        QTRY_COMPARE(rig.card(), QStringLiteral("Oil next."));
        QVERIFY(refresh->isEnabled());
    }

    void questions_data()
    {
        // The sent column lists the exact request bodies, and the bubbles column the conversation
        // as bubbles() writes it. An empty list in both means that nothing was asked.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("bubbles");
        // The spaces are gone both from the body that is sent and from the question's bubble.
        QTest::newRow("spaces around")
            << "  What sold best?  " << Reply::json(R"({"answer":"Rice, 12 bags."})")
            << QStringList{R"({"question":"What sold best?"})"}
            << QStringList{"you: What sold best?", "ai: Rice, 12 bags."};
        QTest::newRow("only spaces") << "   " << Reply::json("{}") << QStringList() << QStringList();
        // A reply without an answer still gets its bubble, an empty one, so that the question does
        // not seem to be waiting.
        QTest::newRow("no answer key")
            << "Hi" << Reply::json(R"({"reply":"Hello"})") << QStringList{R"({"question":"Hi"})"}
            << QStringList{"you: Hi", "ai: "};
        QTest::newRow("markup stays text")
            << "<i>x</i>" << Reply::json(R"({"answer":"<b>y</b>"})")
            << QStringList{R"({"question":"<i>x</i>"})"} << QStringList{"you: <i>x</i>", "ai: <b>y</b>"};
        // A message from the server appears as it is, while a lost connection, in the next table
        // row, is introduced by "Failed: ".
        QTest::newRow("refused") << "Hi" << Reply::json(R"({"error":"Too many questions."})", 429)
                                 << QStringList{R"({"question":"Hi"})"}
                                 << QStringList{"you: Hi", "ai: Too many questions."};
        QTest::newRow("no connection") << "Hi" << Reply::drop() << QStringList{R"({"question":"Hi"})"}
                                       << QStringList{"you: Hi", "ai: Failed: No connection to the server."};
    }
    void questions()
    {
        QFETCH(QString, typed);
        QFETCH(Reply, reply);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, bubbles);
        AiRig rig;
        rig.server.reply("POST", "/ai/ask", reply);
        AssistantPanel *panel = rig.openPanel();
        rig.type(typed);
        QTest::keyClick(rig.child<QLineEdit>("question"), Qt::Key_Return);
        // For a blank question the panel never begins asking, so this passes at once; otherwise it
        // waits for the reply or the failure.
        QTRY_VERIFY(!panel->isAsking());
        QTRY_COMPARE(rig.bubbles(), bubbles);
        QStringList bodies;
        for (const RecordedRequest &r : rig.server.requestsTo("POST", "/ai/ask"))
            bodies << QString::fromStdString(r.body);
        // Compared as text, so the bodies must match to the letter and a second request would show
        // as a second entry.
        QCOMPARE(bodies, sent);
        // A blank question stays in the field; a sent one leaves it empty.
        QCOMPARE(rig.child<QLineEdit>("question")->text(), sent.isEmpty() ? typed : QString());
        for (QLabel *l : rig.navigator.top()->findChildren<QLabel *>())
            if (l->objectName().startsWith(u"bubble"))
                QCOMPARE(l->textFormat(), Qt::PlainText);
        // The insights are not touched by a question.
        QCOMPARE(rig.card(), QStringLiteral("Rice sold best today."));
    }

    // While a reply is awaited neither Enter nor "Ask" sends another.
    void oneQuestionAtATime()
    {
        AiRig rig;
        Reply slow = Reply::json(R"({"answer":"Rice."})");
        // Long enough for the checks and the two further attempts below to happen while the first
        // reply is still awaited.
        slow.delayMs = 400;
        rig.server.reply("POST", "/ai/ask", slow);
        AssistantPanel *panel = rig.openPanel();
        auto *ask = rig.child<QPushButton>("askButton");
        rig.type(QStringLiteral("First?"));
        ask->click();
        QVERIFY(panel->isAsking());
        QVERIFY(!ask->isEnabled());
        // isVisibleTo(panel) holds as soon as the spinner is to be shown, whether or not the
        // window is on screen.
        QVERIFY(rig.child<QWidget>("askingSpinner")->isVisibleTo(panel));
        rig.type(QStringLiteral("Second?"));
        QTest::keyClick(rig.child<QLineEdit>("question"), Qt::Key_Return);
        // Calls the panel itself, past the switched-off button, so the refusal has to come from
        // ask() and not only from the button's state.
        startDetached(panel->ask());
        QTRY_VERIFY(!panel->isAsking());
        QCOMPARE(rig.requestsTo("POST", "/ai/ask"), 1);
        QCOMPARE(rig.bubbles(), (QStringList{"you: First?", "ai: Rice."}));
        // The refused question is still in the field, ready to be sent when the reply has come.
        QCOMPARE(rig.child<QLineEdit>("question")->text(), QStringLiteral("Second?"));
        QVERIFY(ask->isEnabled());
        // Now it goes.
        QTest::keyClick(rig.child<QLineEdit>("question"), Qt::Key_Return);
        // Two questions and two replies make four bubbles, so the second reply has arrived too
        // before the requests are counted.
        QTRY_COMPARE(rig.bubbles().size(), 4);
        QCOMPARE(rig.requestsTo("POST", "/ai/ask"), 2);
        shootScreen(rig.navigator.window(), QStringLiteral("ai-panel-conversation"));
    }

    // Leaving the entry ends the panel: back on it, an empty conversation and
    // the status and insights asked again. A reply that comes after the
    // panel ended changes nothing.
    void leavingAndComingBack()
    {
        AiRig rig;
        // What the reports screen and its other entry may read; the panel alone needs none of
        // these.
        rig.server.reply("GET", "/reports/analytics", Reply::json(R"({"sales":{}})"));
        rig.server.reply("GET", "/branches", Reply::json("[]"));
        rig.server.reply("GET", "/users", Reply::json("[]"));
        rig.server.reply("GET", "/customers", Reply::json("[]"));
        Reply slow = Reply::json(R"({"answer":"Late."})");
        slow.delayMs = 300;
        rig.server.reply("POST", "/ai/ask", slow);
        // Opens the reports straight at the assistant's entry, named by its id in the catalogue.
        rig.open<ReportsScreen>(std::optional<QString>(QStringLiteral("ai_assistant")));
        // The panel may not exist yet, so the first look uses maybeChild(), which allows for none.
        QTRY_VERIFY(rig.maybeChild<AssistantPanel>("aiPanel"));
        QTRY_VERIFY(!rig.child<AssistantPanel>("aiPanel")->isLoadingInsights());
        rig.type(QStringLiteral("Who owes me?"));
        rig.child<QPushButton>("askButton")->click();
        // Only the question stands there: its reply is 300 ms away, so the panel is left while it
        // is still waiting.
        QCOMPARE(rig.bubbles(), QStringList{"you: Who owes me?"});
        // The first click ends the panel and the second makes another, so the panel is looked up
        // by name again below and no pointer to the old one is kept.
        rig.child<CatalogueRow>("reportEntry_product_sales")->click();
        rig.child<CatalogueRow>("reportEntry_ai_assistant")->click();
        QTRY_VERIFY(!rig.child<AssistantPanel>("aiPanel")->isLoadingInsights());
        // 400 ms outlasts the reply's 300 ms, so a late answer has had its chance to land in the
        // new conversation.
        QTest::qWait(400);
        QCOMPARE(rig.child<AssistantPanel>("aiPanel")->conversation().size(), 0);
        QCOMPARE(rig.bubbles(), QStringList());
        // Two of each: one from the first panel and one from the second.
        QCOMPARE(rig.requestsTo("GET", "/ai/status"), 2);
        QCOMPARE(rig.requestsTo("GET", "/ai/insights"), 2);
    }
};

QTEST_MAIN(TestAssistantPanel)
#include "tst_assistant_panel.moc"

// The rules of the sign-in feature read from the service and the start
// address: the sign-in options, the code and reset replies, and the request
// for the sign-up screen.
#include "features/auth/signup_link.h"
#include "services/session/auth_replies.h"

#include "core/json.h"

#include <QTest>
#include <QUrl>

using namespace tandivo;
using namespace tandivo::auth;

// Feeds short JSON texts and start addresses to the parsing functions and compares what comes back
// with a table of expected values. Each slot ending in _data fills the rows, and Qt Test runs the
// slot of the same name once per row. No window is opened and no request is sent, and rows share
// no state. A value of the wrong type reads as off or none instead of failing, except a numeric
// code, which is kept as text.
class TestAuthRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void authProviders_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("emailVerification");
        QTest::newRow("true") << R"({"emailVerification":true})" << true;
        QTest::newRow("false") << R"({"emailVerification":false})" << false;
        QTest::newRow("text true") << R"({"emailVerification":"true"})" << false;
        QTest::newRow("missing") << R"({})" << false;
        // fromJson gets the parsed value itself here, not an object, so an array or null has to
        // come out as off too.
        QTest::newRow("not an object") << R"([true])" << false;
        QTest::newRow("null") << "null" << false;
    }

    void authProviders()
    {
        QFETCH(QString, json);
        QTEST(AuthProviders::fromJson(json::parse(json)).emailVerification, "emailVerification");
    }

    void codeReplies_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("devCode"); // "-": none
        QTest::addColumn<bool>("sent");
        QTest::newRow("code given") << R"({"devCode":"482913","sent":false})"
                                    << "482913" << false;
        // A number is accepted as a code: 482913 becomes the text "482913". The absent "sent"
        // reads as false.
        QTest::newRow("code as a number") << R"({"devCode":482913})"
                                          << "482913" << false;
        QTest::newRow("null code, mailed") << R"({"devCode":null,"sent":true})"
                                           << "-" << true;
        QTest::newRow("sent as text") << R"({"sent":"true"})"
                                      << "-" << false;
        QTest::newRow("empty") << R"({})"
                               << "-" << false;
    }

    void codeReplies()
    {
        QFETCH(QString, json);
        QFETCH(QString, devCode);
        // as_object() runs before fromJson, so the rows of this table have to be JSON objects.
        const VerificationCodeReply r = VerificationCodeReply::fromJson(json::parse(json).as_object());
        // The "-" keeps a missing code apart from an empty one, which would compare as "" and
        // fail.
        QCOMPARE(r.devCode.value_or(QStringLiteral("-")), devCode);
        QTEST(r.sent, "sent");
    }

    void resetReplies_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("message"); // "-": none
        QTest::newRow("message") << R"({"message":"Check your inbox."})"
                                 << "Check your inbox.";
        // An empty message counts as no message, so callers need not test for "" themselves.
        QTest::newRow("empty message") << R"({"message":""})"
                                       << "-";
        QTest::newRow("not text") << R"({"message":42})"
                                  << "-";
        QTest::newRow("none") << R"({})"
                              << "-";
    }

    void resetReplies()
    {
        QFETCH(QString, json);
        const PasswordResetReply r = PasswordResetReply::fromJson(json::parse(json).as_object());
        QTEST(r.message.value_or(QStringLiteral("-")), "message");
    }

    void startAddressAsksForSignup_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("empty value") << "tandivo:?signup=" << true;
        QTest::newRow("bare key") << "tandivo:?signup" << true;
        QTest::newRow("1") << "https://app.example/?signup=1" << true;
        // The %20 is a blank after the word: the value is matched without regard to case or
        // surrounding blanks.
        QTest::newRow("YES and a blank") << "tandivo:?signup=YES%20" << true;
        QTest::newRow("True") << "tandivo:?x=1&signup=True" << true;
        QTest::newRow("0") << "tandivo:?signup=0" << false;
        QTest::newRow("no") << "tandivo:?signup=no" << false;
        QTest::newRow("absent") << "tandivo:?other=1" << false;
        QTest::newRow("no query") << "" << false;
    }

    void startAddressAsksForSignup()
    {
        QFETCH(QString, address);
        QTEST(wantsSignup(QUrl(address)), "wanted");
    }
};

// No widget is created, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAuthRules)
#include "tst_auth_rules.moc"

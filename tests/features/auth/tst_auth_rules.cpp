// The rules of the sign-in feature read from the service and the start
// address: the sign-in options and the request for the sign-up screen.
#include "features/auth/auth_providers.h"
#include "features/auth/signup_link.h"

#include "core/json.h"

#include <QTest>
#include <QUrl>

using namespace tandivo;
using namespace tandivo::auth;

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
        QTest::newRow("not an object") << R"([true])" << false;
        QTest::newRow("null") << "null" << false;
    }

    void authProviders()
    {
        QFETCH(QString, json);
        QTEST(AuthProviders::fromJson(json::parse(json)).emailVerification, "emailVerification");
    }

    void startAddressAsksForSignup_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("empty value") << "tandivo:?signup=" << true;
        QTest::newRow("bare key") << "tandivo:?signup" << true;
        QTest::newRow("1") << "https://app.example/?signup=1" << true;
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

QTEST_GUILESS_MAIN(TestAuthRules)
#include "tst_auth_rules.moc"

// Sign-up with e-mail verification and password reset on the standalone
// stand-in, run as the demo runs it.
#include "standin_process.h"

#include <boost/json/object.hpp>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Only the address and the code vary between callers, so a refused sign-up can be put down to one
// of them. The fixed password, "secret1", is the one the tests sign in with later and expect to
// fail after a reset.
bj::object signupBody(const std::string &email, const std::string &code)
{
    return bj::object{{"businessName", "Bantiwa Stores"},
                      {"name", "Ama Mensah"},
                      {"email", email},
                      {"mobile", "024 123 4567"},
                      {"country", "Ghana"},
                      {"businessType", "Pharmacy"},
                      {"password", "secret1"},
                      {"code", code},
                      {"agreeToTerms", true}};
}

// Each call requests a fresh code. Anything but a 200 with a string "devCode" gives an empty
// string instead of throwing, so signUpMakesAnOwnerWhoIsSignedIn checks for six characters before
// it relies on the code.
std::string devCode(const StandinProcess &s, const std::string &email)
{
    const Answer a = s.send("POST", "/auth/send-verification", bj::object{{"email", email}});
    // Held in a named value because the pointer taken from it on the next line is still read in
    // the return statement.
    const bj::value json = a.json();
    const bj::value *code = a.status == 200 ? json.as_object().if_contains("devCode") : nullptr;
    return code && code->is_string() ? std::string(code->get_string()) : std::string();
}

// For refused replies only: at() and as_string() throw when the body has no "error" text, which
// ends the test instead of giving an empty message.
std::string errorOf(const Answer &a)
{
    return std::string(a.json().as_object().at("error").as_string());
}

// The reset code a "+devcode" account is told.
std::string resetCode(const StandinProcess &s, const std::string &email)
{
    const Answer a = s.send("POST", "/auth/forgot-password", bj::object{{"email", email}});
    const QString message =
        QString::fromStdString(std::string(a.json().as_object().at("message").as_string()));
    // Takes six digits standing right before the full stop that ends the message. Without such an
    // ending captured(1) is empty, so the caller gets an empty string.
    return QRegularExpression(QStringLiteral("(\\d{6})\\.$")).match(message).captured(1).toStdString();
}

} // namespace

// One service process serves all the tests, and Qt Test runs them in the order declared, so
// accounts made by one test still exist in the next. That is why each test that signs up uses an
// address of its own (ama, yaw, efua); reusing one would be answered with 409.
class TestStandinAuth : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it: the process object goes while its data
    // folder still exists.
    std::unique_ptr<StandinProcess> m_s;

private Q_SLOTS:
    void initTestCase() { m_s = std::make_unique<StandinProcess>(m_dir.path()); }
    void cleanupTestCase() { QCOMPARE(m_s->stop(), 0); }

    // The whole reply is compared, so a field added to it fails this test too.
    void asksForVerification()
    {
        const Answer a = m_s->get("/auth/providers");
        QCOMPARE(a.status, 200);
        QCOMPARE(a.json(), bj::value(bj::object{{"emailVerification", true}}));
    }

    // The part after "+" in the address steers the outcome: "+devcode" puts the code in the reply,
    // "+nomail" behaves as if mailing failed and still answers 200, and a plain address counts as
    // mailed.
    void verificationRepliesByAddress_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply"); // the whole reply; "code" for a development code
        QTest::newRow("code shown") << "kofi+devcode@shop.gh" << 200 << "code";
        QTest::newRow("mail failed") << "kofi+nomail@shop.gh" << 200 << R"({"sent":false})";
        QTest::newRow("mailed") << "kofi@shop.gh" << 200 << R"({"sent":true})";
        // The blanks around the address and its capitals must not hide that it is taken, so it has
        // to be normalised before it is looked up.
        QTest::newRow("address taken, in other case")
            << " Admin@Demo.Tandivo " << 409 << R"({"error":"An account with this email already exists."})";
        QTest::newRow("no address") << "kofi.shop.gh" << 400 << R"({"error":"Enter a valid email address."})";
    }
    void verificationRepliesByAddress()
    {
        QFETCH(QString, email);
        QFETCH(int, status);
        QFETCH(QString, reply);
        const Answer a =
            m_s->send("POST", "/auth/send-verification", bj::object{{"email", email.toStdString()}});
        QCOMPARE(a.status, status);
        // The code differs from run to run, so this reply cannot be compared as fixed text; its
        // shape is checked instead: "sent" is false and the code is exactly six digits.
        if (reply == u"code") {
            const bj::value json = a.json();
            const bj::object &o = json.as_object();
            QCOMPARE(o.at("sent"), bj::value(false));
            QVERIFY(QRegularExpression(QStringLiteral("^\\d{6}$"))
                        .match(QString::fromStdString(std::string(o.at("devCode").as_string())))
                        .hasMatch());
        } else {
            QCOMPARE(QString::fromStdString(a.body), reply);
        }
    }

    // Follows one code through its life: refused attempts that leave it usable, the sign-up that
    // spends it, and the 409 answers once the address has an account.
    void signUpMakesAnOwnerWhoIsSignedIn()
    {
        const std::string email = "ama+devcode@shop.gh";
        const std::string code = devCode(*m_s, email);
        QCOMPARE(code.size(), size_t(6));

        // Checked before the code is spent.
        bj::object noTerms = signupBody(email, code);
        // The code is right here, so the 400 comes from the terms alone. The same code must still
        // work further down, which shows that this refusal does not use it up.
        noTerms["agreeToTerms"] = false;
        QCOMPARE(m_s->send("POST", "/auth/signup", noTerms).status, 400);
        // Picks a code sure to differ from the real one: "000000", or "111111" in the case that
        // the real code is "000000".
        const std::string wrong = code == "000000" ? "111111" : "000000";
        const Answer refused = m_s->send("POST", "/auth/signup", signupBody(email, wrong));
        QCOMPARE(refused.status, 400);
        QCOMPARE(errorOf(refused), std::string("The verification code is wrong or has expired."));

        // Succeeds although a wrong code was tried just before; a single miss does not spend the
        // code.
        const Answer a = m_s->send("POST", "/auth/signup", signupBody(email, code));
        QCOMPARE(a.status, 200);
        const bj::value json = a.json();
        const bj::object &reply = json.as_object();
        const std::string token(reply.at("token").as_string());
        const bj::object &user = reply.at("user").as_object();
        QCOMPARE(user.at("role"), bj::value("ADMIN"));
        QCOMPARE(user.at("isOwner"), bj::value(true));
        QCOMPARE(user.at("name"), bj::value("Ama Mensah"));
        QCOMPARE(user.at("canPrintOrders"), bj::value(true));
        // The token in the sign-up reply is used as it is, which shows that no separate login is
        // needed. The next check signs in with the password as well.
        QCOMPARE(m_s->get("/settings", token).status, 200);
        QVERIFY(!m_s->signIn(email, "secret1").empty());

        // The code works once; the address is taken now.
        QCOMPARE(m_s->send("POST", "/auth/signup", signupBody(email, code)).status, 409);
        // A "+devcode" address gets no code either once it has an account.
        QCOMPARE(m_s->send("POST", "/auth/send-verification", bj::object{{"email", email}}).status, 409);
    }

    // Wrong and spent codes are both answered with 400, so the status of the five misses proves
    // little. The proof is the sixth attempt, where the right code is refused as well.
    void fiveWrongTriesSpendTheCode()
    {
        const std::string email = "yaw+devcode@shop.gh";
        const std::string code = devCode(*m_s, email);
        const std::string wrong = code == "000000" ? "111111" : "000000";
        for (int i = 0; i < 5; ++i)
            QCOMPARE(m_s->send("POST", "/auth/signup", signupBody(email, wrong)).status, 400);
        QCOMPARE(m_s->send("POST", "/auth/signup", signupBody(email, code)).status, 400);

        // A new code replaces the spent one.
        QCOMPARE(m_s->send("POST", "/auth/signup", signupBody(email, devCode(*m_s, email))).status, 200);
    }

    // Makes its own account first, since the reset replaces the password and would break sign-in
    // for any test sharing it.
    void passwordReset()
    {
        const std::string email = "efua+devcode@shop.gh";
        QCOMPARE(m_s->send("POST", "/auth/signup", signupBody(email, devCode(*m_s, email))).status, 200);

        const std::string code = resetCode(*m_s, email);
        QCOMPARE(code.size(), size_t(6));
        bj::object body{{"email", " EFUA+devcode@shop.gh "}, {"code", code}, {"password", "12345"}};
        QCOMPARE(m_s->send("POST", "/auth/reset-password", body).status, 400); // too short
        body["password"] = "new secret";
        // Uses the same code as the refused attempt before it, so a password that is too short
        // must not spend the code.
        const Answer done = m_s->send("POST", "/auth/reset-password", body);
        QCOMPARE(done.status, 200);
        QVERIFY(!m_s->signIn(email, "new secret").empty());
        // A reset replaces the password and does not add a second one: the one given at sign-up
        // now gets 401.
        QCOMPARE(
            m_s->send("POST", "/auth/login", bj::object{{"email", email}, {"password", "secret1"}}).status,
            401);
        // Spent.
        body["password"] = "other secret";
        // The password is a new and acceptable one, so only the spent code can be the reason for
        // the refusal.
        const Answer again = m_s->send("POST", "/auth/reset-password", body);
        QCOMPARE(again.status, 400);
        QCOMPARE(errorOf(again), std::string("The code is wrong or has expired."));
    }

    // A known address, an unknown one and an unknown "+devcode" one must get the same bytes back;
    // any difference would tell the caller which addresses have accounts.
    void resetRequestsSayNothingOfTheAccount()
    {
        const std::string generic =
            "{\"message\":\"If that email has an account, we've sent it a reset code.\"}";
        // The literals are wrapped in std::string because a braced list in a range-for needs one
        // element type.
        for (const std::string &email :
             {kDemoAdmin, std::string("nobody@shop.gh"), std::string("nobody+devcode@shop.gh")}) {
            const Answer a = m_s->send("POST", "/auth/forgot-password", bj::object{{"email", email}});
            QCOMPARE(a.status, 200);
            QCOMPARE(a.body, generic);
        }
        // No test signs this address up, so the 503 depends on the mail failing and not on an
        // account. Sign-up verification differs: there a "+nomail" address gets 200 with "sent"
        // false.
        const Answer down =
            m_s->send("POST", "/auth/forgot-password", bj::object{{"email", "ama+nomail@shop.gh"}});
        QCOMPARE(down.status, 503);
        QCOMPARE(errorOf(down),
                 std::string("Email is not set up on this server, so no reset code can be sent."));

        // No code was sent to an unknown address, so none works.
        const Answer guess =
            m_s->send("POST", "/auth/reset-password",
                      bj::object{{"email", "nobody@shop.gh"}, {"code", "123456"}, {"password", "secret1"}});
        QCOMPARE(guess.status, 400);
    }
};

QTEST_MAIN(TestStandinAuth)
#include "tst_standin_auth.moc"

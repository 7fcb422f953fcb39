// The password reset screen, opened from the sign-in screen and driven
// offscreen against the in-process stand-in.
#include "features/auth/forgot_password_screen.h"
#include "features/auth/form_checks.h"
#include "features/auth/login_screen.h"
#include "services/session/session.h"

#include "services/scope/app_scope.h"
#include "shared/navigation/navigator.h"
#include "shared/snack_bar.h"

#include "screen_rig.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tandivo;
using namespace tandivo::auth;
using namespace tandivo::test;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(tandivo::test::Reply)

namespace {

// The reset page is reached by a real click on the sign-in screen, so the navigator is two deep
// when a test begins. The server, client, session and navigator come from ScreenRig.
struct Fixture : ScreenRig
{
    LoginScreen *login = nullptr;
    ForgotPasswordScreen *screen = nullptr;

    explicit Fixture(const QString &signInEmail = QStringLiteral(" ama@shop.gh "))
    {
        login = open<LoginScreen>([] {});
        child<QLineEdit>("email")->setText(signInEmail);
        QTest::mouseClick(child<QPushButton>("forgotPassword"), Qt::LeftButton);
        // The cast gives null if the click opened another page or none. opensWithTheSignInEmail
        // checks this; the other tests use the pointer directly.
        screen = qobject_cast<ForgotPasswordScreen *>(navigator.top());
    }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }
    QPushButton *main() const { return child<QPushButton>("main"); }
    QLabel *message() const { return child<QLabel>("message"); }
    // A hidden label may still hold old text, so it reads as empty here. Tests compare what the
    // user can see.
    QString shownMessage() const { return message()->isVisible() ? message()->text() : QString(); }
    // The colour is read from a dynamic property: true stands for orange, false for red. A label
    // without the property reads as false.
    bool warning() const { return message()->property("warning").toBool(); }
    QString info() const
    {
        auto *l = child<QLabel>("info");
        return l->isVisible() ? l->text() : QString();
    }

    void press(const char *button = "main") { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // The main button is disabled while a request runs, so its return marks the end. Call this
    // after a press: if no request was started the button is still enabled and this returns true
    // at once.
    bool settled()
    {
        return QTest::qWaitFor([this] { return main()->isEnabled(); }, 5000);
    }
    // The reply has to be in place before the press that asks for it. The result is true only if
    // the wait ended in time and the page accepted the code request.
    bool toStageTwo()
    {
        server.reply("POST", "/auth/forgot-password", Reply::json(R"({"message":"Check your inbox."})"));
        press();
        return settled() && screen->codeSent();
    }
    void fillNewPassword(const QString &code, const QString &password, const QString &confirm)
    {
        // setText replaces what is there, so the helper can be called again in the same test
        // without clearing the fields.
        edit("code")->setText(code);
        edit("newPassword")->setText(password);
        edit("confirmPassword")->setText(confirm);
    }
};

} // namespace

class TestForgotPasswordScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensWithTheSignInEmail()
    {
        Fixture f;
        QVERIFY(f.screen);
        QCOMPARE(f.edit("email")->text(), QStringLiteral("ama@shop.gh"));
        QCOMPARE(f.child<QLabel>("intro")->text(),
                 QStringLiteral("Enter the email address you sign in with and we'll send you a code."));
        QCOMPARE(f.main()->text(), QStringLiteral("Send reset code"));
        // Each name serves both to find the widget and as the failure text, so a failing run says
        // which one was visible.
        for (const char *hidden : {"code", "newPassword", "confirmPassword", "sendAnother"})
            QVERIFY2(!f.child<QWidget>(hidden)->isVisible(), hidden);

        // An address of blanks alone is trimmed to nothing, so the field starts empty.
        Fixture empty(QStringLiteral("   "));
        QCOMPARE(empty.edit("email")->text(), QString());
    }

    void anAddressWithoutAtIsNotSent()
    {
        Fixture f(QStringLiteral("ama.shop.gh"));
        f.press();
        QCOMPARE(f.shownMessage(), QStringLiteral("Enter the email address you sign in with."));
        QVERIFY(!f.warning());
        // The missing "@" is caught on the page. The total over all paths is zero, so no other
        // request went out either.
        QCOMPARE(f.server.requests().size(), size_t(0));
        QVERIFY(!f.screen->codeSent());
    }

    // The note is the service's message followed by a fixed sentence on expiry. "Check your
    // inbox." becomes "Check your inbox. It expires in 15 minutes."
    void codeRequestAnswered_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("info");
        QTest::newRow("the service's message") << R"({"message":"Check your inbox."})"
                                               << "Check your inbox. It expires in 15 minutes.";
        // Without a message the page uses its own wording, which does not reveal whether the
        // account exists.
        QTest::newRow("no message")
            << "{}"
            << "If that email has an account, we've sent it a reset code. It expires in "
               "15 minutes.";
        QTest::newRow("markup kept as characters") << R"({"message":"<i>Sent</i>"})"
                                                   << "<i>Sent</i> It expires in 15 minutes.";
    }
    void codeRequestAnswered()
    {
        QFETCH(QString, reply);
        QFETCH(QString, info);
        Fixture f;
        f.server.reply("POST", "/auth/forgot-password", Reply::json(reply.toStdString()));
        f.press();
        QVERIFY(f.settled());

        const auto sent = f.server.requestsTo("POST", "/auth/forgot-password");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].body, std::string(R"({"email":"ama@shop.gh"})"));
        QCOMPARE(f.info(), info);
        // With Qt's automatic text format, "<i>Sent</i>" would be drawn as italics; plain text
        // keeps the service's characters as they are.
        QCOMPARE(f.child<QLabel>("info")->textFormat(), Qt::PlainText);
        QCOMPARE(f.child<QLabel>("intro")->text(),
                 QStringLiteral("Check your email for a 6-digit code, then choose a new password."));
        // The address is locked once a code was requested, so the later reset goes out with the
        // address the code was asked for.
        QVERIFY(!f.edit("email")->isEnabled());
        for (const char *shown : {"code", "newPassword", "confirmPassword", "sendAnother"})
            QVERIFY2(f.child<QWidget>(shown)->isVisible(), shown);
        QCOMPARE(f.edit("code")->maxLength(), 6);
        QCOMPARE(f.main()->text(), QStringLiteral("Set new password"));
    }

    // Only the 503 row expects the orange warning. Text from the service is shown unchanged, while
    // a lost connection gets a prefix that says which step failed.
    void codeRequestFailures_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("warning");
        QTest::newRow("503 in orange")
            << Reply::json(R"({"error":"Email is not set up on this server."})", 503)
            << "Email is not set up on this server." << true;
        QTest::newRow("other refusal in red")
            << Reply::json(R"({"error":"<b>Slow down.</b>"})", 429) << "<b>Slow down.</b>" << false;
        QTest::newRow("no answer") << Reply::drop()
                                   << "Could not request a reset: No connection to the server." << false;
    }
    void codeRequestFailures()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, shown);
        QFETCH(bool, warning);
        Fixture f;
        f.server.reply("POST", "/auth/forgot-password", reply);
        f.press();
        QVERIFY(f.settled());
        QCOMPARE(f.shownMessage(), shown);
        QCOMPARE(f.message()->textFormat(), Qt::PlainText);
        QCOMPARE(f.warning(), warning);
        // A failed request keeps the page in its first stage, and no note about a sent code may
        // appear.
        QVERIFY(!f.screen->codeSent());
        QCOMPARE(f.info(), QString());
    }

    // The checks run in a fixed order and the first failure wins: the code, then the password's
    // length, then the confirmation.
    void newPasswordChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("problem"); // "" when it passes
        QTest::newRow("passes") << "123456"
                                << "secret"
                                << "secret"
                                << "";
        QTest::newRow("short code") << "12345"
                                    << "secret"
                                    << "secret"
                                    << "Enter the 6-digit code from the email.";
        // Six characters but only five digits, so a test of the length alone would let this
        // through.
        QTest::newRow("code with a blank") << " 12345"
                                           << "secret"
                                           << "secret"
                                           << "Enter the 6-digit code from the email.";
        // All three values are wrong here, yet only the code's message is expected.
        QTest::newRow("code checked first") << ""
                                            << "x"
                                            << "y"
                                            << "Enter the 6-digit code from the email.";
        QTest::newRow("short password") << "123456"
                                        << "abcde"
                                        << "abcde"
                                        << "Your new password needs at least 6 characters.";
        // Four blanks and two letters make six characters. The password is not trimmed before it
        // is measured.
        QTest::newRow("blanks count") << "123456"
                                      << "  ab  "
                                      << "  ab  "
                                      << "";
        QTest::newRow("confirmation differs") << "123456"
                                              << "secret"
                                              << "Secret"
                                              << "The two passwords don't match.";
    }
    void newPasswordChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, problem);
        QCOMPARE(FormChecks::newPasswordProblem(code, password, confirm).value_or(QString()), problem);
    }

    void changedPasswordReturnsToSignIn()
    {
        Fixture f;
        QVERIFY(f.toStageTwo());
        f.fillNewPassword(QStringLiteral("12345"), QStringLiteral("secret"), QStringLiteral("secret"));
        f.press();
        QCOMPARE(f.shownMessage(), QStringLiteral("Enter the 6-digit code from the email."));
        // The five-digit code was stopped on the page, so the later count of one request belongs
        // to the second press alone.
        QCOMPARE(f.server.countOf("POST", "/auth/reset-password"), 0);

        f.server.reply("POST", "/auth/reset-password", Reply::json(R"({"ok":true})"));
        f.fillNewPassword(QStringLiteral("482913"), QStringLiteral(" new pw "), QStringLiteral(" new pw "));
        f.press();
        // Success takes the page off the navigator when the reply arrives, hence the retrying
        // check. From here on the test looks at f.login and no longer at f.screen.
        QTRY_COMPARE(f.navigator.depth(), 1);
        const auto sent = f.server.requestsTo("POST", "/auth/reset-password");
        QCOMPARE(sent.size(), size_t(1));
        // The password keeps its blanks, and the confirmation is not sent.
        QCOMPARE(sent[0].body,
                 std::string(R"({"email":"ama@shop.gh","code":"482913","password":" new pw "})"));
        QVERIFY(SnackBar::current(f.login));
        QCOMPARE(SnackBar::current(f.login)->text(),
                 QStringLiteral("Password changed — sign in with your new one."));
        // A changed password does not sign the user in; they still have to use it on the sign-in
        // screen.
        QVERIFY(!f.session.signedIn());
    }

    void laterFailuresShowInRed()
    {
        Fixture f;
        QVERIFY(f.toStageTwo());
        // The delay keeps the request open while the disabled buttons are checked below.
        f.server.reply("POST", "/auth/forgot-password",
                       Reply::json(R"({"error":"Email is down."})", 503).delayed(300));
        f.press("sendAnother");
        // Busy: one request at a time, and no way back meanwhile.
        QVERIFY(!f.main()->isEnabled());
        QVERIFY(!f.child<QPushButton>("sendAnother")->isEnabled());
        QVERIFY(!f.child<QPushButton>("backToSignIn")->isEnabled());
        QVERIFY(f.settled());
        QCOMPARE(f.shownMessage(), QStringLiteral("Email is down."));
        QVERIFY(f.warning());
        // The note from the first, successful request is gone, so it cannot contradict the error
        // beside it.
        QCOMPARE(f.info(), QString());
        QVERIFY(f.screen->codeSent()); // never back to the first stage

        f.server.reply("POST", "/auth/reset-password",
                       Reply::json(R"({"error":"That code has expired."})", 400));
        f.fillNewPassword(QStringLiteral("482913"), QStringLiteral("secret"), QStringLiteral("secret"));
        f.press();
        QVERIFY(f.settled());
        QCOMPARE(f.shownMessage(), QStringLiteral("That code has expired."));
        // The 400 reply clears the orange mark that the 503 left on the same label.
        QVERIFY(!f.warning());
        QCOMPARE(f.edit("newPassword")->text(), QStringLiteral("secret"));
        QCOMPARE(f.navigator.depth(), 2);

        f.server.reply("POST", "/auth/reset-password", Reply::drop());
        // The fields are not filled again: this press works because the refusal above left the
        // code and both passwords in place.
        f.press();
        QVERIFY(f.settled());
        QCOMPARE(f.shownMessage(), QStringLiteral("Could not reset: No connection to the server."));
    }

    void enterInTheEmailFieldSends()
    {
        Fixture f;
        f.server.reply("POST", "/auth/forgot-password", Reply::json(R"({"message":"Check your inbox."})"));
        QTest::keyClick(f.edit("email"), Qt::Key_Return);
        QVERIFY(f.settled());
        QCOMPARE(f.server.countOf("POST", "/auth/forgot-password"), 1);
        QVERIFY(f.screen->codeSent());
    }

    void refusedFieldsShowUnderTheirFields()
    {
        Fixture f;
        QVERIFY(f.toStageTwo());
        // The service's key "password" belongs to the field "newPassword", so its message goes to
        // the label "newPasswordError".
        f.server.reply(
            "POST", "/auth/reset-password",
            Reply::json(R"({"error":{"fieldErrors":{"code":["has expired"],"password":["is too common"]}}})",
                        422));
        f.fillNewPassword(QStringLiteral("482913"), QStringLiteral("secret"), QStringLiteral("secret"));
        f.press();
        QVERIFY(f.settled());
        QCOMPARE(f.child<QLabel>("codeError")->text(), QStringLiteral("has expired"));
        QVERIFY(f.child<QLabel>("codeError")->isVisible());
        QCOMPARE(f.child<QLabel>("newPasswordError")->text(), QStringLiteral("is too common"));
        // The line under the form joins the same messages, using the service's own keys.
        QCOMPARE(f.shownMessage(), QStringLiteral("code: has expired, password: is too common"));
        QCOMPARE(f.edit("newPassword")->text(), QStringLiteral("secret"));
    }

    void screenClosedWhileItsRequestHangs()
    {
        Fixture f;
        f.server.reply("POST", "/auth/forgot-password", Reply::hang());
        f.press();
        // The page may be closed only once the server holds the request; otherwise the test would
        // not cover a reply to a closed page.
        QTRY_COMPARE(f.server.countOf("POST", "/auth/forgot-password"), 1);
        f.closeTop();
        QCOMPARE(f.navigator.top(), f.login);
        // The request fails only after the page went, however slow the machine.
        f.server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(f.client.unfinished(), 0, 30000);
        // Runs callbacks still waiting in the event loop, so a late reaction to the failure would
        // happen before the checks below.
        QCoreApplication::processEvents();
        QCOMPARE(f.server.requests().size(), size_t(1));
        QVERIFY(!SnackBar::current(f.login));
    }

    void backToSignInShowsNothing()
    {
        Fixture f;
        f.press("backToSignIn");
        QCOMPARE(f.navigator.depth(), 1);
        // Going back without a change must not show the "Password changed" confirmation.
        QVERIFY(!SnackBar::current(f.login));
    }
};

QTEST_MAIN(TestForgotPasswordScreen)
#include "tst_forgot_password_screen.moc"

// The sign-in screen driven offscreen: fill the fields, press the buttons,
// read what is shown. The service is the in-process stand-in.
#include "features/auth/login_screen.h"
#include "features/auth/signup_screen.h"
#include "services/session/session.h"

#include "data/remote/api_client.h"
#include "platform/memory_credential_store.h"
#include "platform/preferences.h"
#include "services/scope/app_scope.h"
#include "shared/navigation/navigator.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"

#include "core/build_stamp.h"

#include "screen_rig.h"
#include "standin_server.h"
#include "test_home.h"

#include <QAction>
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

// The role is needed: the failure table has a reply without it, and there the sign-in is refused.
const std::string kGoodReply = R"({"token":"tok-1","user":{"id":"u1","name":"Ama","role":"ADMIN"}})";

// Holds one sign-in screen together with the rig's server, client, store, session and navigator.
// Each test builds its own, so no reply or session carries over.
struct Fixture : ScreenRig
{
    // Counted rather than flagged, so a callback that runs twice for one sign-in fails the test.
    int signedInRuns = 0;
    LoginScreen *screen = nullptr;

    explicit Fixture(QUrl startAddress = QUrl())
    {
        // The callback holds this fixture's address, so the fixture must stay where it was built.
        // An empty start address leaves the sign-in screen on top.
        screen = open<LoginScreen>([this] { ++signedInRuns; }, startAddress);
    }

    QLineEdit *email() const { return child<QLineEdit>("email"); }
    QLineEdit *password() const { return child<QLineEdit>("password"); }
    QPushButton *login() const { return child<QPushButton>("login"); }
    QLabel *error() const { return child<QLabel>("error"); }

    void fill(const QString &e, const QString &p)
    {
        // Key clicks add to what a field already holds, so this is meant for empty fields.
        QTest::keyClicks(email(), e);
        QTest::keyClicks(password(), p);
    }
    // Waits until the sign-in request has ended.
    bool settled()
    {
        // Only useful after a submit: with no request running the button is enabled and the wait
        // ends at once.
        return QTest::qWaitFor([this] { return login()->isEnabled(); }, 5000);
    }
    // The sign-up page is on top and has heard the service's sign-in options
    // (its request must end before the client goes).
    bool signupShown()
    {
        auto *signup = qobject_cast<SignupScreen *>(navigator.top());
        return signup && QTest::qWaitFor([signup] { return !signup->askingServer(); }, 5000);
    }
};

} // namespace

class TestLoginScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsItsParts()
    {
        Fixture f;
        QCOMPARE(f.child<QLabel>("title")->text(), QStringLiteral("Tandivo"));
        QCOMPARE(f.child<QLabel>("subtitle")->text(), QStringLiteral("Sign in to your business"));
        QCOMPARE(f.login()->text(), QStringLiteral("Login"));
        QCOMPARE(f.child<QPushButton>("forgotPassword")->text(), QStringLiteral("Forgot password?"));
        QCOMPARE(f.child<QPushButton>("signup")->text(), QStringLiteral("New here? Create your business"));
        QCOMPARE(f.child<QLabel>("buildLabel")->text(), buildLabel());
        QVERIFY(!f.error()->isVisible());
        QVERIFY(!f.child<QLabel>("rememberNotice")->isVisible());
        QVERIFY(f.child<QWidget>("loginColumn")->width() <= 360);
    }

    void signInSendsTheTrimmedEmailAndThePasswordAsTyped()
    {
        Fixture f;
        f.server.reply("POST", "/auth/login", Reply::json(kGoodReply));
        f.fill(QStringLiteral("  ama@shop.gh "), QStringLiteral(" secret "));
        QTest::mouseClick(f.login(), Qt::LeftButton);
        QVERIFY(f.settled());

        const auto sent = f.server.requestsTo("POST", "/auth/login");
        QCOMPARE(sent.size(), size_t(1));
        // The email loses its outer blanks but the password keeps them, since a blank may be part
        // of a password.
        QCOMPARE(sent[0].body, std::string(R"({"email":"ama@shop.gh","password":" secret "})"));
        QVERIFY(f.session.signedIn());
        QCOMPARE(f.signedInRuns, 1);
        QVERIFY(!f.error()->isVisible());
    }

    void failuresShowOnTheForm_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refusal") << Reply::json(R"({"error":"Invalid email or password."})", 401)
                                 << "Login failed: Invalid email or password.";
        // With no body to quote, the message is built from the status: 500 gives "Request failed
        // (500)".
        QTest::newRow("server error without body")
            << Reply::text("", "text/plain", 500) << "Login failed: Request failed (500)";
        QTest::newRow("no answer") << Reply::drop() << "Login failed: No connection to the server.";
        // The server accepted the sign-in, but the reply cannot be read. It is treated as a
        // failure, so neither session nor token may remain.
        QTest::newRow("reply without a role")
            << Reply::json(R"({"token":"t","user":{"id":"u1","name":"Ama"}})")
            << R"(Login failed: Unexpected data: "role" must be text.)";
        QTest::newRow("rich text stays text")
            << Reply::json(R"({"error":"<b>Locked</b>"})", 403) << "Login failed: <b>Locked</b>";
    }

    void failuresShowOnTheForm()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, shown);
        Fixture f;
        f.server.reply("POST", "/auth/login", reply);
        f.fill(QStringLiteral("ama@shop.gh"), QStringLiteral("pw"));
        // Return in the password field submits the form; the retry below uses the button, so both
        // ways are covered.
        QTest::keyClick(f.password(), Qt::Key_Return);
        QVERIFY(f.settled());

        QVERIFY(f.error()->isVisible());
        QCOMPARE(f.error()->text(), shown);
        QCOMPARE(f.error()->textFormat(), Qt::PlainText);
        QVERIFY(!f.session.signedIn());
        // The token must not reach the credential store after a failure, or a later start could
        // find it there.
        QVERIFY(!f.store.contains(QStringLiteral("token")));
        QCOMPARE(f.signedInRuns, 0);
        QCOMPARE(f.email()->text(), QStringLiteral("ama@shop.gh"));
        QCOMPARE(f.password()->text(), QStringLiteral("pw"));

        // Typing does not clear the error; the next sign-in does.
        QTest::keyClicks(f.password(), QStringLiteral("x"));
        QVERIFY(f.error()->isVisible());
        f.server.reply("POST", "/auth/login", Reply::json(kGoodReply));
        QTest::mouseClick(f.login(), Qt::LeftButton);
        QVERIFY(f.settled());
        QVERIFY(!f.error()->isVisible());
        QCOMPARE(f.signedInRuns, 1);
    }

    void whileBusyNothingElseStarts()
    {
        Fixture f;
        // The 400 ms delay keeps the request open while the busy state is checked and a second
        // sign-in is tried.
        f.server.reply("POST", "/auth/login", Reply::json(kGoodReply).delayed(400));
        f.fill(QStringLiteral("ama@shop.gh"), QStringLiteral("pw"));
        QTest::mouseClick(f.login(), Qt::LeftButton);

        QVERIFY(!f.login()->isEnabled());
        // The caption is emptied while the spinner inside the button is visible, and is back once
        // the request has ended.
        QCOMPARE(f.login()->text(), QString());
        QVERIFY(f.login()->findChild<Spinner *>()->isVisible());
        QVERIFY(!f.child<QPushButton>("forgotPassword")->isEnabled());
        QVERIFY(!f.child<QPushButton>("signup")->isEnabled());
        // Disabling the button does not by itself stop Return in the password field, so both ways
        // to submit are tried.
        QTest::keyClick(f.password(), Qt::Key_Return);
        QTest::mouseClick(f.login(), Qt::LeftButton);

        QVERIFY(f.settled());
        // Counted after the first request ended; a second one started by either attempt would show
        // here.
        QCOMPARE(f.server.countOf("POST", "/auth/login"), 1);
        QCOMPARE(f.signedInRuns, 1);
        QCOMPARE(f.login()->text(), QStringLiteral("Login"));
        QVERIFY(!f.login()->findChild<Spinner *>()->isVisible());
    }

    void eyeButtonShowsAndHidesThePassword()
    {
        Fixture f;
        // The eye is an action, not a button widget, so the test triggers it instead of clicking.
        auto *toggle = f.screen->findChild<QAction *>(QStringLiteral("togglePassword"));
        QVERIFY(toggle);
        QCOMPARE(f.password()->echoMode(), QLineEdit::Password);
        // The tooltip names what the next trigger will do, not the present state.
        QCOMPARE(toggle->toolTip(), QStringLiteral("Show password"));
        toggle->trigger();
        QCOMPARE(f.password()->echoMode(), QLineEdit::Normal);
        QCOMPARE(toggle->toolTip(), QStringLiteral("Hide password"));
        toggle->trigger();
        QCOMPARE(f.password()->echoMode(), QLineEdit::Password);
    }

    void saysWhenThisComputerCannotRememberTheSignIn()
    {
        Fixture f;
        // The store is made unavailable before the sign-in. Signing in still succeeds; only the
        // notice tells the user that it will not be remembered.
        f.store.setAvailable(false);
        f.server.reply("POST", "/auth/login", Reply::json(kGoodReply));
        f.fill(QStringLiteral("ama@shop.gh"), QStringLiteral("pw"));
        QTest::mouseClick(f.login(), Qt::LeftButton);
        QVERIFY(f.settled());
        QVERIFY(f.session.signedIn());
        auto *notice = f.child<QLabel>("rememberNotice");
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), LoginScreen::rememberNoticeText());
        // The notice under the column must not squeeze the fields above it.
        for (const char *name : {"emailField", "passwordField"}) {
            auto *field = f.child<QWidget>(name);
            // The layout is redone after the notice appears, so the height is polled until it
            // reaches the size hint.
            QTRY_VERIFY2(field->height() >= field->sizeHint().height(), name);
        }
        for (QLineEdit *edit : {f.email(), f.password()})
            QVERIFY(edit->height() >= 40);
        QVERIFY(f.child<QWidget>("loginColumn")->width() <= 360);
        // Together with the check above, the column must be 321 to 360 pixels wide, so the long
        // notice neither widens nor shrinks it much.
        QVERIFY(f.child<QWidget>("loginColumn")->width() > 320);
    }

    void screenClosedWhileItsRequestHangs()
    {
        Fixture f;
        f.server.reply("POST", "/auth/login", Reply::hang());
        f.fill(QStringLiteral("ama@shop.gh"), QStringLiteral("secret"));
        QTest::mouseClick(f.login(), Qt::LeftButton);
        // Closing before the server has the request would miss the case under test: a reply that
        // ends after its page is gone.
        QTRY_COMPARE(f.server.countOf("POST", "/auth/login"), 1);
        f.closeTop();
        // The request fails only after the page went, however slow the machine.
        f.server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(f.client.unfinished(), 0, 30000);
        // Lets callbacks still queued run, so that a late message or sign-in would be caught by
        // the checks below.
        QCoreApplication::processEvents();
        QCOMPARE(f.server.requests().size(), size_t(1));
        // The sign-in screen is closed, so the navigator is where a stray message is looked for.
        QVERIFY(!SnackBar::current(&f.navigator));
        QCOMPARE(f.signedInRuns, 0);
        QVERIFY(!f.session.signedIn());
    }

    void linksOpenTheirPages()
    {
        Fixture f;
        QTest::mouseClick(f.child<QPushButton>("forgotPassword"), Qt::LeftButton);
        QCOMPARE(f.navigator.depth(), 2);
        // Back to depth 1, so the second link is also seen to add exactly one page.
        f.navigator.pop();
        QTest::mouseClick(f.child<QPushButton>("signup"), Qt::LeftButton);
        QCOMPARE(f.navigator.depth(), 2);
        QVERIFY(f.signupShown());
        f.navigator.pop();

        // Back from the reset page shows nothing; a changed password is confirmed.
        f.screen->resetFinished(false);
        QVERIFY(!SnackBar::current(f.screen));
        // The result is passed in directly; no reset page is run here.
        f.screen->resetFinished(true);
        QVERIFY(SnackBar::current(f.screen));
        QCOMPARE(SnackBar::current(f.screen)->text(),
                 QStringLiteral("Password changed — sign in with your new one."));
    }

    // Once per process: the root view hands the address to its first sign-in screen only (tst_pos_app).
    void startAddressOpensSignup()
    {
        {
            // The inner block ends this fixture before the next one is built.
            Fixture f(QUrl(QStringLiteral("tandivo:?signup=1")));
            // The sign-up page is not pushed during construction: the depth is still 1 here and
            // becomes 2 once the event loop runs.
            QCOMPARE(f.navigator.depth(), 1); // after the first frame
            QTRY_COMPARE(f.navigator.depth(), 2);
            QVERIFY(f.signupShown());
        }
        Fixture other(QUrl(QStringLiteral("tandivo:?signup=0")));
        // That nothing opens cannot be polled for, so the test gives a delayed push 50 ms to
        // happen and then looks.
        QTest::qWait(50);
        QCOMPARE(other.navigator.depth(), 1);
    }
};

QTEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"

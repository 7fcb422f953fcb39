// The sign-up screen driven offscreen against the in-process stand-in: the
// checks in order with their messages, the body sent, the verification
// replies, and failures shown as plain text.
#include "features/auth/form_checks.h"
#include "features/auth/signup_screen.h"
#include "services/session/session.h"
#include "shared/ui/busy_button.h"

#include "services/scope/app_scope.h"
#include "shared/bottom_sheet.h"
#include "shared/navigation/navigator.h"
#include "shared/snack_bar.h"

#include "screen_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::auth;
using namespace tandivo::test;
using namespace std::chrono_literals;

// Tests the sign-up form from its pure field checks up to the requests it sends. On opening, the
// page asks the service whether emails must be verified, and that answer decides if the main
// button signs up directly or first requests a code. The fixture therefore sets that reply before
// it opens the page, and each screen test waits for ready() before it acts. Tests then fill the
// form, press the button and compare the labels, the recorded bodies, the session and the callback
// count.
Q_DECLARE_METATYPE(tandivo::test::Reply)

namespace {

// The "isOwner" flag is what the session's isOwner() is checked against after a successful
// sign-up.
const std::string kSignedIn = R"({"token":"tok-9","user":{"id":"u9","name":"Ama Mensah","role":"ADMIN",)"
                              R"("isOwner":true}})";

// Holds one sign-up page with its own server and session. The helpers read labels as the user sees
// them and type as the user would.
struct Fixture : ScreenRig
{
    SignupScreen *screen = nullptr;
    // Counts the callback, so tests can tell one successful sign-up from none or from two.
    int signedUpRuns = 0;

    // The page asks for the sign-in options as it opens, so their reply has to be registered
    // first. By default no verification is needed.
    explicit Fixture(Reply providers = Reply::json(R"({"emailVerification":false})"))
    {
        server.reply("GET", "/auth/providers", providers);
        // With this page below, sign-up sits at depth 2, and going back can be seen as depth 1.
        navigator.push(new QWidget); // the sign-in screen's place
        screen = open<SignupScreen>([this] { ++signedUpRuns; });
    }

    // The window is active and the service's sign-in options are known.
    bool ready()
    {
        // The window must be active for typed keys to reach the fields. The count of one shows the
        // options were really asked for, since askingServer() could also be false before any
        // request.
        return QTest::qWaitForWindowActive(&navigator) &&
               QTest::qWaitFor([this] { return !screen->askingServer(); }, 3000) &&
               server.countOf("GET", "/auth/providers") == 1;
    }

    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }
    // Compare label() for the caption and text() for what the button itself holds: text() is empty
    // while busy and doubles an "&".
    ui::BusyButton *main() const { return child<ui::BusyButton>("main"); }
    QLabel *error() const { return child<QLabel>("error"); }
    QLabel *info() const { return child<QLabel>("info"); }
    // Text in a hidden label is not counted, so an error that is merely kept does not pass as
    // shown.
    QString shownError() const { return error()->isVisible() ? error()->text() : QString(); }
    QString fieldError(const char *name) const
    {
        // Each message label is named after its field: "email" leads to "emailError".
        const QString n = QLatin1String(name) + QStringLiteral("Error");
        auto *l = child<QLabel>(n.toLatin1().constData());
        return l->isVisible() ? l->text() : QString();
    }

    void type(const char *name, const QString &text)
    {
        // Key clicks add to the present text, so the field is emptied first. This lets a test
        // retype a value, as the code checks do.
        edit(name)->clear();
        QTest::keyClicks(edit(name), text);
    }

    // The texts have outer blanks on purpose, so the recorded body shows which values are trimmed.
    // The country, the terms and the business type are left for the caller.
    void fillFields()
    {
        type("businessName", QStringLiteral("  Bantiwa Stores "));
        type("fullName", QStringLiteral(" Ama Mensah "));
        type("email", QStringLiteral(" ama@shop.gh "));
        type("mobile", QStringLiteral(" (024) 123-4567 "));
        type("password", QStringLiteral("secret1"));
        type("confirmPassword", QStringLiteral("secret1"));
    }

    // Opens the country picker and picks the first row matching `query`, or
    // closes the picker when `query` is empty.
    bool pickCountry(const QString &query)
    {
        // Remembered so that the wait at the end sees a change. Picking the country that is
        // already set would therefore time out and return false.
        const std::optional<QString> before = screen->country();
        QTest::mouseClick(child<QPushButton>("country"), Qt::LeftButton);
        BottomSheet *sheet = BottomSheet::current(screen);
        if (!sheet)
            return false;
        if (query.isEmpty()) {
            QTest::mouseClick(sheet->findChild<QToolButton *>(QStringLiteral("sheetClose")), Qt::LeftButton);
            // The sheet takes time to go, so the helper waits until none is attached to the page.
            // The country itself is left to the caller to check.
            return QTest::qWaitFor([this] { return !BottomSheet::current(screen); }, 2000);
        } else {
            auto *search = sheet->findChild<QLineEdit *>(QStringLiteral("search"));
            QTest::keyClicks(search, query);
            QTest::keyClick(search, Qt::Key_Down);
            QTest::keyClick(search, Qt::Key_Return);
        }
        // Requires a country that is set and differs from the earlier one, so a picker that closes
        // without a choice counts as a failure.
        return QTest::qWaitFor([&] { return screen->country() && screen->country() != before; }, 2000);
    }

    // Makes the form complete for sign-up. A false result means the country could not be picked,
    // so callers wrap it in QVERIFY.
    bool fillAll()
    {
        fillFields();
        child<QCheckBox>("terms")->setChecked(true);
        return pickCountry(QStringLiteral("ghana"));
    }

    void press() { QTest::mouseClick(main(), Qt::LeftButton); }
    // The main button is disabled during sign-up and code requests, so its return ends the wait.
    // With no request running this is true at once.
    bool settled()
    {
        return QTest::qWaitFor([this] { return main()->isEnabled(); }, 5000);
    }
};

} // namespace

class TestSignupScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row changes one field of a valid form and names the message expected for it. An empty
    // field name leaves the form as it is.
    void fieldChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message"); // "" when the form passes
        QTest::newRow("all valid") << ""
                                   << ""
                                   << "";
        QTest::newRow("business name blank") << "businessName"
                                             << "   "
                                             << "Business name is required";
        QTest::newRow("full name empty") << "name"
                                         << ""
                                         << "Your full name is required";
        // A lone blank counts as empty, not as an invalid address, so the user is told that the
        // email is missing.
        QTest::newRow("email empty") << "email"
                                     << " "
                                     << "Email is required";
        QTest::newRow("email without a dot after the at") << "email"
                                                          << "ama@shop"
                                                          << "Enter a valid email";
        QTest::newRow("email with a blank inside") << "email"
                                                   << "ama @shop.gh"
                                                   << "Enter a valid email";
        // The character U+00A0 looks like a blank but is not the ASCII one. It has to be refused
        // inside an address too.
        QTest::newRow("email with a non-breaking blank") << "email"
                                                         << "ama\u00a0x@shop.gh"
                                                         << "Enter a valid email";
        QTest::newRow("email with two at signs") << "email"
                                                 << "a@b@shop.gh"
                                                 << "Enter a valid email";
        // Outer blanks do not make an address invalid; they are ignored by the check.
        QTest::newRow("email with blanks around") << "email"
                                                  << "  a@b.co  "
                                                  << "";
        QTest::newRow("mobile empty") << "mobile"
                                      << ""
                                      << "Mobile number is required";
        // Digits are counted, not characters: "024-123" has seven characters but six digits, which
        // is too few.
        QTest::newRow("mobile of six digits") << "mobile"
                                              << "024-123"
                                              << "Enter a valid mobile number";
        // Ten characters and no digit, so the length of the text cannot stand in for the number of
        // digits.
        QTest::newRow("mobile of letters") << "mobile"
                                           << "abcdefghij"
                                           << "Enter a valid mobile number";
        // Signs and blanks are skipped: 233, 24, 12 and 3 make eight digits, which is enough.
        QTest::newRow("mobile with plus, brackets, dashes") << "mobile"
                                                            << "+233 (24) 12-3"
                                                            << "";
        QTest::newRow("password of five") << "password"
                                          << "abcde"
                                          << "At least 6 characters";
        // Blanks count toward the length, so the password is measured as typed and not trimmed.
        QTest::newRow("password of six blanks") << "password"
                                                << "      "
                                                << "";
        QTest::newRow("confirm differs by a blank") << "confirm"
                                                    << "secret1 "
                                                    << "Passwords do not match";
    }
    void fieldChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        SignupForm form{"Bantiwa Stores", "Ama Mensah", "ama@shop.gh", "0241234567", "secret1", "secret1"};
        // Maps the name in the row to the member to overwrite. The empty name gives null, and the
        // valid form is then checked unchanged.
        QString *target = field == u"businessName" ? &form.businessName
                          : field == u"name"       ? &form.name
                          : field == u"email"      ? &form.email
                          : field == u"mobile"     ? &form.mobile
                          : field == u"password"   ? &form.password
                          : field == u"confirm"    ? &form.confirm
                                                   : nullptr;
        if (target)
            *target = value;
        // The confirmation follows the password. Otherwise the row of six blanks would fail for a
        // mismatch although its password is valid.
        if (field == u"password")
            form.confirm = value;
        const SignupFieldErrors e = FormChecks::checkSignup(form);
        // The overall result must agree with the row: any() is true exactly when a message is
        // expected.
        QCOMPARE(e.any(), !message.isEmpty());
        // Reads the message of the field that was changed, so a complaint placed on another field
        // fails the comparison below.
        const std::optional<QString> got = field == u"businessName" ? e.businessName
                                           : field == u"name"       ? e.name
                                           : field == u"email"      ? e.email
                                           : field == u"mobile"     ? e.mobile
                                           : field == u"password"   ? e.password
                                           : field == u"confirm"    ? e.confirm
                                                                    : std::nullopt;
        QCOMPARE(got.value_or(QString()), message);
    }

    void screenChecksComeInOrder()
    {
        Fixture f;
        QVERIFY(f.ready());
        QCOMPARE(f.main()->label(), QStringLiteral("Create business"));
        QCOMPARE(f.child<QLabel>("countryText")->text(), QStringLiteral("Select country"));

        // Only the field messages, each under its field.
        f.press();
        QCOMPARE(f.fieldError("businessName"), QStringLiteral("Business name is required"));
        QCOMPARE(f.fieldError("fullName"), QStringLiteral("Your full name is required"));
        QCOMPARE(f.fieldError("email"), QStringLiteral("Email is required"));
        QCOMPARE(f.fieldError("mobile"), QStringLiteral("Mobile number is required"));
        QCOMPARE(f.fieldError("password"), QStringLiteral("At least 6 characters"));
        // Both password fields are empty and therefore equal, so only the password's length is
        // reported and no mismatch.
        QCOMPARE(f.fieldError("confirmPassword"), QString());
        // The line below the form stays empty, because the country and the terms are not looked at
        // until all fields pass.
        QCOMPARE(f.shownError(), QString());

        // The country before the terms, though neither is given.
        f.fillFields();
        f.press();
        // The messages of the first press are cleared once the fields are valid.
        QCOMPARE(f.fieldError("businessName"), QString());
        QCOMPARE(f.shownError(), QStringLiteral("Please select your country."));

        QVERIFY(f.pickCountry(QStringLiteral("ghana")));
        QCOMPARE(f.child<QLabel>("countryText")->text(), QStringLiteral("Ghana"));
        f.press();
        // With the country chosen, the same press gets one step further and stops at the terms.
        QCOMPARE(f.shownError(), QStringLiteral("Please accept the terms and conditions."));

        // A failing field leaves the error line as it was.
        f.type("confirmPassword", QStringLiteral("secret2"));
        f.press();
        QCOMPARE(f.fieldError("confirmPassword"), QStringLiteral("Passwords do not match"));
        QCOMPARE(f.shownError(), QStringLiteral("Please accept the terms and conditions."));

        // Closing the picker without a choice keeps the country.
        QVERIFY(f.pickCountry(QString()));
        // The earlier choice must survive, so opening the picker by mistake costs the user
        // nothing.
        QCOMPARE(f.screen->country(), std::optional(QStringLiteral("Ghana")));
        QCOMPARE(f.server.requests().size(), size_t(1)); // the providers only
    }

    // In all three rows the page must go without verification: when it is off, when the option is
    // the text "true", and when the service answers with an error.
    void signUpWithoutVerification_data()
    {
        QTest::addColumn<Reply>("providers");
        QTest::newRow("verification off") << Reply::json(R"({"emailVerification":false})");
        QTest::newRow("option not a boolean") << Reply::json(R"({"emailVerification":"true"})");
        QTest::newRow("no answer to the providers") << Reply::json("{}", 500);
    }
    void signUpWithoutVerification()
    {
        QFETCH(Reply, providers);
        Fixture f(providers);
        QVERIFY(f.ready());
        QVERIFY(!f.screen->verificationRequired());
        f.server.reply("POST", "/auth/signup", Reply::json(kSignedIn));
        QVERIFY(f.fillAll());
        // The business type is optional in the checks, so it is set here to show that the choice
        // reaches the body.
        f.child<QComboBox>("businessType")->setCurrentText(QStringLiteral("Pharmacy"));
        QCOMPARE(f.main()->label(), QStringLiteral("Create business"));
        f.press();
        // Waits for the callback itself, not for the button, since a finished sign-up is reported
        // through it.
        QTRY_COMPARE(f.signedUpRuns, 1);

        const auto sent = f.server.requestsTo("POST", "/auth/signup");
        QCOMPARE(sent.size(), size_t(1));
        // The whole body is compared, order included. Names and email are trimmed, the mobile
        // number keeps its brackets and dash, and neither the confirmation nor a code is sent.
        QCOMPARE(sent[0].body, std::string(R"({"businessName":"Bantiwa Stores","name":"Ama Mensah",)"
                                           R"("email":"ama@shop.gh","mobile":"(024) 123-4567",)"
                                           R"("country":"Ghana","businessType":"Pharmacy",)"
                                           R"("password":"secret1","agreeToTerms":true})"));
        QCOMPARE(f.server.countOf("POST", "/auth/send-verification"), 0);
        QVERIFY(f.session.signedIn());
        QVERIFY(f.session.isOwner());
    }

    // A code in the reply comes first, whatever "sent" says: it is shown and filled in. Without a
    // code, a true "sent" gives the confirmation, and anything else gives the failure text.
    void verificationReplies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("code");
        QTest::newRow("development code") << R"({"sent":false,"devCode":"482913"})"
                                          << "Email isn't set up yet, so here is your code: 482913"
                                          << "482913";
        QTest::newRow("development code as a number")
            << R"({"devCode":482913})"
            << "Email isn't set up yet, so here is your code: 482913"
            << "482913";
        QTest::newRow("sent") << R"({"sent":true})"
                              << "We sent a 6-digit code to ama@shop.gh. Enter it below."
                              << "";
        QTest::newRow("not sent") << R"({"sent":false})"
                                  << "Couldn't send the email. Check the platform email settings."
                                  << "";
        // Neither value is usable: null is no code, and the text "true" is not a boolean, so the
        // email counts as not sent.
        QTest::newRow("null code, sent as text")
            << R"({"devCode":null,"sent":"true"})"
            << "Couldn't send the email. Check the platform email settings."
            << "";
        QTest::newRow("markup stays characters") << R"({"devCode":"<b>1</b>"})"
                                                 << "Email isn't set up yet, so here is your code: <b>1</b>"
                                                 << "<b>1</"; // the field holds six characters
    }
    void verificationReplies()
    {
        QFETCH(QString, reply);
        QFETCH(QString, info);
        QFETCH(QString, code);
        Fixture f(Reply::json(R"({"emailVerification":true})"));
        QVERIFY(f.ready());
        QCOMPARE(f.main()->label(), QStringLiteral("Send verification code"));
        // The part for entering the code stays hidden until a code has been requested.
        QVERIFY(!f.child<QWidget>("codeBlock")->isVisible());
        f.server.reply("POST", "/auth/send-verification", Reply::json(reply.toStdString()));
        QVERIFY(f.fillAll());
        f.press();
        QVERIFY(f.settled());

        const auto sent = f.server.requestsTo("POST", "/auth/send-verification");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].body, std::string(R"({"email":"ama@shop.gh"})"));
        QCOMPARE(f.info()->text(), info);
        // The code comes from the service and is part of this text, so markup in it must stay
        // visible characters.
        QCOMPARE(f.info()->textFormat(), Qt::PlainText);
        // The block opens in each row, even when the email could not be sent, so the user can
        // still ask for another code.
        QVERIFY(f.child<QWidget>("codeBlock")->isVisible());
        QCOMPARE(f.edit("code")->text(), code);
        QCOMPARE(f.main()->label(), QStringLiteral("Verify & create business"));
        QCOMPARE(f.main()->text(), QStringLiteral("Verify && create business")); // "&" is no shortcut marker
        QCOMPARE(f.child<QPushButton>("resendCode")->text(), QStringLiteral("Resend code"));
        // The first press asks for a code only; the account is created by a later press with the
        // code filled in.
        QCOMPARE(f.server.countOf("POST", "/auth/signup"), 0);
    }

    void verifiedSignUpSendsTheCode()
    {
        Fixture f(Reply::json(R"({"emailVerification":true})"));
        QVERIFY(f.ready());
        QVERIFY(f.screen->verificationRequired());
        // The delay keeps a code request running while the disabled buttons and the changed
        // caption are checked.
        f.server.reply("POST", "/auth/send-verification", Reply::json(R"({"sent":true})").delayed(300));
        f.server.reply("POST", "/auth/signup", Reply::json(kSignedIn));
        QVERIFY(f.fillAll());
        f.press();
        QVERIFY(!f.main()->isEnabled());
        QVERIFY(f.settled());

        // "Resend code" reads "Sending…" while a code request runs.
        auto *resend = f.child<QPushButton>("resendCode");
        QTest::mouseClick(resend, Qt::LeftButton);
        QCOMPARE(resend->text(), QStringLiteral("Sending…"));
        QVERIFY(!resend->isEnabled());
        // Resending blocks the main button too, so no sign-up can start while a new code is on its
        // way.
        QVERIFY(!f.main()->isEnabled());
        QVERIFY(f.settled());
        QCOMPARE(f.server.countOf("POST", "/auth/send-verification"), 2);

        // Nothing, five digits, and four digits with two blanks. The last has six characters, so
        // the length alone does not decide.
        for (const QString &bad : {QString(), QStringLiteral("48291"), QStringLiteral(" 4829 ")}) {
            f.type("code", bad);
            f.press();
            QCOMPARE(f.shownError(), QStringLiteral("Enter the 6-digit verification code."));
        }
        // All three bad codes were refused on the page without reaching the service.
        QCOMPARE(f.server.countOf("POST", "/auth/signup"), 0);

        f.type("code", QStringLiteral("482913"));
        f.press();
        QTRY_COMPARE(f.signedUpRuns, 1);
        const auto sent = f.server.requestsTo("POST", "/auth/signup");
        QCOMPARE(sent.size(), size_t(1));
        // Only the end of the body matters here: the code goes between the password and the
        // accepted terms. The rest is compared in signUpWithoutVerification.
        QVERIFY(QByteArray::fromStdString(sent[0].body)
                    .endsWith(R"("password":"secret1","code":"482913","agreeToTerms":true})"));
    }

    // The first column picks the request that fails: true for the code request, false for the
    // sign-up. The service's own words appear as sent, while failures without them get a prefix
    // naming the step.
    void failuresShowInTheErrorLine_data()
    {
        QTest::addColumn<bool>("verification");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("code refused") << true << Reply::json(R"({"error":"Too many codes asked for."})", 429)
                                      << "Too many codes asked for.";
        QTest::newRow("code without answer")
            << true << Reply::drop() << "Could not send code: No connection to the server.";
        QTest::newRow("sign-up refused, markup kept as text")
            << false << Reply::json(R"({"error":"<b>An account with this email already exists.</b>"})", 409)
            << "<b>An account with this email already exists.</b>";
        // Errors tied to a field are also written into the common line, as the service's key, a
        // colon and the message.
        QTest::newRow("sign-up field errors")
            << false << Reply::json(R"({"error":{"fieldErrors":{"mobile":["is not valid"]}}})", 400)
            << "mobile: is not valid";
        QTest::newRow("sign-up without answer")
            << false << Reply::drop() << "Sign up failed: No connection to the server.";
        // The status is a success, but without a token there is nothing to sign in with, so the
        // page reports a failure.
        QTest::newRow("sign-up reply without a token")
            << false << Reply::json(R"({"user":{}})")
            << R"(Sign up failed: Unexpected data: "token" must be text.)";
    }
    void failuresShowInTheErrorLine()
    {
        QFETCH(bool, verification);
        QFETCH(Reply, reply);
        QFETCH(QString, shown);
        // An empty object lacks the option, which means no verification, so the main button goes
        // straight to sign-up.
        Fixture f(Reply::json(verification ? R"({"emailVerification":true})" : "{}"));
        QVERIFY(f.ready());
        QCOMPARE(f.screen->verificationRequired(), verification);
        f.server.reply("POST", verification ? "/auth/send-verification" : "/auth/signup", reply);
        QVERIFY(f.fillAll());
        f.press();
        QVERIFY(f.settled());

        QCOMPARE(f.shownError(), shown);
        QCOMPARE(f.error()->textFormat(), Qt::PlainText);
        QVERIFY(!f.session.signedIn());
        QCOMPARE(f.signedUpRuns, 0);
        // The field still has its outer blanks: trimming applies to what is sent, not to what the
        // user typed.
        QCOMPARE(f.edit("businessName")->text(), QStringLiteral("  Bantiwa Stores "));
        QCOMPARE(f.edit("password")->text(), QStringLiteral("secret1"));
        QCOMPARE(f.screen->country(), std::optional(QStringLiteral("Ghana")));
        // A code request that fails does not open the code block, so the user is not asked for a
        // code that was never sent.
        QCOMPARE(f.child<QWidget>("codeBlock")->isVisible(), false);
    }

    void busyDisablesTheButtonsAndTheBackLink()
    {
        Fixture f;
        QVERIFY(f.ready());
        // A delayed refusal is used so that the page is still open afterwards and its back link
        // can be tried.
        f.server.reply("POST", "/auth/signup", Reply::json(R"({"error":"Nope"})", 400).delayed(300));
        QVERIFY(f.fillAll());
        f.press();
        auto *back = f.child<QPushButton>("backToSignIn");
        QVERIFY(!f.main()->isEnabled());
        QCOMPARE(f.main()->text(), QString());
        QVERIFY(!back->isEnabled());
        // A second press during the request has to be ignored; the count of one below confirms it.
        f.press();
        QVERIFY(f.settled());
        QCOMPARE(f.server.countOf("POST", "/auth/signup"), 1);
        QVERIFY(back->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        // Depth 1 is the placeholder page under sign-up, so the link closed exactly this page.
        QCOMPARE(f.navigator.depth(), 1);
    }

    void refusedFieldsShowUnderTheirFields()
    {
        Fixture f;
        QVERIFY(f.ready());
        f.server.reply(
            "POST", "/auth/signup",
            Reply::json(R"({"error":{"fieldErrors":{"email":["is taken"],"mobile":["is not valid"]}}})",
                        422));
        QVERIFY(f.fillAll());
        f.press();
        QVERIFY(f.settled());
        QCOMPARE(f.fieldError("email"), QStringLiteral("is taken"));
        QCOMPARE(f.fieldError("mobile"), QStringLiteral("is not valid"));
        // The service did not name this field, so it must stay without a message.
        QCOMPARE(f.fieldError("businessName"), QString());
        // The common line lists the same errors in the order the service gave them.
        QCOMPARE(f.shownError(), QStringLiteral("email: is taken, mobile: is not valid"));
        QCOMPARE(f.signedUpRuns, 0);
    }

    // Both requests the main button can start are covered, because each ends in its own handling
    // on the page.
    void screenClosedWhileItsRequestHangs_data()
    {
        QTest::addColumn<bool>("verification");
        QTest::newRow("sign-up") << false;
        QTest::newRow("code request") << true;
    }
    void screenClosedWhileItsRequestHangs()
    {
        QFETCH(bool, verification);
        Fixture f(Reply::json(verification ? R"({"emailVerification":true})" : "{}"));
        QVERIFY(f.ready());
        const char *path = verification ? "/auth/send-verification" : "/auth/signup";
        f.server.reply("POST", path, Reply::hang());
        QVERIFY(f.fillAll());
        f.press();
        // The request has to be at the server before the page is closed, or the failure would not
        // come after the page is gone.
        QTRY_COMPARE(f.server.countOf("POST", path), 1);
        f.closeTop();
        // The request fails only after the page went, however slow the machine.
        f.server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(f.client.unfinished(), 0, 30000);
        // Handles events still queued after the client is done, so that a late message or callback
        // shows up in the checks below.
        QCoreApplication::processEvents();
        QCOMPARE(f.server.requests().size(), size_t(2)); // the sign-in options and the hung one
        QVERIFY(!SnackBar::current(&f.navigator));
        QCOMPARE(f.signedUpRuns, 0);
    }

    void escapeClosesTheTermsThenThePage()
    {
        Fixture f;
        QVERIFY(f.ready());
        QTest::mouseClick(f.child<QPushButton>("termsLink"), Qt::LeftButton);
        auto *dialog = f.child<QDialog>("termsDialog");
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->window(), f.screen->window()); // inside the page, not a window of its own
        QTest::keyClick(dialog, Qt::Key_Escape);
        // The dialog goes away through the event loop, so the search is repeated until the page no
        // longer has it as a child.
        QTRY_VERIFY(!f.screen->findChild<QDialog *>(QStringLiteral("termsDialog")));
        // The first Escape may close the dialog only. If it also reached the page, the depth would
        // already be 1.
        QCOMPARE(f.navigator.depth(), 2);
        // With the dialog gone, Escape in a field of the form closes the page itself.
        QTest::keyClick(f.edit("businessName"), Qt::Key_Escape);
        QCOMPARE(f.navigator.depth(), 1);
    }

    void termsDialogLeavesTheBoxAlone()
    {
        Fixture f;
        QVERIFY(f.ready());
        QTest::mouseClick(f.child<QPushButton>("termsLink"), Qt::LeftButton);
        auto *dialog = f.screen->findChild<QDialog *>(QStringLiteral("termsDialog"));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("termsTitle"))->text(),
                 QStringLiteral("Terms & Conditions"));
        // Only the closing sentence is compared, so the rest of the summary can change without
        // breaking this test.
        QVERIFY(
            dialog->findChild<QLabel *>(QStringLiteral("termsBody"))
                ->text()
                .endsWith(QStringLiteral("This is a summary — your full agreement with the provider governs "
                                         "use of the service.")));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("termsClose")), Qt::LeftButton);
        QTRY_VERIFY(!f.screen->findChild<QDialog *>(QStringLiteral("termsDialog")));
        // Reading and closing the terms is not consent; the user has to tick the box.
        QVERIFY(!f.child<QCheckBox>("terms")->isChecked());
    }
};

QTEST_MAIN(TestSignupScreen)
#include "tst_signup_screen.moc"

// The session against the in-process stand-in service, with the credential
// store held in memory.
#include "services/session/session.h"

#include "data/remote/api_client.h"
#include "platform/memory_credential_store.h"
#include "platform/preferences.h"

#include "core/json.h"

#include "session_rig.h"
#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;

namespace {

// Carries each value that the first test looks up in the preferences. Its isOwner differs from
// what a missing flag gives (false), while canPrintOrders equals it (true).
const char *const kFullUser = R"({"id":"u1","name":"Ama","role":"ADMIN","position":"Till","branchId":"b1",)"
                              R"("canPrintOrders":true,"isOwner":true})";

// Puts the user text into the answer as it stands, so it must itself be a JSON value: "t" and
// {"id":"u1"} give {"token":"t","user":{"id":"u1"}}. The token is not escaped either, so it must
// hold no quote or backslash.
std::string reply(const std::string &token, const std::string &user)
{
    return R"({"token":")" + token + R"(","user":)" + user + "}";
}

// The rig with a spy on the session's signal. A test makes its own one, so stored values, queued
// answers and signal counts start afresh for each data row.
struct Fixture : SessionRig
{
    // The base class is built before this member, so the session already exists here, and the
    // count starts at zero before a test calls anything.
    QSignalSpy changed{&session, &Session::changed};

    // Returns the raw bytes of the file, so a search finds a token under whatever key it was
    // written. A file that cannot be opened counts as empty.
    QByteArray preferenceFileText()
    {
        // Pending changes may still be in memory; without this the search could run over an older
        // state of the file.
        prefs.sync();
        QFile f(home.preferencesFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

class TestSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Follows one sign-in to each place it leaves a mark: the session, the client, the credential
    // store, the signal, the request sent and the preferences.
    void signInKeepsTheTokenInTheCredentialStoreOnly()
    {
        Fixture f;
        f.server.reply("POST", "/auth/login", Reply::json(reply("tok-secret-1", kFullUser)));
        // The blanks around the password are part of it. The body compared below must carry them
        // unchanged, since trimming would turn it into another password.
        wait(f.session.login(QStringLiteral("ama@shop.gh"), QStringLiteral(" pw ")));

        QVERIFY(f.session.signedIn());
        QCOMPARE(f.client.token(), std::optional<QString>(QStringLiteral("tok-secret-1")));
        QCOMPARE(f.client.userId(), std::optional<QString>(QStringLiteral("u1")));
        QCOMPARE(f.store.value(QStringLiteral("token")), QStringLiteral("tok-secret-1"));
        // Storing the token, the user and seven preferences still makes one notification, not one
        // for each value.
        QCOMPARE(f.changed.count(), 1);
        QVERIFY(f.session.canRemember());

        const auto sent = f.server.requestsTo("POST", "/auth/login");
        QCOMPARE(sent.size(), size_t(1));
        // Compared as text and not as parsed JSON, so the order of the members and the spacing
        // count too.
        QCOMPARE(sent[0].body, std::string(R"({"email":"ama@shop.gh","password":" pw "})"));

        QCOMPARE(f.prefs.text(QStringLiteral("userId")), std::optional<QString>(QStringLiteral("u1")));
        QCOMPARE(f.prefs.text(QStringLiteral("userName")), std::optional<QString>(QStringLiteral("Ama")));
        QCOMPARE(f.prefs.text(QStringLiteral("role")), std::optional<QString>(QStringLiteral("ADMIN")));
        QCOMPARE(f.prefs.text(QStringLiteral("position")), std::optional<QString>(QStringLiteral("Till")));
        QCOMPARE(f.prefs.text(QStringLiteral("branchId")), std::optional<QString>(QStringLiteral("b1")));
        QCOMPARE(f.prefs.flag(QStringLiteral("canPrintOrders")), std::optional<bool>(true));
        QCOMPARE(f.prefs.flag(QStringLiteral("isOwner")), std::optional<bool>(true));
        // Looked for in two ways: by its key, and then by its value in the file, which would also
        // find it under a different key.
        QVERIFY(!f.prefs.contains(QStringLiteral("token")));
        QVERIFY(!f.preferenceFileText().contains("tok-secret-1"));
    }

    void signInReadsTheUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("position"); // "-" for none
        QTest::addColumn<QString>("branchId"); // "-" for none
        QTest::addColumn<bool>("canPrintOrders");
        QTest::addColumn<bool>("isOwner");

        // The members without the outer braces, so that a row can add more. Each extra text
        // therefore starts with a comma: "print false" becomes
        // {"id":"u1","name":"Ama","role":"CASHIER","canPrintOrders":false}.
        const QString base = QStringLiteral(R"("id":"u1","name":"Ama","role":"CASHIER")");
        auto row = [&](const char *name, const QString &extra, const char *pos, const char *branch,
                       bool print, bool owner) {
            QTest::newRow(name) << (QLatin1Char('{') + base + extra + QLatin1Char('}'))
                                << QString::fromUtf8(pos) << QString::fromUtf8(branch) << print << owner;
        };
        row("bare user", QString(), "-", "-", true, false);
        // An empty text and a null both read as no position, so callers have one case to test for
        // and not three.
        row("empty position is none", QStringLiteral(R"(,"position":"")"), "-", "-", true, false);
        row("null position and branch", QStringLiteral(R"(,"position":null,"branchId":null)"), "-", "-", true,
            false);
        row("cleaner", QStringLiteral(R"(,"position":"Cleaner","branchId":"b2")"), "Cleaner", "b2", true,
            false);
        row("print false", QStringLiteral(R"(,"canPrintOrders":false)"), "-", "-", false, false);
        // The two flags lean opposite ways. Printing is lost through the JSON value false alone,
        // and ownership is gained through the JSON value true alone; the texts "false" and "true"
        // leave each at its default.
        row("print as text stays true", QStringLiteral(R"(,"canPrintOrders":"false")"), "-", "-", true,
            false);
        row("owner true", QStringLiteral(R"(,"isOwner":true)"), "-", "-", true, true);
        row("owner as text is false", QStringLiteral(R"(,"isOwner":"true")"), "-", "-", true, false);
    }

    void signInReadsTheUser()
    {
        QFETCH(QString, user);
        QFETCH(QString, position);
        QFETCH(QString, branchId);
        QFETCH(bool, canPrintOrders);
        QFETCH(bool, isOwner);
        Fixture f;
        // Left by an earlier user: a new sign-in writes a complete set.
        f.prefs.setValue(QStringLiteral("position"), QStringLiteral("Old"));
        f.prefs.setValue(QStringLiteral("branchId"), QStringLiteral("old-branch"));
        f.server.reply("POST", "/auth/login", Reply::json(reply("t", user.toStdString())));
        wait(f.session.login(QStringLiteral("a"), QStringLiteral("b")));

        // Turns the "-" of the table into no value. The cast to std::optional is needed because
        // nullopt and a plain QString have no common type for the conditional.
        auto expect = [](const QString &s) {
            return s == QLatin1String("-") ? std::nullopt : std::optional<QString>(s);
        };
        QCOMPARE(f.session.position(), expect(position));
        QCOMPARE(f.session.branchId(), expect(branchId));
        // Where the answer names no position or branch, the old values put in above must be gone
        // from the preferences; otherwise the next start would give this user the earlier one's
        // position and branch.
        QCOMPARE(f.prefs.text(QStringLiteral("position")), expect(position));
        QCOMPARE(f.prefs.text(QStringLiteral("branchId")), expect(branchId));
        QCOMPARE(f.session.canPrintOrders(), canPrintOrders);
        QCOMPARE(f.session.isOwner(), isOwner);
        // The flags are stored even when the answer leaves them out: the bare user ends up with
        // true and false written, not with missing keys.
        QCOMPARE(f.prefs.flag(QStringLiteral("canPrintOrders")), std::optional<bool>(canPrintOrders));
        QCOMPARE(f.prefs.flag(QStringLiteral("isOwner")), std::optional<bool>(isOwner));
    }

    // Each body is well-formed JSON sent with a success status, so it is the reading of the
    // members that has to refuse it, not the parser or the status.
    void halfValidReplyChangesNothing_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("empty object") << QStringLiteral("{}");
        QTest::newRow("not an object") << QStringLiteral("[]");
        QTest::newRow("no user") << QStringLiteral(R"({"token":"t"})");
        QTest::newRow("user not an object") << QStringLiteral(R"({"token":"t","user":"u1"})");
        QTest::newRow("no token") << QStringLiteral(R"({"user":{"id":"u1","name":"A","role":"ADMIN"}})");
        QTest::newRow("empty token") << QStringLiteral(
            R"({"token":"","user":{"id":"u1","name":"A","role":"ADMIN"}})");
        QTest::newRow("token a number")
            << QStringLiteral(R"({"token":5,"user":{"id":"u1","name":"A","role":"ADMIN"}})");
        QTest::newRow("no role") << QStringLiteral(R"({"token":"t","user":{"id":"u1","name":"A"}})");
        QTest::newRow("no name") << QStringLiteral(R"({"token":"t","user":{"id":"u1","role":"ADMIN"}})");
        QTest::newRow("id a number") << QStringLiteral(
            R"({"token":"t","user":{"id":7,"name":"A","role":"ADMIN"}})");
        QTest::newRow("role null") << QStringLiteral(
            R"({"token":"t","user":{"id":"u1","name":"A","role":null}})");
        // A branch may be missing or null, but one of the wrong type fails the whole sign-in. That
        // is stricter than for the two flags, where a wrong type falls back to the default.
        QTest::newRow("branch a number")
            << QStringLiteral(R"({"token":"t","user":{"id":"u1","name":"A","role":"ADMIN","branchId":3}})");
    }

    // The answer has to be read completely before anything is kept. If the token were stored
    // first, a bad user would leave a session with a token and no user.
    void halfValidReplyChangesNothing()
    {
        QFETCH(QString, body);
        Fixture f;
        f.prefs.setValue(QStringLiteral("shopServerUrl"), QStringLiteral("http://10.0.0.2:4000"));
        f.server.reply("POST", "/auth/login", Reply::json(body.toStdString()));
        const std::exception_ptr e = failureOf(f.session.login(QStringLiteral("a"), QStringLiteral("b")));
        // std::rethrow_exception must not be given a null pointer, so this check has to come
        // before the rethrow.
        QVERIFY(e);
        // The kind of error matters: an unreadable answer is a FormatError, while a sign-in the
        // service turns down is an ApiException, as in refusedSignInChangesNothing.
        QVERIFY_THROWS_EXCEPTION(json::FormatError, std::rethrow_exception(e));
        QVERIFY(!f.session.signedIn());
        QCOMPARE(f.client.token(), std::nullopt);
        QCOMPARE(f.client.userId(), std::nullopt);
        QVERIFY(!f.store.contains(QStringLiteral("token")));
        QCOMPARE(f.session.user(), SessionUser{});
        // Goes through the session's own list of keys, so a key added there later is covered here
        // as well. The message names the key that was left behind.
        for (const QString &key : Session::preferenceKeys())
            QVERIFY2(!f.prefs.contains(key), qPrintable(key));
        QCOMPARE(f.changed.count(), 0);
    }

    void refusedSignInChangesNothing()
    {
        Fixture f;
        f.server.reply("POST", "/auth/login", Reply::json(R"({"error":"Invalid email or password."})", 401));
        const std::exception_ptr e = failureOf(f.session.login(QStringLiteral("a"), QStringLiteral("b")));
        // Rethrown by hand because the exception's content is needed, not just its type: the text
        // for the user has to be the error member of the service's answer.
        try {
            std::rethrow_exception(e);
        } catch (const ApiException &refusal) {
            QCOMPARE(refusal.friendlyMessage(), QStringLiteral("Invalid email or password."));
        } catch (...) {
            QFAIL("not a refusal");
        }
        QVERIFY(!f.session.signedIn());
        QVERIFY(!f.store.contains(QStringLiteral("token")));
        QCOMPARE(f.changed.count(), 0);
    }

    // The user's discount limit comes from the sign-in answer's user record,
    // is kept for the next start, and bounds what the user may give.
    void discountLimit_data()
    {
        // Added after the role in the user record, so a text that is not empty starts with a
        // comma.
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("role");
        QTest::addColumn<double>("limit"); // -1: none
        // What the user is told when trying to give 15 percent; an empty text means that it is
        // allowed.
        QTest::addColumn<QString>("refusalOf15");
        QTest::newRow("cashier at 10") << R"(,"maxDiscountPct":10)" << "CASHIER" << 10.0
                                       << "You may give at most 10% discount.";
        // A number sent as text is accepted here, unlike an id or a token of the wrong type. The
        // message shows 12.5 as it is, and 10 without decimals.
        QTest::newRow("numeric text") << R"(,"maxDiscountPct":"12.5")" << "CASHIER" << 12.5
                                      << "You may give at most 12.5% discount.";
        // The limit itself may still be given: 15 against a limit of 15 is no refusal.
        QTest::newRow("at 15 exactly") << R"(,"maxDiscountPct":15)" << "MANAGER" << 15.0 << QString();
        QTest::newRow("null: no limit") << R"(,"maxDiscountPct":null)" << "CASHIER" << -1.0 << QString();
        QTest::newRow("missing: no limit") << "" << "CASHIER" << -1.0 << QString();
        // The role wins over the number: the 5 in the record is dropped for an admin, so 15
        // passes.
        QTest::newRow("an admin has none") << R"(,"maxDiscountPct":5)" << "ADMIN" << -1.0 << QString();
        // Cut down to 100 and not refused or treated as no limit, so maxDiscountPct() gives 100
        // for a record that says 250.
        QTest::newRow("above 100 is 100") << R"(,"maxDiscountPct":250)" << "CASHIER" << 100.0 << QString();
    }
    void discountLimit()
    {
        QFETCH(QString, extra);
        QFETCH(QString, role);
        QFETCH(double, limit);
        QFETCH(QString, refusalOf15);
        const std::optional<double> expected = limit < 0 ? std::nullopt : std::optional<double>(limit);
        Fixture f;
        const QString user = QStringLiteral(R"({"id":"u1","name":"Ama","role":"%1"%2})").arg(role, extra);
        f.server.reply("POST", "/auth/login", Reply::json(reply("t", user.toStdString())));
        wait(f.session.login(QStringLiteral("a"), QStringLiteral("b")));
        QCOMPARE(f.session.maxDiscountPct(), expected);
        // No refusal comes back as an empty optional, which value_or turns into the empty text
        // used in the table.
        QCOMPARE(f.session.user().discountRefusal(15).value_or(QString()), refusalOf15);
        // Checks the upper edge for each row: a user with a limit may give exactly that much, for
        // example 12.5 of 12.5, and a user without one may give the full 100.
        QVERIFY(!f.session.user().discountRefusal(limit < 0 ? 100 : limit));

        // The next start reads it back with the rest of the session.
        f.store.set(QStringLiteral("token"), QStringLiteral("t"));
        // A second session on the same client, preferences and store knows just what the first one
        // left there, which is how a new start of the program finds things.
        Session again(f.client, f.prefs, f.store);
        wait(again.restore());
        QCOMPARE(again.maxDiscountPct(), expected);
    }

    void restore_data()
    {
        QTest::addColumn<bool>("tokenStored");
        QTest::addColumn<bool>("flagsStored");
        QTest::newRow("token and all keys") << true << true;
        // Stands for preferences that lack the two flags; the session must then use the same
        // defaults as for a sign-in answer without them.
        QTest::newRow("token, no flags") << true << false;
        QTest::newRow("no token") << false << true;
    }

    void restore()
    {
        QFETCH(bool, tokenStored);
        QFETCH(bool, flagsStored);
        Fixture f;
        if (tokenStored)
            f.store.set(QStringLiteral("token"), QStringLiteral("tok-9"));
        f.prefs.setValue(QStringLiteral("userId"), QStringLiteral("u9"));
        f.prefs.setValue(QStringLiteral("userName"), QStringLiteral("Kojo"));
        f.prefs.setValue(QStringLiteral("role"), QStringLiteral("MANAGER"));
        // Both values are the opposite of the defaults, so the checks at the end can tell a stored
        // flag from one that was never read.
        if (flagsStored) {
            f.prefs.setValue(QStringLiteral("canPrintOrders"), false);
            f.prefs.setValue(QStringLiteral("isOwner"), true);
        }
        wait(f.session.restore());

        QCOMPARE(f.session.signedIn(), tokenStored);
        // Finding no session is not a change: the session was signed out before the call and still
        // is, so nobody is notified.
        QCOMPARE(f.changed.count(), tokenStored ? 1 : 0);
        // The token decides. Without it the stored id, name and role are ignored, and neither the
        // session nor the client takes on user u9.
        if (!tokenStored) {
            QCOMPARE(f.session.user(), SessionUser{});
            QCOMPARE(f.client.userId(), std::nullopt);
            return;
        }
        QCOMPARE(f.client.token(), std::optional<QString>(QStringLiteral("tok-9")));
        QCOMPARE(f.client.userId(), std::optional<QString>(QStringLiteral("u9")));
        QCOMPARE(f.session.userName(), std::optional<QString>(QStringLiteral("Kojo")));
        QVERIFY(f.session.isManager());
        QCOMPARE(f.session.position(), std::nullopt);
        QCOMPARE(f.session.branchId(), std::nullopt);
        // With flags stored these are false and true, as written above; without them they are true
        // and false, the defaults. Both expected values therefore follow from flagsStored.
        QCOMPARE(f.session.canPrintOrders(), !flagsStored);
        QCOMPARE(f.session.isOwner(), flagsStored);
    }

    // Signing out has to clear the session's own keys one by one. Emptying all preferences would
    // also lose the server address, the device id and the printer, which must outlast the user.
    void logoutRemovesOnlyTheSessionsValues()
    {
        Fixture f;
        f.server.reply("POST", "/auth/login", Reply::json(reply("tok-1", kFullUser)));
        wait(f.session.login(QStringLiteral("a"), QStringLiteral("b")));
        f.prefs.setValue(QStringLiteral("shopServerUrl"), QStringLiteral("http://10.0.0.2:4000"));
        f.prefs.setValue(QStringLiteral("sync.deviceId"), QStringLiteral("dev-1"));
        f.prefs.setValue(QStringLiteral("hw.printerName"), QStringLiteral("EPSON"));

        wait(f.session.logout());
        QVERIFY(!f.session.signedIn());
        QCOMPARE(f.client.userId(), std::nullopt);
        QCOMPARE(f.session.user(), SessionUser{});
        QVERIFY(!f.store.contains(QStringLiteral("token")));
        for (const QString &key : Session::preferenceKeys())
            QVERIFY2(!f.prefs.contains(key), qPrintable(key));
        QCOMPARE(f.prefs.text(QStringLiteral("shopServerUrl")),
                 std::optional<QString>(QStringLiteral("http://10.0.0.2:4000")));
        QCOMPARE(f.prefs.text(QStringLiteral("sync.deviceId")),
                 std::optional<QString>(QStringLiteral("dev-1")));
        QCOMPARE(f.prefs.text(QStringLiteral("hw.printerName")),
                 std::optional<QString>(QStringLiteral("EPSON")));
        // One notification for the sign-in and one for the sign-out; removing the single values
        // adds none.
        QCOMPARE(f.changed.count(), 2);

        // A second sign-out (two 401 answers together) finds nothing and only notifies.
        wait(f.session.logout());
        QCOMPARE(f.changed.count(), 3);
        QVERIFY(!f.session.signedIn());

        // A restart finds no session.
        Session again(f.client, f.prefs, f.store);
        wait(again.restore());
        QVERIFY(!again.signedIn());
    }

    // An unavailable store must not keep anybody out. The token then lives in the client's memory,
    // and rememberFailed tells that the next start will ask for a sign-in again.
    void withoutACredentialStoreTheSignInLastsForThisRun()
    {
        Fixture f;
        f.store.setAvailable(false);
        // Connected before restore(), so the single count checked below covers both calls: the
        // restore stays silent and the sign-in reports the failure once.
        QSignalSpy rememberFailed(&f.session, &Session::rememberFailed);
        wait(f.session.restore());
        QVERIFY(!f.session.signedIn());
        QVERIFY(!f.session.canRemember());

        f.server.reply("POST", "/auth/login", Reply::json(reply("tok-mem", kFullUser)));
        wait(f.session.login(QStringLiteral("a"), QStringLiteral("b")));
        QVERIFY(f.session.signedIn());
        QCOMPARE(f.client.token(), std::optional<QString>(QStringLiteral("tok-mem")));
        // The restore above found nothing and so did not notify; this one comes from the sign-in.
        QCOMPARE(f.changed.count(), 1);
        QCOMPARE(rememberFailed.count(), 1);
        // The preferences are no substitute for the missing store: the token must not end up in a
        // readable file.
        QVERIFY(!f.preferenceFileText().contains("tok-mem"));

        wait(f.session.logout()); // never fails
        QVERIFY(!f.session.signedIn());
    }

    void roleTests_data()
    {
        QTest::addColumn<QString>("role"); // "-" for none
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("canPrintOrders");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("managerOrAbove");
        QTest::addColumn<bool>("completeOrders");
        QTest::addColumn<bool>("cleaner");
        // Printing is off in this row and orders can still be completed, so for an admin the role
        // is enough.
        QTest::newRow("ADMIN") << "ADMIN"
                               << "-" << false << true << false << true << true << false;
        QTest::newRow("MANAGER") << "MANAGER"
                                 << "-" << true << false << true << true << true << false;
        // Roles are compared with their case: "admin" has none of an admin's rights, and with
        // printing off it cannot complete orders either.
        QTest::newRow("admin lower case") << "admin"
                                          << "-" << false << false << false << false << false << false;
        // In this row and the next the role is the same and just the print flag changes;
        // completing orders follows it, since a cashier has no right of that kind from the role.
        QTest::newRow("CASHIER may not print") << "CASHIER"
                                               << "-" << false << false << false << false << false << false;
        QTest::newRow("CASHIER may print") << "CASHIER"
                                           << "-" << true << false << false << false << true << false;
        QTest::newRow("no role") << "-"
                                 << "-" << true << false << false << false << true << false;
        // Being a cleaner depends on the position, not the role, and on its exact spelling: the
        // next row has "cleaner" and does not count.
        QTest::newRow("Cleaner") << "STAFF"
                                 << "Cleaner" << true << false << false << false << true << true;
        QTest::newRow("cleaner lower case") << "STAFF"
                                            << "cleaner" << true << false << false << false << true << false;
    }

    void roleTests()
    {
        QFETCH(QString, role);
        QFETCH(QString, position);
        QFETCH(bool, canPrintOrders);
        // The rules belong to the user record alone, so they are tested without a session, a
        // service or stored values.
        SessionUser u;
        // Left unset for "-", which tests a user with no role at all and not one whose role is an
        // empty text.
        if (role != QLatin1String("-"))
            u.role = role;
        if (position != QLatin1String("-"))
            u.position = position;
        u.canPrintOrders = canPrintOrders;
        // QTEST compares with the column of the given name in the current row, so the expected
        // values need no QFETCH.
        QTEST(u.isAdmin(), "admin");
        QTEST(u.isManager(), "manager");
        // Shares its column with isManagerOrAbove() below: in every row of the table the two must
        // give the same answer.
        QTEST(u.canSetCustomerPrivileges(), "managerOrAbove");
        QTEST(u.isManagerOrAbove(), "managerOrAbove");
        QTEST(u.canCompleteOrders(), "completeOrders");
        QTEST(u.isCleaner(), "cleaner");
    }

    void signupSendsItsMembersInOrderAndSignsIn_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        // Has no closing brace yet; each row adds the code, if there is one, then agreeToTerms and
        // the brace.
        const QString head = QStringLiteral(R"({"businessName":"Bantiwa","name":"Esi","email":"e@x.gh",)"
                                            R"("mobile":"024 123","country":"Ghana","businessType":"Retail",)"
                                            R"("password":"  six ")");
        QTest::newRow("with code") << "123456"
                                   << head + QStringLiteral(R"(,"code":"123456","agreeToTerms":true})");
        // With no code typed in, the member is left out altogether and not sent as an empty text.
        QTest::newRow("empty code") << "" << head + QStringLiteral(R"(,"agreeToTerms":true})");
    }

    void signupSendsItsMembersInOrderAndSignsIn()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        Fixture f;
        f.server.reply("POST", "/auth/signup", Reply::json(reply("tok-new", kFullUser)));
        // The values are matched to the members by position. Two texts in the wrong order would
        // still compile, and it is the comparison of the body below that would show it.
        SignupRequest r{QStringLiteral("Bantiwa"),
                        QStringLiteral("Esi"),
                        QStringLiteral("e@x.gh"),
                        QStringLiteral("024 123"),
                        QStringLiteral("Ghana"),
                        QStringLiteral("Retail"),
                        QStringLiteral("  six "),
                        code,
                        true};
        wait(f.session.signup(r));
        const auto sent = f.server.requestsTo("POST", "/auth/signup");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(QString::fromStdString(sent[0].body), expected);
        // A new account needs no separate sign-in: the answer has the same form as that of the
        // login and leaves the token in the store in the same way.
        QVERIFY(f.session.signedIn());
        QCOMPARE(f.store.value(QStringLiteral("token")), QStringLiteral("tok-new"));
        QCOMPARE(f.changed.count(), 1);
    }

    void codeAndResetRequests()
    {
        Fixture f;
        f.server.reply("POST", "/auth/send-verification", Reply::json(R"({"sent":true,"devCode":"123456"})"));
        f.server.reply("POST", "/auth/forgot-password", Reply::empty(204));
        f.server.reply("POST", "/auth/reset-password", Reply::json(R"({"ok":true})"));
        const auto code = wait(f.session.sendVerificationCode(QStringLiteral("e@x.gh")));
        QCOMPARE(code.at("devCode").as_string(), "123456");
        // The 204 answer has no body to parse; the call must take that as success and return an
        // empty value, not fail as unreadable JSON.
        QVERIFY(wait(f.session.requestPasswordReset(QStringLiteral("e@x.gh"))).empty());
        wait(f.session.resetPassword(QStringLiteral("e@x.gh"), QStringLiteral("654321"),
                                     QStringLiteral(" new ")));
        // The code goes out as text, so a leading zero would survive, and the blanks around the
        // new password are kept as they are at sign-in.
        QCOMPARE(f.server.requestsTo("POST", "/auth/reset-password")[0].body,
                 std::string(R"({"email":"e@x.gh","code":"654321","password":" new "})"));
        QCOMPARE(f.server.requestsTo("POST", "/auth/forgot-password")[0].body,
                 std::string(R"({"email":"e@x.gh"})"));
        // Asking for a code or setting a new password does not sign anybody in; the user still has
        // to log in afterwards, so no notification goes out.
        QVERIFY(!f.session.signedIn());
        QCOMPARE(f.changed.count(), 0);
    }
};

// Runs the tests with a QCoreApplication, which gives an event loop without needing a display.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"

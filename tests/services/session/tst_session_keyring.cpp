// The session against the operating system's credential store: a real
// gnome-keyring on a private D-Bus session (run through scripts/lib/with-keyring), and
// a machine where no credential store answers.
#include "services/session/session.h"

#include "data/remote/api_client.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"

#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;

namespace {

const std::string kReply = R"({"token":"tok-keyring-7","user":{"id":"u1","name":"Ama","role":"ADMIN"}})";

// An unset variable or one that is no number reads as 0, so the keyring test has to be asked for.
bool keyringRun()
{
    return qEnvironmentVariableIntValue("TANDIVO_TEST_KEYRING") == 1;
}

} // namespace

class TestSessionKeyring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signInSurvivesARestartThroughTheKeyring()
    {
        if (!keyringRun())
            QSKIP("needs the private keyring of scripts/lib/with-keyring");
        TestHome home;
        StandinServer server;
        server.reply("POST", "/auth/login", Reply::json(kReply));
        platform::KeychainCredentialStore store;
        // The store has to start empty, or a token left behind earlier could satisfy the later
        // read without this login having written it.
        QCOMPARE(wait(store.read(QStringLiteral("token"))), std::nullopt);

        {
            // The inner scope destroys client, preferences and session, so nothing in memory can
            // carry the sign-in over.
            ApiClient client(server.baseUrl());
            platform::SettingsPreferences prefs(home.preferencesFile());
            Session session(client, prefs, store);
            wait(session.login(QStringLiteral("ama@shop.gh"), QStringLiteral("pw")));
            QVERIFY(session.canRemember());
        }
        // Another store object, as after a restart, finds the token.
        platform::KeychainCredentialStore other;
        QCOMPARE(wait(other.read(QStringLiteral("token"))),
                 std::optional<QString>(QStringLiteral("tok-keyring-7")));
        QFile prefsFile(home.preferencesFile());
        QVERIFY(prefsFile.open(QIODevice::ReadOnly));
        QVERIFY(!prefsFile.readAll().contains("tok-keyring-7"));

        ApiClient client(server.baseUrl());
        platform::SettingsPreferences prefs(home.preferencesFile());
        Session restored(client, prefs, other);
        // Attached before restore, because a spy counts only what is emitted after it exists.
        QSignalSpy changed(&restored, &Session::changed);
        wait(restored.restore());
        QVERIFY(restored.signedIn());
        QCOMPARE(client.token(), std::optional<QString>(QStringLiteral("tok-keyring-7")));
        QCOMPARE(restored.userName(), std::optional<QString>(QStringLiteral("Ama")));
        QCOMPARE(changed.count(), 1);

        wait(restored.logout());
        // Read through the first store object although logout used the other one, so the entry
        // itself must be gone.
        QCOMPARE(wait(store.read(QStringLiteral("token"))), std::nullopt);
        // Removing what is not there is no failure.
        wait(store.remove(QStringLiteral("token")));
    }

    void withoutACredentialStoreTheSessionStillWorks()
    {
        if (keyringRun())
            QSKIP("runs where no credential store answers");
        TestHome home;
        StandinServer server;
        server.reply("POST", "/auth/login", Reply::json(kReply));
        platform::KeychainCredentialStore store;
        QVERIFY_THROWS_EXCEPTION(platform::CredentialStoreError, wait(store.read(QStringLiteral("token"))));

        ApiClient client(server.baseUrl());
        platform::SettingsPreferences prefs(home.preferencesFile());
        Session session(client, prefs, store);
        QSignalSpy rememberFailed(&session, &Session::rememberFailed);
        // The read above throws out of wait, so this line passes only if restore deals with the
        // store's error itself.
        wait(session.restore());
        QVERIFY(!session.signedIn());
        QVERIFY(!session.canRemember());
        wait(session.login(QStringLiteral("ama@shop.gh"), QStringLiteral("pw")));
        QVERIFY(session.signedIn());
        // The token cannot be kept, yet login succeeds and reports that by one signal instead of
        // an exception.
        QCOMPARE(rememberFailed.count(), 1);
        wait(session.logout());
        QVERIFY(!session.signedIn());
    }
};

QTEST_GUILESS_MAIN(TestSessionKeyring)
#include "tst_session_keyring.moc"

// The stand-in keeps the messaging, payment gateway and online store
// configurations for administrators only: secrets are stored and never
// answered (only whether one is held), an empty one erases it, values of
// the wrong kind are refused, and the catalogue sync and the store's jobs
// refuse to run until they are set up.
#include "standin_process.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTemporaryDir>
#include <QTest>

using namespace tandivo::test;
namespace bj = boost::json;

Q_DECLARE_METATYPE(bj::object)

namespace {

// A missing key or a value that is not text gives "-", which keeps it apart from a text that is
// held but empty.
QString textOf(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v && v->is_string() ? QString::fromStdString(std::string(v->get_string())) : QStringLiteral("-");
}

// False also when the key is missing or is not a boolean, so a negated check passes for an absent
// flag too. Where absence itself matters the tests use contains.
bool flagOf(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v && v->is_bool() && v->get_bool();
}

} // namespace

class TestStandinServiceSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<StandinProcess> m_service;
    std::string m_admin;
    std::string m_cashier;

    // Reads as the administrator, and throws if the answer is not an object. The result is
    // returned by value because the answer it comes from is a temporary.
    bj::object read(const std::string &path) const
    {
        return m_service->get(path, m_admin).json().as_object();
    }
    // Gives only the status; what was stored is checked by a read afterwards.
    int put(const std::string &path, const bj::object &body) const
    {
        return m_service->send("PUT", path, body, m_admin).status;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_admin = m_service->signIn(kDemoAdmin);
        m_cashier = m_service->signIn(kDemoCashier);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void onlyAdministrators_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("messaging") << "/messaging/settings";
        QTest::newRow("payments") << "/payment-config";
        QTest::newRow("online store") << "/commerce/config";
    }
    void onlyAdministrators()
    {
        QFETCH(QString, path);
        // 403 is for a user who is known but not allowed, 401 for a request without a token. The
        // administrator's 200 at the end shows that the path exists and that the refusals were
        // about who asked.
        QCOMPARE(m_service->get(path.toStdString(), m_cashier).status, 403);
        QCOMPARE(m_service->send("PUT", path.toStdString(), bj::object{}, m_cashier).status, 403);
        QCOMPARE(m_service->get(path.toStdString()).status, 401);
        QCOMPARE(m_service->get(path.toStdString(), m_admin).status, 200);
    }

    void messagingKeepsSecretsWriteOnly()
    {
        QCOMPARE(put("/messaging/settings", bj::object{{"smtpHost", " smtp.example.com "},
                                                       {"smtpUser", "shop@example.com"},
                                                       {"smtpPass", "app-pass"},
                                                       {"smtpPort", 587},
                                                       {"waVerifyToken", "verify-me"},
                                                       {"waCatalogId", "cat-1"}}),
                 200);
        bj::object held = read("/messaging/settings");
        // The spaces sent around the host are trimmed before it is stored.
        QCOMPARE(textOf(held, "smtpHost"), QStringLiteral("smtp.example.com"));
        QCOMPARE(held.at("smtpPort").as_int64(), qint64(587));
        // Despite its name this token is answered in full; it is not among the values that are
        // held back.
        QCOMPARE(textOf(held, "waVerifyToken"), QStringLiteral("verify-me"));
        // The key itself must be absent, not merely empty; hasSmtpPass is the only sign that a
        // password is held.
        QVERIFY(!held.contains("smtpPass"));
        QVERIFY(flagOf(held, "hasSmtpPass"));
        QVERIFY(flagOf(held, "emailConfigured"));
        // A catalogue id alone is not enough, as no catalogue token has been stored yet.
        QVERIFY(!flagOf(held, "catalogConfigured"));
        // Leaving a secret out keeps it; an empty one erases it.
        QCOMPARE(put("/messaging/settings", bj::object{{"smtpHost", "smtp.other.example"}}), 200);
        // The PUT named only the host, so it changes the fields it carries and leaves the others
        // as they were.
        QVERIFY(flagOf(read("/messaging/settings"), "hasSmtpPass"));
        QCOMPARE(put("/messaging/settings", bj::object{{"smtpPass", ""}}), 200);
        held = read("/messaging/settings");
        QVERIFY(!flagOf(held, "hasSmtpPass"));
        // E-mail counts as configured only while a password is held: that last PUT touched nothing
        // else, and the flag went from true to false.
        QVERIFY(!flagOf(held, "emailConfigured"));
    }

    void refusesWhatCannotBeStored_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bj::object>("body");
        QTest::addColumn<QString>("error");
        // The same port sent as the number 587 is accepted in messagingKeepsSecretsWriteOnly; only
        // the kind of value differs.
        QTest::newRow("port as text") << "/messaging/settings" << bj::object{{"smtpPort", "587"}}
                                      << "\"smtpPort\" must be a port number from 1 to 65535.";
        // The nearest value below the allowed range.
        QTest::newRow("port 0") << "/messaging/settings" << bj::object{{"smtpPort", 0}}
                                << "\"smtpPort\" must be a port number from 1 to 65535.";
        QTest::newRow("token as number")
            << "/messaging/settings" << bj::object{{"waToken", 5}} << "\"waToken\" must be text.";
        QTest::newRow("unknown gateway") << "/payment-config" << bj::object{{"provider", "paystack"}}
                                         << "\"provider\" must be \"hubtel\" or \"expresspay\".";
        // The text "true" is not taken for the boolean.
        QTest::newRow("live as text") << "/payment-config" << bj::object{{"expresspayLive", "true"}}
                                      << "\"expresspayLive\" must be true or false.";
        // A bare host name is refused because it has no scheme in front.
        QTest::newRow("store address")
            << "/commerce/config" << bj::object{{"wooUrl", "shop.example"}}
            << "\"wooUrl\" must be a web address starting with http:// or https://.";
    }
    void refusesWhatCannotBeStored()
    {
        QFETCH(QString, path);
        QFETCH(bj::object, body);
        QFETCH(QString, error);
        // Read before the PUT, so the comparison at the end covers every setting the path answers,
        // not just the one in the refused body.
        const bj::object before = read(path.toStdString());
        const Answer a = m_service->send("PUT", path.toStdString(), body, m_admin);
        QCOMPARE(a.status, 400);
        QCOMPARE(textOf(a.json().as_object(), "error"), error);
        QVERIFY(read(path.toStdString()) == before);
    }

    void paymentsSayWhatIsReady()
    {
        bj::object held = read("/payment-config");
        // Holds because no test before this one stores a provider; the rows refused above must not
        // have left one behind.
        QVERIFY(!held.contains("provider"));
        QVERIFY(!flagOf(held, "publicUrlSet"));
        QVERIFY(textOf(held, "effectiveCheckoutUrl").startsWith(m_service->baseUrl()));
        QCOMPARE(put("/payment-config", bj::object{{"provider", "hubtel"},
                                                   {"hubtelMerchantAccount", "HM-1"},
                                                   {"hubtelClientId", "id-1"},
                                                   {"hubtelClientSecret", "secret-1"},
                                                   {"hubtelCheckoutUrl", "https://pay.example/init"},
                                                   {"expresspayLive", true}}),
                 200);
        held = read("/payment-config");
        QCOMPARE(textOf(held, "provider"), QStringLiteral("hubtel"));
        QVERIFY(flagOf(held, "hubtelConfigured"));
        QVERIFY(flagOf(held, "hasHubtelClientSecret"));
        // Switching expresspayLive on does not make that gateway configured, as none of its
        // credentials were sent.
        QVERIFY(!flagOf(held, "expresspayConfigured"));
        QVERIFY(flagOf(held, "expresspayLive"));
        QCOMPARE(textOf(held, "effectiveCheckoutUrl"), QStringLiteral("https://pay.example/init"));
        // The client id is held back just as the secret is, although only the second is called
        // one.
        QVERIFY(!held.contains("hubtelClientId"));
        QVERIFY(!held.contains("hubtelClientSecret"));
        // The till takes its payments through the gateway chosen here.
        QCOMPARE(put("/payment-config", bj::object{{"provider", "expresspay"}}), 200);
        QCOMPARE(textOf(read("/payment-config/provider"), "provider"), QStringLiteral("expresspay"));
    }

    void jobsRunOnlyOnceSetUp()
    {
        // The catalogue sync needs its id and token.
        Answer sync = m_service->send("POST", "/commerce/sync-catalog", bj::object{}, m_admin);
        // 409 says that the request is allowed but the settings are not ready. An id may be held
        // from an earlier test, but no token is.
        QCOMPARE(sync.status, 409);
        // Sends both values, so this step does not depend on what an earlier test stored.
        QCOMPARE(put("/messaging/settings", bj::object{{"waCatalogId", "cat-1"}, {"waCatalogToken", "tok"}}),
                 200);
        sync = m_service->send("POST", "/commerce/sync-catalog", bj::object{}, m_admin);
        QCOMPARE(sync.status, 200);
        // A sync that ran but found no products would fail here.
        QVERIFY(sync.json().as_object().at("synced").as_int64() > 0);

        // The store's jobs need the connector on, with its address, key and secret.
        QCOMPARE(m_service->send("POST", "/commerce/woo/import-orders", bj::object{}, m_admin).status, 409);
        QCOMPARE(put("/commerce/config", bj::object{{"wooEnabled", true},
                                                    {"wooUrl", "https://shop.example"},
                                                    {"wooKey", "ck_1"},
                                                    {"wooSecret", "cs_1"}}),
                 200);
        bj::object held = read("/commerce/config");
        // The key follows the same rule as the other secrets: a flag is answered, never the value.
        QVERIFY(flagOf(held, "hasWooKey"));
        QVERIFY(!held.contains("wooKey"));
        // Null until an import has run, so the import refused above left no time behind.
        QVERIFY(held.at("lastOrderSync").is_null());
        const Answer push = m_service->send("POST", "/commerce/woo/sync-products", bj::object{}, m_admin);
        QCOMPARE(push.status, 200);
        // Boost.JSON keeps members in the order they were parsed, so this checks that "products"
        // comes first in the answer.
        QVERIFY(push.json().as_object().begin()->key() == "products");
        const Answer imported = m_service->send("POST", "/commerce/woo/import-orders", bj::object{}, m_admin);
        QCOMPARE(imported.status, 200);
        // The import that succeeded has now recorded its time, as text where null stood before.
        QVERIFY(read("/commerce/config").at("lastOrderSync").is_string());
        // A cashier may not start them.
        QCOMPARE(m_service->send("POST", "/commerce/woo/import-orders", bj::object{}, m_cashier).status, 403);
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc include below has to
// stay, since a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestStandinServiceSettings)
#include "tst_standin_service_settings.moc"

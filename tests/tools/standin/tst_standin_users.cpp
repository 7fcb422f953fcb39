// The stand-in's user accounts and audit trail: who may list and change
// users, the refusals of impossible accounts, a business never left without
// an active administrator, passwords that sign in with the rights given but
// are never shown, and the trail of what was changed, filtered and searched.
#include "standin_process.h"

#include "core/json.h"
#include "core/json_convert.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;
namespace tj = tandivo::json;

namespace {

// A complete account that the service accepts as it stands; tests copy it and alter single fields.
// It refuses refunds and stock adjustments and caps the discount at 12.5, which lets a test see
// when the service replaces what was sent. It doesn't send "active".
bj::object newUser(const std::string &email, const std::string &role, bj::value position = nullptr)
{
    return bj::object{{"name", "Efua Boateng"},  {"email", email},          {"role", role},
                      {"position", position},    {"branchId", nullptr},     {"canPrintOrders", true},
                      {"canRefund", false},      {"canAdjustStock", false}, {"maxDiscountPct", 12.5},
                      {"password", "secret-99"}};
}

// Keeps the order of the service's answer, and callers compare the whole list: an extra account, a
// missing one or another order fails alike.
QStringList emails(const StandinProcess &s, const std::string &token)
{
    QStringList out;
    const bj::value all = s.get("/users", token).json();
    for (const bj::value &v : all.as_array())
        out << tj::text(v.as_object(), "email");
    return out;
}

// "action|summary|userName|role" of each entry, newest first.
QStringList trail(const StandinProcess &s, const std::string &token, const std::string &query = {})
{
    QStringList out;
    // The parsed answer needs a name of its own, because the loop runs over a reference into it.
    const bj::value all = s.get("/audit" + query, token).json();
    for (const bj::value &v : all.as_array()) {
        const bj::object &o = v.as_object();
        // One string per entry lets a test compare the whole trail at once. An entry without a
        // role shows "-", so a missing role can't pass for a real one. The query is appended as
        // given and must bring its own "?".
        out << QStringList{tj::text(o, "action"), tj::text(o, "summary"), tj::text(o, "userName"),
                           tj::textOr(o, "role", QStringLiteral("-"))}
                   .join(QLatin1Char('|'));
    }
    return out;
}

// Copies the id into a string of its own, so that nothing refers to the parsed answer afterwards.
// An answer without an id, such as a refusal, throws here.
std::string idOf(const Answer &a)
{
    return std::string(a.json().as_object().at("id").as_string());
}

} // namespace

// Each test starts its own service on its own subfolder of one temporary directory. The exact
// lists of users and trail entries depend on this: with a shared folder the accounts made by one
// test could turn up in another.
class TestStandinUsers : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void rolesDecideWhoListsAndChanges()
    {
        StandinProcess s(m_dir.filePath(QStringLiteral("roles")));
        const std::string admin = s.signIn(kDemoAdmin);
        const std::string cashier = s.signIn(kDemoCashier);
        // A cashier may neither list nor add users. The body sent next is a valid one, so its
        // refusal comes from the role of the sender.
        QCOMPARE(s.get("/users", cashier).status, 403);
        QCOMPARE(s.send("POST", "/users", newUser("x@shop.gh", "CASHIER"), cashier).status, 403);

        // The blanks around the address are deliberate: it must be stored trimmed, as the checks
        // on the answer and the later sign-in show.
        const Answer made = s.send("POST", "/users", newUser(" kofi@shop.gh ", "MANAGER"), admin);
        QCOMPARE(made.status, 201);
        // Kept in a named value because "user" is a reference into it and is read several times
        // below.
        const bj::value madeJson = made.json();
        const bj::object &user = madeJson.as_object();
        QCOMPARE(tj::text(user, "email"), QStringLiteral("kofi@shop.gh"));
        // The request said nothing about "active", so a new account starts as active.
        QVERIFY(tj::flagOr(user, "active", false));
        QCOMPARE(tj::numberOrNull(user, "maxDiscountPct"), std::optional<double>(12.5));

        // The password signs in with the rights given, none left for the
        // application to read as granted; a manager lists but does not change.
        const Answer in = s.send("POST", "/auth/login", bj::object{{"email", "kofi@shop.gh"}, {"password", "secret-99"}});
        QCOMPARE(in.status, 200);
        const bj::value inJson = in.json();
        const bj::object &rights = inJson.at("user").as_object();
        for (const char *key : {"position", "canPrintOrders", "canAdjustStock", "isOwner", "maxDiscountPct"})
            QVERIFY2(rights.contains(key), key);
        // A right that was refused must arrive as an explicit false; a missing key would throw in
        // at().
        QCOMPARE(rights.at("canAdjustStock"), bj::value(false));
        QCOMPARE(rights.at("isOwner"), bj::value(false));
        QCOMPARE(rights.at("maxDiscountPct").to_number<double>(), 12.5);
        const std::string manager = s.signIn("kofi@shop.gh", "secret-99");
        QCOMPARE(emails(s, manager),
                 QStringList({"admin@demo.tandivo", "cashier@demo.tandivo", "kofi@shop.gh"}));
        // A manager who tries to become an administrator through their own account is refused like
        // any other change by a manager.
        QCOMPARE(s.send("PUT", "/users/" + idOf(made), newUser("kofi@shop.gh", "ADMIN"), manager).status, 403);

        // No password, nor its hash, is ever shown.
        const std::string listed = s.get("/users", admin).body;
        // The raw body is searched as text, so the password is found under whatever key or depth
        // it might appear. Searching for "password" catches longer key names that contain it as
        // well.
        QVERIFY(listed.find("secret-99") == std::string::npos);
        QVERIFY(listed.find("password") == std::string::npos);
        QVERIFY(listed.find("pbkdf2") == std::string::npos);
    }

    void impossibleAccountsAreRefused()
    {
        StandinProcess s(m_dir.filePath(QStringLiteral("refused")));
        const std::string admin = s.signIn(kDemoAdmin);
        // Takes the object by value and changes the copy, so "base" stays valid and each row
        // differs from it in a single field.
        const auto with = [](bj::object o, const char *key, bj::value v) {
            o[key] = std::move(v);
            return o;
        };
        const auto without = [](bj::object o, const char *key) {
            o.erase(key);
            return o;
        };
        const bj::object base = newUser("ama@shop.gh", "CASHIER");
        // The status tells the kinds of refusal apart: 400 for a value that is impossible in
        // itself, 422 for a branch that doesn't exist, 409 for an address another account holds.
        // The last row writes the demo administrator's address partly in capitals, so the
        // comparison must ignore case.
        const std::vector<std::tuple<const char *, bj::object, int>> rows{
            {"blank name", with(base, "name", "  "), 400},
            {"e-mail without at sign", with(base, "email", "ama.shop.gh"), 400},
            {"unknown role", with(base, "role", "OWNER"), 400},
            {"cap over 100", with(base, "maxDiscountPct", 101), 400},
            {"negative cap", with(base, "maxDiscountPct", -1), 400},
            {"cap that is text", with(base, "maxDiscountPct", "ten"), 400},
            {"no password", without(base, "password"), 400},
            {"short password", with(base, "password", "12345"), 400},
            {"active on a new user", with(base, "active", false), 400},
            {"unknown branch", with(base, "branchId", "br-nowhere"), 422},
            {"e-mail taken, any case", with(base, "email", "ADMIN@demo.tandivo"), 409},
        };
        for (const auto &[what, body, status] : rows) {
            const Answer a = s.send("POST", "/users", body, admin);
            // Prints the name of the row that fails and ends the test there.
            QVERIFY2(a.status == status, what);
        }
        // Just the two demo accounts remain, so none of the refused rows stored anything.
        QCOMPARE(emails(s, admin), QStringList({"admin@demo.tandivo", "cashier@demo.tandivo"}));
        // The body is one that a new account could be made from, so the 404 is due to the unknown
        // id.
        QCOMPARE(s.send("PUT", "/users/user-nobody", base, admin).status, 404);

        // An administrator holds every right and no cap, whatever was sent.
        const Answer boss = s.send("POST", "/users", newUser("boss@shop.gh", "ADMIN"), admin);
        QCOMPARE(boss.status, 201);
        const bj::value bossJson = boss.json();
        const bj::object &o = bossJson.as_object();
        // Both rights were sent as false and the cap as 12.5; the role overrides them, giving true
        // twice and no cap.
        QVERIFY(tj::flagOr(o, "canRefund", false) && tj::flagOr(o, "canAdjustStock", false));
        QVERIFY(!tj::numberOrNull(o, "maxDiscountPct"));
    }

    void theLastActiveAdministratorStays()
    {
        StandinProcess s(m_dir.filePath(QStringLiteral("lastAdmin")));
        const std::string admin = s.signIn(kDemoAdmin);
        // Has no password, so the updates below leave the present one in place.
        bj::object self{{"name", "Akosua Mensah"}, {"email", kDemoAdmin}, {"role", "CASHIER"}, {"active", true}};
        // The administrator could be lost in two ways, and each is tried alone: here the role
        // changes while the account stays active, then the role is put back and the account is
        // switched off.
        QCOMPARE(s.send("PUT", "/users/user-admin", self, admin).status, 409);
        self["role"] = "ADMIN";
        self["active"] = false;
        const Answer off = s.send("PUT", "/users/user-admin", self, admin);
        QCOMPARE(off.status, 409);
        QCOMPARE(tj::text(off.json().as_object(), "error"),
                 QStringLiteral("The business needs at least one active administrator."));

        // With a second administrator the first may step down; the password stays.
        const Answer second = s.send("POST", "/users", newUser("boss@shop.gh", "ADMIN"), admin);
        QCOMPARE(second.status, 201);
        self["role"] = "MANAGER";
        self["active"] = true;
        QCOMPARE(s.send("PUT", "/users/user-admin", self, admin).status, 200);
        // Signing in again after the update shows that an update without a password keeps the old
        // one. The new session then has a manager's rights and may not add users.
        const std::string demoted = s.signIn(kDemoAdmin);
        QCOMPARE(s.send("POST", "/users", newUser("x@shop.gh", "CASHIER"), demoted).status, 403);

        // A deactivated account no longer signs in; a new password does.
        const std::string boss = s.signIn("boss@shop.gh", "secret-99");
        bj::object cashier{{"name", "Kojo Asante"}, {"email", kDemoCashier}, {"role", "CASHIER"},
                           {"active", false}};
        QCOMPARE(s.send("PUT", "/users/user-cashier", cashier, boss).status, 200);
        // The update before this sent no password, so it is the switched-off account that is
        // refused, not a changed password.
        QCOMPARE(s.send("POST", "/auth/login", bj::object{{"email", kDemoCashier}, {"password", "demo1234"}}).status,
                 401);
        cashier["active"] = true;
        // A password in an update replaces the old one, and the same request switches the account
        // back on.
        cashier["password"] = "new-pass-1";
        QCOMPARE(s.send("PUT", "/users/user-cashier", cashier, boss).status, 200);
        QVERIFY(!s.signIn(kDemoCashier, "new-pass-1").empty());
    }

    void theTrailKeepsWhatWasChanged()
    {
        StandinProcess s(m_dir.filePath(QStringLiteral("trail")));
        const std::string admin = s.signIn(kDemoAdmin);
        const std::string cashier = s.signIn(kDemoCashier);
        // Two sign-ins have already taken place, so an empty trail shows that signing in isn't
        // recorded.
        QCOMPARE(s.get("/audit", admin).body, std::string("[]"));
        QCOMPARE(s.get("/audit", cashier).status, 403);
        QCOMPARE(s.get("/audit/actions", cashier).status, 403);

        const Answer made = s.send("POST", "/users", newUser("efua@shop.gh", "CASHIER", "Waitress"), admin);
        QCOMPARE(made.status, 201);
        // The position goes from "Waitress" back to null, and the password is taken out so that
        // the update concerns the account alone.
        bj::object change = newUser("efua@shop.gh", "CASHIER");
        change.erase("password");
        QCOMPARE(s.send("PUT", "/users/" + idOf(made), change, admin).status, 200);
        QCOMPARE(s.send("POST", "/taxes", bj::object{{"name", "Levy"}, {"rate", 2.5}}, admin).status, 201);
        // Refused and failed requests change nothing and leave no entry.
        QCOMPARE(s.send("POST", "/users", newUser("x@shop.gh", "CASHIER"), cashier).status, 403);
        // The sender has the right to add users this time; the request fails on the address
        // already taken. Together with the refusal above it covers both ways of leaving no entry.
        QCOMPARE(s.send("POST", "/users", newUser("efua@shop.gh", "CASHIER"), admin).status, 409);

        // Five changes were sent and three succeeded. The name and role in each entry are those of
        // the administrator who acted, not of the account that was changed.
        QCOMPARE(trail(s, admin), QStringList({"tax.create|Added a tax|Akosua Mensah|ADMIN",
                                               "user.update|Changed a user's account or rights|Akosua Mensah|ADMIN",
                                               "user.create|Added a user|Akosua Mensah|ADMIN"}));
        QCOMPARE(trail(s, admin, "?action=user.create"), QStringList({"user.create|Added a user|Akosua Mensah|ADMIN"}));
        // The search ignores case, and the next line shows that it covers the user's name as well:
        // "akosua" occurs in neither the actions nor the summaries, yet finds all three entries.
        QCOMPARE(trail(s, admin, "?search=TAX").size(), 1);
        QCOMPARE(trail(s, admin, "?search=akosua").size(), 3);
        QCOMPARE(trail(s, admin, "?search=nothing-like-it").size(), 0);
        const bj::value entriesJson = s.get("/audit", admin).json();
        const bj::array &entries = entriesJson.as_array();
        QVERIFY(tj::dateTimeOrNull(entries.at(0).as_object(), "createdAt").has_value());

        QStringList kinds;
        const bj::value actions = s.get("/audit/actions", admin).json();
        for (const bj::value &v : actions.as_array())
            kinds << tj::text(v.as_object(), "action") + QLatin1Char('=') +
                         QString::number(tj::numberOr(v.as_object(), "count", 0));
        // The actions come in alphabetical order: by time the tax would stand at one end with the
        // update in the middle, not the user's creation.
        QCOMPARE(kinds, QStringList({"tax.create=1", "user.create=1", "user.update=1"}));

        // Sent again under its clientUuid (a lost answer), the adjustment is
        // applied once and written in the trail once.
        const bj::object adjustment{{"branchId", "br-accra"}, {"productId", "prod-004"}, {"variantId", nullptr},
                                    {"quantity", 2},          {"type", "CORRECTION"},    {"reason", "found"},
                                    {"clientUuid", "adjust-once-1"}};
        QCOMPARE(s.send("POST", "/stock/adjustments", adjustment, admin).status, 201);
        QCOMPARE(s.send("POST", "/stock/adjustments", adjustment, admin).status, 200);
        // Two requests were answered with success, but just the first, with 201, changed the
        // stock; the repeat's 200 must add no entry.
        QCOMPARE(trail(s, admin, "?action=stock.adjust").size(), 1);
    }

    // The trail answers its newest 500 entries; a narrowed one looks past
    // them, and its 500 count the entries that match.
    void theTrailAnswersItsNewest500()
    {
        StandinProcess s(m_dir.filePath(QStringLiteral("long-trail")));
        const std::string admin = s.signIn(kDemoAdmin);
        QCOMPARE(s.send("POST", "/users", newUser("efua@shop.gh", "CASHIER"), admin).status, 201);
        // Together with the user added first this makes 504 entries, so the user's entry is the
        // oldest and lies four places beyond the newest 500.
        for (int i = 0; i < 503; ++i) {
            const bj::object tax{{"name", "Levy " + std::to_string(i)}, {"rate", 1}};
            QCOMPARE(s.send("POST", "/taxes", tax, admin).status, 201);
        }
        const QStringList newest = trail(s, admin);
        QCOMPARE(newest.size(), 500);
        // The cut must drop the old end: the newest entry is still there, and it is a tax.
        QVERIFY(newest.front().startsWith(u"tax.create|"));
        // This finds the entry that the plain list leaves out. Filtering after the cut to 500
        // would give 0.
        QCOMPARE(trail(s, admin, "?action=user.create").size(), 1);
        // All 503 tax entries match, so the limit applies to a narrowed list too.
        QCOMPARE(trail(s, admin, "?search=tax").size(), 500);
    }
};

QTEST_GUILESS_MAIN(TestStandinUsers)
#include "tst_standin_users.moc"

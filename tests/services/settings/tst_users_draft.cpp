// What the user dialog offers and sends, as rules: the choices of "Role /
// position" by business type, where a user's dialog starts, the discount
// cap shown and read back, and the body of a create or edit.
#include "services/settings/business_settings.h"
#include "services/settings/users_draft.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <QTest>

using namespace tandivo;

namespace {

// Checks how a business type becomes a list of role and position options, how one of them starts a
// draft, and what JSON the draft becomes. The helpers build settings and users and flatten options
// and bodies to text, so the tables can hold plain strings. Several tests pick from the hotel list
// by index: 0 Owner / Admin, 1 Manager, 2 Receptionist / Cashier, 3 Waitress, 4 Front Desk
// Assistant, 5 Cleaner. Reordering that list therefore changes what those tests check.
BusinessSettings ofType(const char *type)
{
    BusinessSettings s;
    s.businessType = QString::fromLatin1(type);
    return s;
}

// Role and position are what the dialog's starting entry depends on in these tests, so the rest is
// fixed. Leaving out the position gives a user who has none, not one with an empty text.
AppUser user(const char *role, std::optional<QString> position = std::nullopt)
{
    AppUser u;
    u.id = QStringLiteral("u9");
    u.name = QStringLiteral("Esi");
    u.email = QStringLiteral("esi@shop.gh");
    u.role = QString::fromLatin1(role);
    u.position = std::move(position);
    return u;
}

// Joined into one string, a single comparison covers the wording, the number and the order of the
// options.
QString labels(const QList<PositionOption> &options)
{
    QStringList out;
    for (const PositionOption &o : options)
        out << o.label;
    return out.join(QLatin1Char('|'));
}

// Comparing the written text also catches a key that is missing, added or moved, such as
// "password" or "active".
QString bodyText(const UserDraft &d)
{
    return QString::fromStdString(json::writeJson(boost::json::value(d.toJson())));
}

} // namespace

class TestUsersDraft : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void optionsByBusinessType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("labels");
        QTest::newRow("retail") << "retail" << "Owner / Admin|Manager|Cashier";
        // The type is set but empty here, and gets the same three options as a shop.
        QTest::newRow("no type") << "" << "Owner / Admin|Manager|Cashier";
        QTest::newRow("restaurant") << "restaurant" << "Owner / Admin|Manager|Cashier|Waitress";
        QTest::newRow("hotel, any case")
            << "HOTEL" << "Owner / Admin|Manager|Receptionist / Cashier|Waitress|Front Desk Assistant|Cleaner";
    }
    void optionsByBusinessType()
    {
        QFETCH(QString, type);
        QFETCH(QString, labels);
        // The leading :: is needed because the fetched variable labels hides the helper function
        // of that name.
        QCOMPARE(::labels(positionOptions(ofType(qPrintable(type)))), labels);
    }

    void whereADialogStarts_data()
    {
        QTest::addColumn<std::optional<AppUser>>("who");
        QTest::addColumn<QString>("label");
        // A new user starts on the cashier entry, index 2, and not on the first one, which would
        // propose an administrator.
        QTest::newRow("new user") << std::optional<AppUser>() << "Receptionist / Cashier";
        QTest::newRow("manager") << std::optional(user("MANAGER")) << "Manager";
        QTest::newRow("cleaner") << std::optional(user("CASHIER", QStringLiteral("Cleaner"))) << "Cleaner";
        // The position is weighed along with the role: a manager with the unknown position "Chef"
        // does not start on Manager but on the same entry as a new user.
        QTest::newRow("position not offered")
            << std::optional(user("MANAGER", QStringLiteral("Chef"))) << "Receptionist / Cashier";
        QTest::newRow("role not offered") << std::optional(user("AUDITOR")) << "Receptionist / Cashier";
    }
    void whereADialogStarts()
    {
        QFETCH(std::optional<AppUser>, who);
        QFETCH(QString, label);
        const QList<PositionOption> options = positionOptions(ofType("hotel"));
        QCOMPARE(options.at(startingOption(options, who)).label, label);
        // A position the dialog does not offer is kept as it was.
        if (who) {
            // The draft takes role and position from the user, not from the entry shown. The
            // "Chef" row shows Receptionist / Cashier, yet its draft must still hold MANAGER and
            // "Chef", so saving does not change the role unnoticed.
            const UserDraft d = UserDraft::of(options.at(startingOption(options, who)), who);
            QCOMPARE(d.role, who->role);
            QCOMPARE(d.position, who->position);
        }
    }

    void capShownAndReadBack_data()
    {
        QTest::addColumn<std::optional<double>>("stored");
        QTest::addColumn<QString>("shown");
        // No cap and a cap of zero are different values: the first is shown as an empty field, the
        // second as "0".
        QTest::newRow("none") << std::optional<double>() << "";
        QTest::newRow("a half") << std::optional(12.5) << "12.5";
        QTest::newRow("whole") << std::optional(10.0) << "10";
        QTest::newRow("zero") << std::optional(0.0) << "0";
        QTest::newRow("thirds") << std::optional(33.333) << "33.333";
    }
    void capShownAndReadBack()
    {
        QFETCH(std::optional<double>, stored);
        QFETCH(QString, shown);
        QCOMPARE(discountCapText(stored), shown);
        // Saved unchanged, the value read is the value sent.
        const CapReading back = readDiscountCap(shown);
        // Checked apart from the value, because an absent value by itself could mean either no cap
        // or a text that was not understood.
        QVERIFY(!back.error);
        QCOMPARE(back.value, stored);
    }

    void capsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("words") << "ten" << "Enter a number, or leave it empty";
        QTest::newRow("a comma") << "12,5" << "Enter a number, or leave it empty";
        QTest::newRow("negative") << "-1" << "Enter a percentage from 0 to 100";
        // Both ends of the range belong to it: 100 is accepted below and 0 in the table above,
        // while 100.5 is refused.
        QTest::newRow("over 100") << "100.5" << "Enter a percentage from 0 to 100";
        QTest::newRow("spaces only") << "   " << "";
        QTest::newRow("100 exactly") << " 100 " << "";
    }
    void capsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // A reading without an error becomes an empty string, so an empty message in the table
        // means the text was accepted.
        QCOMPARE(readDiscountCap(typed).error.value_or(QString()), message);
    }

    void bodies_data()
    {
        QTest::addColumn<int>("option"); // of a hotel's entries
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("body");
        // The draft is filled with refund off and a cap of 12.5, yet the body says true and null:
        // for an administrator the role overrides the switches.
        QTest::newRow("administrator: every right, no cap")
            << 0 << false << "secret1"
            << R"({"name":"Esi","email":"esi@shop.gh","role":"ADMIN","position":null,"branchId":"br-1",)"
               R"("canPrintOrders":true,"canRefund":true,"canAdjustStock":true,"maxDiscountPct":null,)"
               R"("password":"secret1"})";
        // Printing is switched on in the draft but sent as false for a cleaner, while the other
        // rights and the cap go out as set. A new user's body has a password and no "active".
        QTest::newRow("cleaner never prints")
            << 5 << false << "secret1"
            << R"({"name":"Esi","email":"esi@shop.gh","role":"CASHIER","position":"Cleaner","branchId":"br-1",)"
               R"("canPrintOrders":false,"canRefund":false,"canAdjustStock":true,"maxDiscountPct":12.5,)"
               R"("password":"secret1"})";
        // An empty password while editing leaves the key out altogether, and "active" is sent
        // because the user already exists.
        QTest::newRow("waitress prints as switched; edit without password")
            << 3 << true << ""
            << R"({"name":"Esi","email":"esi@shop.gh","role":"CASHIER","position":"Waitress","branchId":"br-1",)"
               R"("canPrintOrders":true,"canRefund":false,"canAdjustStock":true,"maxDiscountPct":12.5,)"
               R"("active":false})";
        // The name and email lose their outer spaces, but the password must not, as trimming it
        // would store something other than what was typed.
        QTest::newRow("password as typed, spaces kept")
            << 1 << true << " pass word "
            << R"({"name":"Esi","email":"esi@shop.gh","role":"MANAGER","position":null,"branchId":"br-1",)"
               R"("canPrintOrders":true,"canRefund":false,"canAdjustStock":true,"maxDiscountPct":12.5,)"
               R"("password":" pass word ","active":false})";
    }
    void bodies()
    {
        QFETCH(int, option);
        QFETCH(bool, editing);
        QFETCH(QString, password);
        QFETCH(QString, body);
        const QList<PositionOption> options = positionOptions(ofType("hotel"));
        // Made without a user, so editing is set by hand below. The switches are also set after
        // this call, which replaces whatever the option put there.
        UserDraft d = UserDraft::of(options.at(option), std::nullopt);
        d.editing = editing;
        d.name = QStringLiteral("  Esi ");
        d.email = QStringLiteral(" esi@shop.gh ");
        d.password = password;
        d.branchId = QStringLiteral("br-1");
        // What the switches and fields hold, hidden or not.
        d.canPrintOrders = true;
        d.canRefund = false;
        d.canAdjustStock = true;
        d.maxDiscountPct = 12.5;
        d.active = false;
        QCOMPARE(bodyText(d), body);
    }

    void choosingKeepsRefundAndStock()
    {
        const QList<PositionOption> options = positionOptions(ofType("hotel"));
        UserDraft d = UserDraft::of(options.at(2), user("CASHIER"));
        // Refund and stock are both switched off first, so that a choice which reset them to on
        // would be noticed.
        d.canRefund = false;
        d.canAdjustStock = false;
        d.choose(options.at(3)); // Waitress
        QCOMPARE(d.position, std::optional<QString>(QStringLiteral("Waitress")));
        // Choosing Waitress turns printing off as a starting value only; the bodies table shows it
        // is sent as true when switched on afterwards.
        QVERIFY(!d.canPrintOrders);
        QVERIFY(!d.canRefund && !d.canAdjustStock);
        d.choose(options.at(4)); // Front Desk Assistant
        // Printing follows each new choice, so it comes back on here without being touched by
        // hand.
        QVERIFY(d.canPrintOrders);
        QVERIFY(!d.canRefund && !d.canAdjustStock);
    }
};

QTEST_GUILESS_MAIN(TestUsersDraft)
#include "tst_users_draft.moc"

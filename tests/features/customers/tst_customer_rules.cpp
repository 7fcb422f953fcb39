// The customer book's rules without widgets: the search over the joined
// fields, the row texts, the form's starting values and checks, and the
// body a save sends.
#include "features/customers/customer_form_rules.h"
#include "features/customers/customer_rows.h"

#include "core/json_writer.h"
#include "services/customers/customer_draft.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::customers;

namespace {

// Turns a plain literal into the optional type that initialTier returns, so that QCOMPARE gets the
// same type on both sides; a null pointer stands for no value.
std::optional<QString> opt(const char *s)
{
    return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
}

// Kwame's card: every searched field holds a different word.
Customer kwame()
{
    Customer c;
    c.id = QStringLiteral("c1");
    c.name = QStringLiteral("Kwame Mensah");
    c.companyName = QStringLiteral("Makola Traders");
    c.phone = QStringLiteral("0241112222");
    c.mobile = QStringLiteral("0203334444");
    c.whatsappNumber = QStringLiteral("0555556666");
    c.email = QStringLiteral("Kwame@Example.COM");
    c.city = QStringLiteral("Tema");
    c.region = QStringLiteral("Greater Accra");
    // From here to the notes the fields are left out of the search. The words that the rows below
    // look for in them occur in no searched field, so a match would mean that one of these had
    // slipped into the key.
    c.website = QStringLiteral("makola.example");
    c.address = QStringLiteral("12 Harbour Road");
    c.country = QStringLiteral("Ghana");
    c.taxId = QStringLiteral("TIN-778");
    c.notes = QStringLiteral("prefers mornings");
    return c;
}

} // namespace

// Nothing here needs a server or an open form: each test fills a Customer, a tier list or a draft
// and compares what the rule returns.
class TestCustomerRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void search_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("name") << "mensah" << true;
        QTest::newRow("company") << "makola" << true;
        QTest::newRow("phone") << "024111" << true;
        QTest::newRow("mobile") << "0203334" << true;
        QTest::newRow("whatsapp") << "55555" << true;
        QTest::newRow("email, any case") << "KWAME@example.com" << true;
        QTest::newRow("city") << "TEMA" << true;
        QTest::newRow("region") << "greater" << true;
        // The key joins its fields with one space, so a query may run from one into the next: "ema
        // gre" lies in "tema greater accra". This fixes the order of the fields as well as their
        // content.
        QTest::newRow("end of city, space, start of region") << "ema gre" << true;
        QTest::newRow("end of name, space, start of company") << "mensah mak" << true;
        QTest::newRow("spaces around") << "   tema  " << true;
        QTest::newRow("website is not searched") << "makola.example" << false;
        QTest::newRow("street is not searched") << "harbour" << false;
        QTest::newRow("country is not searched") << "ghana" << false;
        QTest::newRow("tax id is not searched") << "tin-778" << false;
        QTest::newRow("notes are not searched") << "mornings" << false;
        QTest::newRow("no match") << "kofi" << false;
        // Only the outer spaces of a query are trimmed. The two inside remain and find nothing in
        // "tema greater".
        QTest::newRow("two spaces do not span fields") << "tema  greater" << false;
    }
    void search()
    {
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        // searchKey folds and joins the customer, searchQuery trims and folds the typed text, and
        // a plain substring test is all that is left to do.
        QCOMPARE(searchKey(kwame()).contains(searchQuery(typed)), matches);
    }

    void missingFieldsKeepTheirPlaceInTheJoin()
    {
        Customer c;
        c.name = QStringLiteral("Yaw");
        c.city = QStringLiteral("Ho");
        c.region = QStringLiteral("Volta");
        // Five missing fields between name and city: six separating spaces.
        QCOMPARE(searchKey(c), QStringLiteral("yaw") + QString(6, u' ') + QStringLiteral("ho volta"));
        // A blank query becomes the empty string, which every key contains, so typing only spaces
        // filters nobody out.
        QVERIFY(searchQuery(QStringLiteral("   ")).isEmpty());
    }

    // Three separators are at work: a bullet between the contacts, a comma between city and
    // region, and a middle dot with two spaces on either side between the two groups.
    void subtitle_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("expected");
        // "-" for a missing value.
        QTest::newRow("all parts") << "024"
                                   << "020"
                                   << "a@b.co"
                                   << "Tema"
                                   << "Greater Accra"
                                   << QStringLiteral(
                                          "024 \u2022 020 \u2022 a@b.co  \u00b7  Tema, Greater Accra");
        // Empty and missing values are dropped alike: the empty mobile leaves no double bullet,
        // and with no place the middle dot goes too.
        QTest::newRow("contact only, empties skipped") << "024"
                                                       << ""
                                                       << "a@b.co"
                                                       << "-"
                                                       << "" << QStringLiteral("024 \u2022 a@b.co");
        // With one part left there is no separator at all, neither a leading dot nor a comma.
        QTest::newRow("region only") << "-"
                                     << "-"
                                     << "-"
                                     << "-"
                                     << "Volta"
                                     << "Volta";
        QTest::newRow("place only") << ""
                                    << "-"
                                    << ""
                                    << "Ho"
                                    << "Volta"
                                    << "Ho, Volta";
        // Only when all five parts are empty or missing does the fallback text appear.
        QTest::newRow("nothing") << "-"
                                 << ""
                                 << "-"
                                 << ""
                                 << "-"
                                 << "No contact on file";
    }
    void subtitle()
    {
        QFETCH(QString, phone);
        QFETCH(QString, mobile);
        QFETCH(QString, email);
        QFETCH(QString, city);
        QFETCH(QString, region);
        QFETCH(QString, expected);
        // Keeps the two kinds of nothing apart: "-" gives an unset field and "" a field that is
        // set but empty.
        const auto value = [](const QString &s) {
            return s == QLatin1String("-") ? std::nullopt : std::optional<QString>(s);
        };
        Customer c;
        c.name = QStringLiteral("X");
        c.phone = value(phone);
        c.mobile = value(mobile);
        c.email = value(email);
        c.city = value(city);
        c.region = value(region);
        c.whatsappNumber = QStringLiteral("0999"); // never shown
        QCOMPARE(customerSubtitle(c), expected);
    }

    void credit_data()
    {
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0: nothing") << 0.0 << "";
        // A negative limit is treated like 0 and gives an empty text, not "GHS -5.00".
        QTest::newRow("below 0: nothing") << -5.0 << "";
        QTest::newRow("1500") << 1500.0 << "Credit: GHS 1500.00";
        // Rounded to two decimals with no thousands separator: 1234567.891 becomes 1234567.89.
        QTest::newRow("no grouping, two decimals") << 1234567.891 << "Credit: GHS 1234567.89";
        QTest::newRow("a cent") << 0.01 << "Credit: GHS 0.01";
    }
    void credit()
    {
        QFETCH(double, limit);
        QFETCH(QString, expected);
        Customer c;
        c.creditLimit = limit;
        QCOMPARE(creditText(c), expected);
    }

    void retailTiersAndTheStartingTier()
    {
        const QList<PricingCategory> tiers{{QStringLiteral("t-r"), QStringLiteral("  RETAIL ")},
                                           {QStringLiteral("t-w"), QStringLiteral("Wholesale")},
                                           {QStringLiteral("t-r2"), QStringLiteral("retail")},
                                           {QStringLiteral("t-x"), QStringLiteral("Retail plus")}};
        // The whole name is compared, trimmed and without regard to case: "  RETAIL " and "retail"
        // count, "Retail plus" does not. More than one tier may match, and the ids come back in
        // list order.
        const QStringList retail = retailTierIds(tiers);
        QCOMPARE(retail, (QStringList{QStringLiteral("t-r"), QStringLiteral("t-r2")}));

        Customer c = kwame();
        c.pricingCategoryId = QStringLiteral("t-r");
        // A retail id becomes no value, which stands for the default entry in the form and for
        // null in the body.
        QCOMPARE(initialTier(c, retail), std::nullopt);
        c.pricingCategoryId = QStringLiteral("t-w");
        QCOMPARE(initialTier(c, retail), opt("t-w"));
        c.pricingCategoryId = QStringLiteral("t-gone"); // removed since: kept
        QCOMPARE(initialTier(c, retail), opt("t-gone"));
        // A new customer starts on the default tier as well.
        QCOMPARE(initialTier(std::nullopt, retail), std::nullopt);
    }

    void whatsappStartsAsThePhone_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("whatsapp"); // "-" missing
        QTest::addColumn<bool>("same");
        // For a new customer no Customer is passed at all, so the two texts in this row are not
        // looked at.
        QTest::newRow("new customer") << true << ""
                                      << "" << true;
        QTest::newRow("missing") << false << "024"
                                 << "-" << true;
        QTest::newRow("blank") << false << "024"
                               << "   " << true;
        // Both sides are trimmed before they are compared: " 024 " and "024  " are each "024".
        QTest::newRow("equal once trimmed") << false << " 024 "
                                            << "024  " << true;
        QTest::newRow("differs") << false << "024"
                                 << "0555" << false;
    }
    void whatsappStartsAsThePhone()
    {
        QFETCH(bool, isNew);
        QFETCH(QString, phone);
        QFETCH(QString, whatsapp);
        QFETCH(bool, same);
        Customer c;
        c.phone = phone;
        // Leaves the number unset for "-", which is a different case from the blank "   " row,
        // though both start with the box ticked.
        if (whatsapp != QLatin1String("-"))
            c.whatsappNumber = whatsapp;
        QCOMPARE(initialWhatsAppIsPhone(isNew ? std::nullopt : std::optional<Customer>(c)), same);
    }

    // "sent" is also checked for texts that fail the rule. There creditLimitValue gives 0 for
    // "12a" but -1 for "-1": it doesn't raise a negative to 0, so the rule has to run before a
    // save uses the value.
    void creditLimitCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error"); // "" passes
        QTest::addColumn<double>("sent");
        QTest::newRow("empty passes, sent as 0") << "  "
                                                 << "" << 0.0;
        QTest::newRow("whole") << "1500"
                               << "" << 1500.0;
        QTest::newRow("decimal with spaces") << " 12.5 "
                                             << "" << 12.5;
        QTest::newRow("zero") << "0.0"
                              << "" << 0.0;
        QTest::newRow("not a number") << "12a"
                                      << "Enter a valid number" << 0.0;
        // A comma is not accepted as a thousands separator, so "1,500" is refused and not read as
        // 1500 or 1.5.
        QTest::newRow("grouped is not a number") << "1,500"
                                                 << "Enter a valid number" << 0.0;
        QTest::newRow("negative") << "-1"
                                  << "Cannot be negative" << -1.0;
    }
    void creditLimitCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(double, sent);
        // The rule is a function that returns a message, or no value when the text passes;
        // value_or turns the latter into the "" used in the rows.
        const std::optional<QString> got = creditLimitRule()(typed);
        QCOMPARE(got.value_or(QString()), error);
        QCOMPARE(creditLimitValue(typed), sent);
    }

    void creditLimitShownWithADecimal()
    {
        // Whole numbers get ".0", which is where the "0.0" and "1500.0" in the form come from,
        // while 99.75 keeps its own decimals.
        QCOMPARE(creditLimitText(0), "0.0");
        QCOMPARE(creditLimitText(1500), "1500.0");
        QCOMPARE(creditLimitText(99.75), "99.75");
    }

    void draftSendsEveryKeyInOrder()
    {
        // Only three fields are set, so the rest shows the draft's own defaults: type
        // "Individual", empty strings for the texts and null for the tier.
        CustomerDraft d;
        d.name = QStringLiteral("Ama");
        d.creditLimit = 250.5;
        d.country = QStringLiteral("Ghana");
        // Compared as written text, because a lookup by key would not notice a changed order or a
        // differently written number.
        QCOMPARE(
            QString::fromUtf8(json::toJsonBytes(d.toJson())),
            QStringLiteral(R"({"name":"Ama","type":"Individual","companyName":"","phone":"","mobile":"",)"
                           R"("whatsappNumber":"","email":"","website":"","address":"","city":"",)"
                           R"("region":"","country":"Ghana","taxId":"","notes":"","creditLimit":250.5,)"
                           R"("pricingCategoryId":null})"));
        // Once set, the tier goes out as its id in a string; null is only for a draft without one.
        d.pricingCategoryId = QStringLiteral("t-w");
        QCOMPARE(d.toJson().at("pricingCategoryId").as_string(), "t-w");
    }
};

// QtTest finds the slots through the class's meta-object. As the class is declared in a .cpp file,
// that code comes from the moc file included below and the include has to stay.
QTEST_MAIN(TestCustomerRules)
#include "tst_customer_rules.moc"

// Reading and writing the business settings record.
#include "core/json.h"
#include "core/json_writer.h"
#include "services/settings/business_settings.h"

#include <QTest>

#include <functional>

using namespace tandivo;

// Reads JSON texts into settings records and compares them with expected records, then checks the
// other direction by the exact text written. Expected records start from a default one and change
// just the fields a row is about, so a row also states that the rest keeps its defaults. The last
// test joins both directions by writing a record and reading it back. The type is declared to Qt's
// meta-type system here because the rows carry whole records in their columns.
Q_DECLARE_METATYPE(tandivo::BusinessSettings)

namespace {

// Lets a row build its record inside one streamed expression: the function changes a fresh default
// record, which is then returned. Without a change the result equals BusinessSettings().
BusinessSettings with(const std::function<void(BusinessSettings &)> &change)
{
    BusinessSettings s;
    change(s);
    return s;
}

// Errors from parsing or reading pass straight through, which the test of refused members relies
// on.
BusinessSettings read(const QByteArray &text)
{
    return BusinessSettings::fromJson(json::asObject(json::parse(text)));
}

} // namespace

class TestBusinessSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWithDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<BusinessSettings>("expected");

        QTest::newRow("empty object gives the defaults") << QByteArray("{}") << BusinessSettings();
        // A null neither fails nor clears a default: shopName stays "My Shop" as if the key were
        // absent.
        QTest::newRow("nulls are missing")
            << QByteArray(
                   R"({"shopName":null,"city":null,"logoData":null,"businessType":null,"adImages":null})")
            << BusinessSettings();
        // Blank text falls back to the default for these four: "My Shop", "Thank you!", "GHS" and
        // "classic".
        QTest::newRow("blank name and footer")
            << QByteArray(R"({"shopName":"   ","receiptFooter":"","currency":" ","docTemplate":"  "})")
            << BusinessSettings();
        // Spaces matter only when nothing else is there: the name keeps its own untrimmed. The
        // city has no such fallback, so a single space is kept as it is.
        QTest::newRow("spaces kept around a name")
            << QByteArray(R"({"shopName":" Ama Shop ","receiptTemplate":"modern","city":" "})")
            << with([](BusinessSettings &s) {
                   s.shopName = QStringLiteral(" Ama Shop ");
                   s.receiptTemplate = QStringLiteral("modern");
                   s.city = QStringLiteral(" ");
               });
        // The text "true" and the number 1 both leave their flags false.
        QTest::newRow("flags true only for true")
            << QByteArray(
                   R"({"taxInclusive":"true","demo":1,"loyaltyEnabled":true,"shipmentsEnabled":false})")
            << with([](BusinessSettings &s) { s.loyaltyEnabled = true; });
        // This flag defaults to true, so the rule is turned round: the text "false" is not the
        // value false and leaves it true.
        QTest::newRow("negative stock false only for false")
            << QByteArray(R"({"allowNegativeStock":"false"})") << BusinessSettings();
        QTest::newRow("negative stock refused")
            << QByteArray(R"({"allowNegativeStock":false})")
            << with([](BusinessSettings &s) { s.allowNegativeStock = false; });
        // "2.5" is read as the number 2.5, while "abc" leaves the redeem value at its default of
        // 0.01 and raises no error.
        QTest::newRow("loyalty from text, unreadable to default")
            << QByteArray(R"({"loyaltyEarnPerCurrency":"2.5","loyaltyRedeemValue":"abc"})")
            << with([](BusinessSettings &s) { s.loyaltyEarnPerCurrency = 2.5; });
        QTest::newRow("loyalty numbers")
            << QByteArray(R"({"loyaltyEarnPerCurrency":3,"loyaltyRedeemValue":0.05})")
            << with([](BusinessSettings &s) {
                   s.loyaltyEarnPerCurrency = 3;
                   s.loyaltyRedeemValue = 0.05;
               });
        // The 7 becomes "7" and the empty text goes, so four elements give three and the others
        // keep their order.
        QTest::newRow("ad images: text forms, empty ones dropped")
            << QByteArray(R"({"adImages":["a","",7,"b"]})") << with([](BusinessSettings &s) {
                   s.adImages = {"a", "7", "b"};
               });
        QTest::newRow("empty logo is none") << QByteArray(R"({"logoData":""})") << BusinessSettings();
        QTest::newRow("identity and service fields")
            << QByteArray(R"({"logoData":"iVBORw0K","businessType":"Hotel","tenantSlug":"ama","demo":true,)"
                          R"("momoNumber":"024","phone":"+233 20"})")
            << with([](BusinessSettings &s) {
                   s.logoData = QStringLiteral("iVBORw0K");
                   s.businessType = QStringLiteral("Hotel");
                   s.tenantSlug = QStringLiteral("ama");
                   s.demo = true;
                   s.momoNumber = QStringLiteral("024");
                   s.phone = QStringLiteral("+233 20");
               });
    }
    void readsWithDefaults()
    {
        QFETCH(QByteArray, json);
        QFETCH(BusinessSettings, expected);
        QCOMPARE(read(json), expected);
    }

    // A single text member of another kind is an error, whereas a number inside the adImages list
    // is turned into text. The list itself must still be a list.
    void refusesMembersOfTheWrongKind_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("phone as number") << QByteArray(R"({"phone":233})");
        QTest::newRow("name as object") << QByteArray(R"({"shopName":{}})");
        QTest::newRow("type as number") << QByteArray(R"({"businessType":1})");
        QTest::newRow("logo as list") << QByteArray(R"({"logoData":[]})");
        QTest::newRow("ad images not a list") << QByteArray(R"({"adImages":"a.png"})");
    }
    void refusesMembersOfTheWrongKind()
    {
        QFETCH(QByteArray, json);
        // Another exception type fails the test too, so callers can rely on catching this one.
        QVERIFY_THROWS_EXCEPTION(json::FormatError, read(json));
    }

    void businessTypeTests_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The five flags are packed in the order the column name spells out. The list built in the
        // test must keep that order, or the rows would be compared with the wrong questions.
        QTest::addColumn<QList<bool>>("hotelRestaurantRentalManufacturingHasRestaurant");
        QTest::newRow("none") << QByteArray("{}") << QList<bool>{false, false, false, false, false};
        // A hotel counts as having a restaurant although isRestaurant is false for it, so the
        // first and last flags are both true.
        QTest::newRow("Hotel") << QByteArray(R"({"businessType":"Hotel"})")
                               << QList<bool>{true, false, false, false, true};
        // Letter case is ignored, as the capitals here and the small letters of the rental row
        // show.
        QTest::newRow("RESTAURANT") << QByteArray(R"({"businessType":"RESTAURANT"})")
                                    << QList<bool>{false, true, false, false, true};
        QTest::newRow("rental") << QByteArray(R"({"businessType":"rental"})")
                                << QList<bool>{false, false, true, false, false};
        QTest::newRow("Manufacturing") << QByteArray(R"({"businessType":"Manufacturing"})")
                                       << QList<bool>{false, false, false, true, false};
        // The trailing space is not trimmed, so this matches no type at all.
        QTest::newRow("not exact") << QByteArray(R"({"businessType":"hotel "})")
                                   << QList<bool>{false, false, false, false, false};
    }
    void businessTypeTests()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<bool>, hotelRestaurantRentalManufacturingHasRestaurant);
        const BusinessSettings s = read(json);
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into several macro arguments.
        QCOMPARE((QList<bool>{s.isHotel(), s.isRestaurant(), s.isRental(), s.isManufacturing(),
                              s.hasRestaurant()}),
                 hotelRestaurantRentalManufacturingHasRestaurant);
    }

    void writesMembersInOrder()
    {
        BusinessSettings s;
        s.adImages = {"a.png"};
        // Set together with demo so that their absence from the text below shows that toJson
        // leaves both out.
        s.tenantSlug = QStringLiteral("ama");
        s.demo = true;
        // The whole text is compared, which fixes the member order and the number form, 1.0 for a
        // whole loyalty rate. An unset businessType is left out, while an unset logoData is
        // written as null.
        QCOMPARE(json::toJsonText(s.toJson()),
                 QStringLiteral(
                     R"({"shopName":"My Shop","addressLine":"","city":"","phone":"","email":"",)"
                     R"("website":"","receiptFooter":"Thank you!","docTemplate":"classic",)"
                     R"("receiptTemplate":"classic","taxInclusive":false,"customerDisplayEnabled":false,)"
                     R"("shipmentsEnabled":false,"selfServiceEnabled":false,"allowNegativeStock":true,)"
                     R"("notifyDebtWhatsapp":false,"momoNumber":"","momoName":"","momoCode":"",)"
                     R"("loyaltyEnabled":false,"loyaltyEarnPerCurrency":1.0,"loyaltyRedeemValue":0.01,)"
                     R"("adHeadline":"","adImages":["a.png"],"currency":"GHS","logoData":null})"));

        s.businessType = QStringLiteral("Rental");
        s.logoData = QStringLiteral("data:image/png;base64,AAAA");
        const json::bj::object o = s.toJson();
        // The at call throws on a missing key, so this also shows that businessType appears once
        // it is set.
        QCOMPARE(json::toJsonText(o.at("businessType")), QStringLiteral(R"("Rental")"));
        QCOMPARE(json::toJsonText(o.at("logoData")), QStringLiteral(R"("data:image/png;base64,AAAA")"));
        // What the service reads back is what was sent, but for its own members.
        BusinessSettings back = BusinessSettings::fromJson(o);
        // Neither member is in the written object, so reading gives their defaults, demo as false.
        // They are copied over to let the comparison speak for the remaining fields.
        back.tenantSlug = s.tenantSlug;
        back.demo = s.demo;
        QCOMPARE(back, s);
    }
};

QTEST_GUILESS_MAIN(TestBusinessSettings)
#include "tst_business_settings.moc"

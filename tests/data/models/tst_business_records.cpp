/*
 * Checks how JSON objects become customer, branch, supplier, category, tax, stock and user
 * records. The tests pass JSON text through obj() to a record's fromJson and compare the fields,
 * with the defaults for absent members and the conversions from text. Table-driven tests splice
 * one varying fragment into an otherwise valid object, so a row speaks for that fragment alone.
 * The last table pairs a parser with bad input and expects json::FormatError. The tests share no
 * state.
 */
#include "core/json_convert.h"
#include "data/models/app_user.h"
#include "data/models/business_records.h"
#include "data/models/customer.h"
#include "data/models/stock_item.h"

#include <QTest>

#include <functional>

using namespace tandivo;
namespace bj = boost::json;

namespace {

// Returns the object by value, so the caller may change it, as taxLabel does when it adds a rate.
bj::object obj(const QByteArray &text)
{
    return json::parse(text).as_object();
}

using Parser = std::function<void(const bj::object &)>;

// Hides the record type behind one function type, so a single table column can hold the parsers of
// different records. The parsed record is dropped, because the caller only cares whether parsing
// throws.
template <typename R> Parser parserOf()
{
    return [](const bj::object &o) { R::fromJson(o); };
}

} // namespace

// Test data columns store their values through Qt's meta-type system, which has to know this
// std::function type. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(Parser)

class TestBusinessRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void customer()
    {
        // The limit arrives as text and reads as the number 500, a null email becomes an absent
        // value, and the missing type and points take their defaults.
        const Customer c = Customer::fromJson(
            obj(R"({"id":"c1","name":"Ama","creditLimit":"500","email":null,"pricingCategoryId":"w"})"));
        QCOMPARE(c.type, QStringLiteral("Individual"));
        QCOMPARE(c.creditLimit, 500.0);
        QCOMPARE(c.loyaltyPoints, 0.0);
        QCOMPARE(c.email, std::nullopt);
        QCOMPARE(c.pricingCategoryId, std::optional<QString>(QStringLiteral("w")));

        // Text that is no number gives 0 in a numeric member and does not fail the parse. A number
        // in a text member does fail it, as the rows of parseFailures show.
        const Customer company = Customer::fromJson(
            obj(R"({"id":"c2","name":"Kofi Ltd","type":"Company","loyaltyPoints":"n/a","city":"Accra"})"));
        QCOMPARE(company.type, QStringLiteral("Company"));
        QCOMPARE(company.loyaltyPoints, 0.0);
        QCOMPARE(company.city, std::optional<QString>(QStringLiteral("Accra")));
    }

    void reference()
    {
        const Branch b =
            Branch::fromJson(obj(R"({"id":"b1","name":"Main","code":"MN","address":"High St"})"));
        QCOMPARE(b.code, QStringLiteral("MN"));
        QCOMPARE(b.isWarehouse, false);
        QCOMPARE(b.address, std::optional<QString>(QStringLiteral("High St")));
        QCOMPARE(
            Branch::fromJson(obj(R"({"id":"b2","name":"Store","code":"ST","isWarehouse":true})")).isWarehouse,
            true);

        const Supplier s = Supplier::fromJson(obj(R"({"id":"s1","name":"Acme","notes":"x","phone":"024"})"));
        QCOMPARE(s.phone, std::optional<QString>(QStringLiteral("024")));
        QCOMPARE(s.contactPerson, std::nullopt);

        QCOMPARE(PricingCategory::fromJson(obj(R"({"id":"w","name":"Wholesale"})")).name,
                 QStringLiteral("Wholesale"));
        // A null parent is accepted here, while a number in its place is a parse failure.
        QCOMPARE(ProductCategory::fromJson(obj(R"({"id":"k","name":"Drinks","parentId":null})")).name,
                 QStringLiteral("Drinks"));

        const Tax t = Tax::fromJson(obj(R"({"id":"t","name":"VAT","rate":"15","isDefault":true})"));
        QCOMPARE(t.rate, 15.0);
        QCOMPARE(t.isDefault, true);
        // A tax without a rate still parses and counts as 0 percent.
        QCOMPARE(Tax::fromJson(obj(R"({"id":"t","name":"Levy"})")).rate, 0.0);
    }

    void taxLabel_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("expected");
        // QTest turns a plain string literal into a QString value, so it fits the column declared
        // above.
        QTest::newRow("whole") << 15.0 << "VAT (15%)";
        QTest::newRow("whole written with point") << 16.0 << "VAT (16%)";
        QTest::newRow("half") << 12.5 << "VAT (12.5%)";
        QTest::newRow("fraction") << 7.5 << "VAT (7.5%)";
        // 2.19 has no exact binary form. The label has to print the shortest decimal that stands
        // for the value, without a tail of further digits.
        QTest::newRow("shortest decimal") << 2.19 << "VAT (2.19%)";
        QTest::newRow("zero") << 0.0 << "VAT (0%)";
        // The sign of a negative zero must not reach the label as "-0%".
        QTest::newRow("minus zero") << -0.0 << "VAT (0%)";
    }
    void taxLabel()
    {
        QFETCH(double, rate);
        QFETCH(QString, expected);
        bj::object o = obj(R"({"id":"t","name":"VAT"})");
        // Set as a double and not written into the text, so the exact value, even the sign of
        // minus zero, gets to fromJson.
        o["rate"] = rate;
        QCOMPARE(Tax::fromJson(o).label(), expected);
    }

    void stockItem_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("productName");
        // The column is optional because two cases differ: no variant gives no label at all, while
        // a variant without size or colour gives a label that is empty.
        QTest::addColumn<std::optional<QString>>("variantLabel");
        using L = std::optional<QString>;
        QTest::newRow("no product, no variant") << QByteArray() << "" << L();
        // An empty part is left out together with its separator, so the label is "M" and not "M /
        // ".
        QTest::newRow("variant with empty colour")
            << QByteArray(R"(,"product":{"name":"Shirt"},"variant":{"size":"M","colour":""})") << "Shirt"
            << L("M");
        QTest::newRow("variant with both")
            << QByteArray(R"(,"variant":{"size":"M","colour":"Red"})") << "" << L("M / Red");
        // A number is turned into text here. ProductVariant is stricter and refuses a numeric
        // size.
        QTest::newRow("numeric size gives its text")
            << QByteArray(R"(,"variant":{"size":42,"colour":null})") << "" << L("42");
        QTest::newRow("variant without parts") << QByteArray(R"(,"variant":{})") << "" << L("");
        QTest::newRow("variant null") << QByteArray(R"(,"variant":null,"product":null)") << "" << L();
    }
    void stockItem()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, productName);
        QFETCH(std::optional<QString>, variantLabel);
        // The opening literal has no closing brace: `extra` brings its own leading comma and the
        // brace comes last. An empty `extra` therefore still leaves valid JSON.
        const StockItem s = StockItem::fromJson(
            obj(R"({"id":"s1","branchId":"b1","productId":"p1","quantity":"2.5","variantId":null)" + extra +
                "}"));
        QCOMPARE(s.quantity, 2.5);
        QCOMPARE(s.productName, productName);
        QCOMPARE(s.variantLabel, variantLabel);
    }

    void appUser_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("canRefund");
        QTest::addColumn<std::optional<QString>>("position");
        QTest::addColumn<std::optional<double>>("maxDiscountPct");
        using P = std::optional<QString>;
        using D = std::optional<double>;
        // A right that is not mentioned is granted, so a user record without any rights may
        // refund.
        QTest::newRow("missing rights and limits") << QByteArray() << true << P() << D();
        QTest::newRow("right null") << QByteArray(R"(,"canRefund":null)") << true << P() << D();
        // Only the JSON value false takes the right away. The text "no" counts as not given and
        // leaves it granted.
        QTest::newRow("right not a boolean") << QByteArray(R"(,"canRefund":"no")") << true << P() << D();
        QTest::newRow("right false") << QByteArray(R"(,"canRefund":false)") << false << P() << D();
        // An empty position reads as none, so code that tests the optional need not test for empty
        // text as well.
        QTest::newRow("empty position") << QByteArray(R"(,"position":"")") << true << P() << D();
        QTest::newRow("position") << QByteArray(R"(,"position":"Cleaner")") << true << P("Cleaner") << D();
        QTest::newRow("discount as text") << QByteArray(R"(,"maxDiscountPct":"10")") << true << P() << D(10);
        // Text that is no number means no limit is set, which differs from a limit of 0.
        QTest::newRow("discount none") << QByteArray(R"(,"maxDiscountPct":"none")") << true << P() << D();
    }
    void appUser()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, canRefund);
        QFETCH(std::optional<QString>, position);
        QFETCH(std::optional<double>, maxDiscountPct);
        const AppUser u =
            AppUser::fromJson(obj(R"({"id":"u1","name":"Esi","email":"esi@example.com")" + extra + "}"));
        // No row sets these three members, so each row also checks their defaults.
        QCOMPARE(u.role, QStringLiteral("CASHIER"));
        QCOMPARE(u.active, true);
        QCOMPARE(u.canPrintOrders, true);
        QCOMPARE(u.canRefund, canRefund);
        QCOMPARE(u.position, position);
        QCOMPARE(u.maxDiscountPct, maxDiscountPct);
    }

    // Required texts missing, or values of the wrong JSON type, fail the whole parse.
    void parseFailures_data()
    {
        QTest::addColumn<Parser>("parse");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("customer without name") << parserOf<Customer>() << QByteArray(R"({"id":"c"})");
        // The required id and name are present, which leaves the numeric type as the only cause of
        // the failure. Rows added here should keep to that pattern.
        QTest::newRow("customer type a number")
            << parserOf<Customer>() << QByteArray(R"({"id":"c","name":"n","type":1})");
        QTest::newRow("customer phone a number")
            << parserOf<Customer>() << QByteArray(R"({"id":"c","name":"n","phone":24})");
        QTest::newRow("branch without code")
            << parserOf<Branch>() << QByteArray(R"({"id":"b","name":"Main"})");
        QTest::newRow("branch warehouse as text")
            << parserOf<Branch>() << QByteArray(R"({"id":"b","name":"n","code":"c","isWarehouse":"yes"})");
        QTest::newRow("supplier notes a number")
            << parserOf<Supplier>() << QByteArray(R"({"id":"s","name":"n","notes":5})");
        QTest::newRow("tier without id") << parserOf<PricingCategory>() << QByteArray(R"({"name":"n"})");
        QTest::newRow("category parent a number")
            << parserOf<ProductCategory>() << QByteArray(R"({"id":"k","name":"n","parentId":3})");
        QTest::newRow("tax without name") << parserOf<Tax>() << QByteArray(R"({"id":"t","rate":5})");
        QTest::newRow("stock item without id")
            << parserOf<StockItem>() << QByteArray(R"({"branchId":"b","productId":"p"})");
        QTest::newRow("stock item variant id a number")
            << parserOf<StockItem>()
            << QByteArray(R"({"id":"s","branchId":"b","productId":"p","variantId":4})");
        // A variant may be an object, null or missing, but not the bare text of its size.
        QTest::newRow("stock item variant a text")
            << parserOf<StockItem>()
            << QByteArray(R"({"id":"s","branchId":"b","productId":"p","variant":"M"})");
        // The product's name gets no conversion from a number, unlike the variant's size in the
        // same record.
        QTest::newRow("stock item product name a number")
            << parserOf<StockItem>()
            << QByteArray(R"({"id":"s","branchId":"b","productId":"p","product":{"name":1}})");
        QTest::newRow("user without email") << parserOf<AppUser>() << QByteArray(R"({"id":"u","name":"n"})");
        // This flag is strict where the rights are lenient: text fails the parse, while text in
        // canRefund falls back to true.
        QTest::newRow("user active as text")
            << parserOf<AppUser>() << QByteArray(R"({"id":"u","name":"n","email":"e","active":"true"})");
    }
    void parseFailures()
    {
        QFETCH(Parser, parse);
        QFETCH(QByteArray, text);
        // obj() runs inside the checked expression too, so a row's text must be well-formed JSON
        // for the exception to come from the record's parser. An exception of another type fails
        // the test.
        QVERIFY_THROWS_EXCEPTION(json::FormatError, parse(obj(text)));
    }
};

QTEST_GUILESS_MAIN(TestBusinessRecords)
#include "tst_business_records.moc"

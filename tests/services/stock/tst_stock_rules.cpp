// The stock screen's rules: quantity texts, the low rule at its edges, the
// On Hand rows (a location's items, all locations grouped by product and
// variant with the per-location subtitle, an unknown branch id shown and
// searchable, which counts honour which filters), the summary by category,
// the bodies the dialogs send and the price-list answers.
#include "core/json.h"
#include "core/json_writer.h"
#include "services/catalog/code_index.h"
#include "services/stock/on_hand_view.h"
#include "services/stock/price_list.h"
#include "services/stock/stock_bodies.h"
#include "services/stock/stock_book.h"
#include "services/stock/stock_summary.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::stock;

namespace {

// Builds a product the way the app reads one, through Product::fromJson, so a member left out of
// the text gets whatever default fromJson gives it. The string_view is spelled out because parse
// is also called with a QString in these tests.
Product productOf(const char *json)
{
    return Product::fromJson(json::asObject(json::parse(std::string_view(json))));
}

// One stock line of a product at a branch. The variant is optional so that tests can tell a
// missing label (nullopt) from an empty one (QString()).
StockItem itemOf(const QString &branch, const QString &product, const QString &name, double qty,
                 std::optional<QString> variant = std::nullopt)
{
    StockItem s;
    // The id is put together before the variant is moved from below. A missing and an empty label
    // give the same id, such as "acc-milo-", so ids alone do not tell these two apart.
    s.id = branch + u'-' + product + u'-' + variant.value_or(QString());
    s.branchId = branch;
    s.productId = product;
    s.productName = name;
    s.quantity = qty;
    s.variantLabel = std::move(variant);
    return s;
}

// The code is the id in capitals, "acc" giving "ACC", so a test needs to name only the id and the
// shown name.
Branch branchOf(const QString &id, const QString &name, bool warehouse = false)
{
    Branch b;
    b.id = id;
    b.name = name;
    b.code = id.toUpper();
    b.isWarehouse = warehouse;
    return b;
}

// Two shops and a warehouse; Milo has a minimum level of 5, Rice none, Tee
// shirts come in sizes; "ghost" was not loaded.
StockBook sampleBook()
{
    // Rice's category name is two spaces, which the summary test uses as the blank category. Only
    // Milo carries a minLevel, so the low results of the others rest on having none left.
    QList<Product> products{
        productOf(
            R"({"id":"milo","sku":"M","name":"Milo","minLevel":5,"costPrice":30,"basePrice":42.5,"category":{"name":"Drinks"}})"),
        productOf(
            R"({"id":"rice","sku":"R","name":"Rice","costPrice":10,"basePrice":12,"category":{"name":"  "}})"),
        productOf(
            R"({"id":"tee","sku":"T","name":"Tee shirt","costPrice":20,"basePrice":35,"category":{"name":"Clothes"}})"),
    };
    // Tests address these items by position: 0 and 1 are the two Milo lines, 4 is the Tee shirt in
    // M, 6 the product that was not loaded. Add new items at the end, and then update the totals
    // and low counts expected below. The last item's branch, "gone-7", is missing from the branch
    // list too.
    QList<StockItem> items{
        itemOf(QStringLiteral("acc"), QStringLiteral("milo"), QStringLiteral("Milo"), 4),
        itemOf(QStringLiteral("ksi"), QStringLiteral("milo"), QStringLiteral("Milo"), 2.5),
        itemOf(QStringLiteral("acc"), QStringLiteral("rice"), QStringLiteral("Rice"), 0),
        itemOf(QStringLiteral("wh"), QStringLiteral("rice"), QStringLiteral("Rice"), 40),
        itemOf(QStringLiteral("acc"), QStringLiteral("tee"), QStringLiteral("Tee shirt"), 3,
               QStringLiteral("M")),
        itemOf(QStringLiteral("acc"), QStringLiteral("tee"), QStringLiteral("Tee shirt"), 6,
               QStringLiteral("L")),
        itemOf(QStringLiteral("gone-7"), QStringLiteral("ghost"), QStringLiteral("apples"), -1),
    };
    // The products pass through a CodeIndex because the book takes the list that the index hands
    // out, not the plain QList.
    return StockBook(items,
                     {branchOf(QStringLiteral("acc"), QStringLiteral("Accra Main")),
                      branchOf(QStringLiteral("ksi"), QStringLiteral("Kumasi")),
                      branchOf(QStringLiteral("wh"), QStringLiteral("Tema Warehouse"), true)},
                     catalog::CodeIndex(products).products());
}

// Each row as "title | subtitle | quantity | low".
QStringList rowsOf(const StockBook &book, const OnHandView &view)
{
    // Puts title, subtitle, quantity and low mark into one text per row, so that a single QCOMPARE
    // checks the rows, their order and their wording, and a failure prints readable rows.
    QStringList out;
    for (const OnHandRow &r : view.rows)
        out << QStringList{rowTitle(book, r), rowSubtitle(book, r), quantityText(r.quantity),
                           r.low ? QStringLiteral("low") : QStringLiteral("ok")}
                   .join(QStringLiteral(" | "));
    return out;
}

} // namespace

// Each slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once per row. The other slots run once. Slots share no members: those that need stock build
// their own book, so they can run alone or in any order.
class TestStockRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whole quantities are written without decimals and all others with two. The out-of-stock text
    // is empty above zero, plain at zero and asks for a check below zero.
    void quantityTexts_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outOfStock");
        QTest::newRow("whole") << 3.0 << "3"
                               << "";
        QTest::newRow("fraction") << 2.5 << "2.50"
                                  << "";
        // 0.125 is held exactly in a double, so this is a true tie between 0.12 and 0.13, and it
        // has to round away from zero.
        QTest::newRow("small fraction") << 0.125 << "0.13"
                                        << "";
        QTest::newRow("negative whole") << -1.0 << "-1"
                                        << "out of stock · check";
        QTest::newRow("zero") << 0.0 << "0"
                              << "out of stock";
        // -0.0 compares equal to 0.0 but prints with a sign if formatted as it stands. It must
        // read "0" and must not bring up the "check" wording.
        QTest::newRow("negative zero") << -0.0 << "0"
                                       << "out of stock";
        QTest::newRow("negative fraction") << -0.5 << "-0.50"
                                           << "out of stock · check";
    }
    void quantityTexts()
    {
        QFETCH(double, quantity);
        QFETCH(QString, text);
        QFETCH(QString, outOfStock);
        QCOMPARE(quantityText(quantity), text);
        QCOMPARE(outOfStockText(quantity), outOfStock);
    }

    // With a minimum above zero an item is low at or below it, so 5 of 5 is low and 5.001 is not.
    // With no minimum, or no product, it is low only at zero or less: 1 left is still fine.
    void lowRule_data()
    {
        QTest::addColumn<double>("minLevel"); // -1: the product was not loaded
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("low");
        QTest::newRow("at the minimum") << 5.0 << 5.0 << true;
        QTest::newRow("just above") << 5.0 << 6.0 << false;
        QTest::newRow("a hair above") << 5.0 << 5.001 << false;
        QTest::newRow("zero with a minimum") << 5.0 << 0.0 << true;
        QTest::newRow("no minimum, 1 left") << 0.0 << 1.0 << false;
        QTest::newRow("no minimum, none left") << 0.0 << 0.0 << true;
        QTest::newRow("not loaded, 1 left") << -1.0 << 1.0 << false;
        QTest::newRow("not loaded, below zero") << -1.0 << -2.0 << true;
    }
    void lowRule()
    {
        QFETCH(double, minLevel);
        QFETCH(double, quantity);
        QFETCH(bool, low);
        Product p;
        p.minLevel = minLevel;
        // A negative minLevel in the table stands for a null product, so the -1 written to p above
        // never reaches the rule.
        QCOMPARE(isLowQuantity(quantity, minLevel < 0 ? nullptr : &p), low);
    }

    // The low count is of items, not of rows. Over all locations it is 4: Milo at Accra (4 of 5),
    // Milo at Kumasi (2.5 of 5), Rice at Accra (0) and the apples (-1). It follows the location
    // but neither the search nor the low-only switch.
    void onHandRows_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("location"); // empty: all locations
        QTest::addColumn<bool>("lowOnly");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("lowCount");
        // A grouped row is judged by its total: both Milo items are low, yet 4 + 2.5 = 6.5 is
        // above the minimum of 5, so the row is ok. Names sort without regard to case, "apples"
        // before "Milo", and the two Tee shirt rows keep the order of their items, M before L. A
        // group with one location shows the name without a quantity.
        QTest::newRow("all locations: grouped by product and variant, by name")
            << ""
            << "" << false
            << QStringList{"apples | gone-7 | -1 | low", "Milo | Accra Main 4 · Kumasi 2.50 | 6.50 | ok",
                           "Rice | Accra Main 0 · Tema Warehouse 40 | 40 | ok",
                           "Tee shirt (M) | Accra Main | 3 | ok", "Tee shirt (L) | Accra Main | 6 | ok"}
            << 4;
        // With a location chosen there is no grouping, and the subtitle gains the minimum where
        // the product has one. Two items are low here: Milo at 4 of 5 and Rice at 0.
        QTest::newRow("one location: its items in order, with the minimum")
            << ""
            << "acc" << false
            << QStringList{"Milo | Accra Main • min 5 | 4 | low", "Rice | Accra Main | 0 | low",
                           "Tee shirt (M) | Accra Main | 3 | ok", "Tee shirt (L) | Accra Main | 6 | ok"}
            << 2;
        // The filter works on items before they are grouped. Rice loses its 40 at the warehouse
        // and becomes a row of 0 at Accra alone, while Milo keeps both low items and so still
        // shows a total of 6.50 marked ok.
        QTest::newRow("low only, all locations: only the low branch's item")
            << ""
            << "" << true
            << QStringList{"apples | gone-7 | -1 | low", "Milo | Accra Main 4 · Kumasi 2.50 | 6.50 | ok",
                           "Rice | Accra Main | 0 | low"}
            << 4;
        // The search is trimmed and matched as part of the branch name, ignoring case. Only
        // Kumasi's Milo is left, so the group holds 2.50 and is now low against the minimum of 5.
        QTest::newRow("a branch's name in any case finds its items; the low count ignores the search")
            << "  kUMAs "
            << "" << false << QStringList{"Milo | Kumasi | 2.50 | low"} << 4;
        QTest::newRow("an unknown branch shows and is found by its id")
            << "GONE"
            << "" << false << QStringList{"apples | gone-7 | -1 | low"} << 4;
        // The low count is 0 although Rice is out at Accra, because the count does honour the
        // location.
        QTest::newRow("a product name part")
            << "ric"
            << "wh" << false << QStringList{"Rice | Tema Warehouse | 40 | ok"} << 0;
        QTest::newRow("nothing matches") << "bread"
                                         << "" << false << QStringList{} << 4;
        QTest::newRow("a location with nothing low") << ""
                                                     << "wh" << true << QStringList{} << 0;
    }
    void onHandRows()
    {
        QFETCH(QString, search);
        QFETCH(QString, location);
        QFETCH(bool, lowOnly);
        QFETCH(QStringList, rows);
        QFETCH(int, lowCount);
        const StockBook book = sampleBook();
        // An empty location in the table becomes nullopt, which is how the view is asked for all
        // locations. An empty string would be a set location instead.
        const OnHandView view = onHandView(
            book, {.search = search,
                   .location = location.isEmpty() ? std::nullopt : std::optional<QString>(location),
                   .lowOnly = lowOnly});
        QCOMPARE(rowsOf(book, view), rows);
        // QCOMPARE wants the same type on both sides, so the table's int is widened to the
        // qsizetype of the view.
        QCOMPARE(view.lowCount, qsizetype(lowCount));
    }

    // Groups are made once with the book: a missing and an empty variant
    // label are one group, one label on two products is two.
    void groupsByProductAndVariant()
    {
        // The first item has no variant and the second an empty one, so they must add up to one
        // Tee row of 1 + 2 = 3. The label M sits on both the tee and the cap, which must stay
        // separate rows.
        QList<StockItem> items{
            itemOf(QStringLiteral("acc"), QStringLiteral("tee"), QStringLiteral("Tee"), 1),
            itemOf(QStringLiteral("ksi"), QStringLiteral("tee"), QStringLiteral("Tee"), 2, QString()),
            itemOf(QStringLiteral("acc"), QStringLiteral("tee"), QStringLiteral("Tee"), 3, QStringLiteral("M")),
            itemOf(QStringLiteral("acc"), QStringLiteral("cap"), QStringLiteral("Cap"), 4, QStringLiteral("M")),
            itemOf(QStringLiteral("ksi"), QStringLiteral("cap"), QStringLiteral("Cap"), 5, QStringLiteral("M")),
        };
        // No products are given, so titles have to come from the names on the items themselves,
        // and no item has a minimum.
        const StockBook book(items,
                             {branchOf(QStringLiteral("acc"), QStringLiteral("Accra Main")),
                              branchOf(QStringLiteral("ksi"), QStringLiteral("Kumasi"))},
                             {});
        QCOMPARE(rowsOf(book, onHandView(book, {})),
                 (QStringList{"Cap (M) | Accra Main 4 · Kumasi 5 | 9 | ok", "Tee | Accra Main 1 · Kumasi 2 | 3 | ok",
                              "Tee (M) | Accra Main | 3 | ok"}));
        const StockSummary s = stockSummary(book);
        // With no product loaded everything falls into a single category. It counts two products,
        // not three groups, and 1 + 2 + 3 + 4 + 5 = 15 items.
        QCOMPARE(s.categories.size(), 1);
        QCOMPARE(categorySubtitle(s.categories.first()), QStringLiteral("2 product(s) • 15 items"));
    }

    // The book keeps one copy of a product's id and name for its items, one
    // lower-cased name per product and one id per branch.
    void itemsShareTheTextsTheyRepeat()
    {
        // Comparing constData() compares addresses, not characters, so these checks fail if the
        // book holds equal but separate copies. Each QStringLiteral in the sample has its own
        // storage, so sharing can only come from the book putting one string in place of the
        // others.
        const StockBook book = sampleBook();
        const QList<StockItem> &items = book.items();
        const Product *milo = book.product(QStringLiteral("milo"));
        QCOMPARE(items.at(1).productId.constData(), milo->id.constData());
        QCOMPARE(items.at(1).productName.constData(), milo->name.constData());
        // lowerProductName takes an item's position, not a product's. Items 0 and 1 are both Milo
        // and must get the same string.
        QCOMPARE(book.lowerProductName(0).constData(), book.lowerProductName(1).constData());
        QCOMPARE(items.at(4).branchId.constData(), items.at(0).branchId.constData());
        QCOMPARE(items.at(6).productName, QStringLiteral("apples")); // no product loaded
        QCOMPARE(book.lowerProductName(6), QStringLiteral("apples"));
        QCOMPARE(book.lowerProductName(4), QStringLiteral("tee shirt"));
    }

    // Adds up one branch over all its products and variants: Accra has 4 + 0 + 3 + 6 = 13. An id
    // that no item has gives 0, and a branch that is not known is named by its id.
    void unitsAtALocation()
    {
        const StockBook book = sampleBook();
        QCOMPARE(quantityText(book.unitsAt(QStringLiteral("acc"))), QStringLiteral("13"));
        QCOMPARE(quantityText(book.unitsAt(QStringLiteral("ksi"))), QStringLiteral("2.50"));
        QCOMPARE(quantityText(book.unitsAt(QStringLiteral("none"))), QStringLiteral("0"));
        QCOMPARE(book.branchName(QStringLiteral("none")), QStringLiteral("none"));
    }

    // Totals over the whole book. The cost value is 195 for Milo, 400 for Rice and 180 for the Tee
    // shirts. The product not loaded takes 1 off the quantity and leaves both values alone.
    void summaryByCategory()
    {
        const StockBook book = sampleBook();
        const StockSummary s = stockSummary(book);
        // Missing product: its quantity counts, no value.
        QCOMPARE(s.quantity, 4 + 2.5 + 0 + 40 + 3 + 6 - 1.0);
        QCOMPARE(s.costValue, 6.5 * 30 + 40 * 10 + 9 * 20.0);
        QCOMPARE(s.retailValue, 6.5 * 42.5 + 40 * 12 + 9 * 35.0);
        QCOMPARE(s.lowCount, qsizetype(4)); // every filter ignored
        // The expected order follows falling cost value, 400, 195, 180, and not quantity, by which
        // Clothes with 9 would come before Drinks with 6.50. Uncategorised holds Rice's 0 + 40 and
        // the apples' -1, hence 39.
        QStringList shown;
        for (const CategoryTotal &c : s.categories)
            shown << c.name + u" | " + categorySubtitle(c) + u" | " + QString::number(c.costValue);
        // A blank category and a product not loaded are "Uncategorised"; two
        // items of one product count as one product.
        QCOMPARE(shown, (QStringList{"Uncategorised | 2 product(s) • 39 items | 400",
                                     "Drinks | 1 product(s) • 6.50 items | 195",
                                     "Clothes | 1 product(s) • 9 items | 180"}));
    }

    // The written JSON is compared as text, so the order of the keys and the form of the numbers
    // (-3.0) are checked as well as the values.
    void adjustmentAndMovementBodies()
    {
        // No variant is set, and the body must still carry the key, as null. The reason goes out
        // with its spaces: this body does not trim, unlike the one for a location.
        const AdjustmentDraft waste{.branchId = QStringLiteral("acc"),
                                    .productId = QStringLiteral("milo"),
                                    .quantity = -3,
                                    .type = QStringLiteral("WASTE"),
                                    .reason = QStringLiteral(" broken ")};
        QCOMPARE(json::writeJson(adjustmentBody(waste)),
                 std::string(R"({"branchId":"acc","productId":"milo","variantId":null,"quantity":-3.0,)"
                             R"("type":"WASTE","reason":" broken "})"));
        // The sending branch is left out and becomes null, while the missing reference becomes an
        // empty text. The clientUuid is not part of the draft but is handed in by the caller.
        const MovementDraft move{.toBranchId = QStringLiteral("ksi"),
                                 .productId = QStringLiteral("tee"),
                                 .variantId = QStringLiteral("v2"),
                                 .quantity = 2.5};
        QCOMPARE(json::writeJson(movementBody(move, QStringLiteral("u-1"))),
                 std::string(R"({"fromBranchId":null,"toBranchId":"ksi","productId":"tee","variantId":"v2",)"
                             R"("quantity":2.5,"reference":"","clientUuid":"u-1"})"));
    }

    // Name, code and address are trimmed, the tab after "WH1" included. All four keys are sent
    // each time, so an address left blank goes out as "" and not as null or a missing key.
    void locationBodies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("warehouse");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("body");
        QTest::newRow("trimmed, all four keys")
            << " Tema Depot "
            << " WH1\t" << true << "  Harbour Rd "
            << R"({"name":"Tema Depot","code":"WH1","isWarehouse":true,"address":"Harbour Rd"})";
        QTest::newRow("no address is an empty text")
            << "Osu"
            << "OSU" << false << ""
            << R"({"name":"Osu","code":"OSU","isWarehouse":false,"address":""})";
    }
    void locationBodies()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(bool, warehouse);
        QFETCH(QString, address);
        QFETCH(QString, body);
        QCOMPARE(QString::fromStdString(json::writeJson(locationBody(
                     {.name = name, .code = code, .isWarehouse = warehouse, .address = address}))),
                 body);
    }

    void typedQuantities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("value");
        QTest::newRow("spaces around") << " 12 " << std::optional<double>(12);
        QTest::newRow("signed decimal") << "-3.5" << std::optional<double>(-3.5);
        QTest::newRow("zero") << "0" << std::optional<double>(0);
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("letters") << "12kg" << std::optional<double>();
        QTest::newRow("exponent") << "1e3" << std::optional<double>();
        QTest::newRow("two points") << "1.2.3" << std::optional<double>();
        QTest::newRow("sign alone") << "-" << std::optional<double>();
    }
    void typedQuantities()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, value);
        QCOMPARE(typedQuantity(text), value);
    }

    // Tiers are dropped by name, ignoring case, whatever their id, and the rest keep their order.
    void retailTierIsNotOffered()
    {
        const auto tier = [](const char *id, const char *name) {
            return PricingCategory{QString::fromLatin1(id), QString::fromLatin1(name)};
        };
        // Only the whole name counts: " Retail" with its leading space is another name and stays,
        // so the filter must not trim. The result may be empty when retail is the only tier.
        const QList<PricingCategory> offered = offeredTiers(
            {tier("1", "RETAIL"), tier("2", " Retail"), tier("3", "Wholesale"), tier("4", "retail")});
        QCOMPARE(offered, (QList<PricingCategory>{tier("2", " Retail"), tier("3", "Wholesale")}));
        QVERIFY(offeredTiers({tier("1", "Retail")}).isEmpty());
    }

    void previewAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("recipients");
        QTest::addColumn<qint64>("items");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("templateSet");
        // A fractional number of recipients is cut, not rounded: 12.9 gives 12.
        QTest::newRow("full")
            << R"({"message":"Hi","recipients":12.9,"items":40,"whatsappConfigured":true,"templateSet":true})"
            << "Hi" << qint64(12) << qint64(40) << true << true;
        QTest::newRow("missing values") << R"({})"
                                        << "" << qint64(0) << qint64(0) << false << false;
        // Neither the text "yes" nor the number 1 switches a flag on; only a JSON true does.
        QTest::newRow("anything but true is false") << R"({"whatsappConfigured":"yes","templateSet":1})"
                                                    << "" << qint64(0) << qint64(0) << false << false;
    }
    void previewAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QFETCH(qint64, recipients);
        QFETCH(qint64, items);
        QFETCH(bool, configured);
        QFETCH(bool, templateSet);
        const PricePreview p = pricePreviewOf(json::parse(answer));
        // The expected value is an optional that holds a text, so an answer without a message has
        // to give an empty text and not nullopt.
        QCOMPARE(p.message, std::optional<QString>(message));
        QCOMPARE(p.recipients, recipients);
        QCOMPARE(p.items, items);
        QCOMPARE(p.whatsappConfigured, configured);
        QCOMPARE(p.templateSet, templateSet);
    }

    // The failed part appears only when the number is above zero, so a 0 reads the same as no
    // member at all. A note goes on a line of its own, and a missing "sent" reads as 0.
    void sendResultTexts_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("all sent") << R"({"sent":12})"
                                  << "Sent to 12 customer(s)";
        QTest::newRow("some failed") << R"({"sent":10,"failed":2})"
                                     << "Sent to 10 customer(s) · 2 failed";
        QTest::newRow("none failed, with a note") << R"({"sent":12,"failed":0,"note":"Template used"})"
                                                  << "Sent to 12 customer(s)\nTemplate used";
        QTest::newRow("nothing said") << R"({})"
                                      << "Sent to 0 customer(s)";
    }
    void sendResultTexts()
    {
        QFETCH(QString, answer);
        QFETCH(QString, text);
        QCOMPARE(sendResultText(sendResultOf(json::parse(answer))), text);
    }
};

// These rules need no window, so the guiless main starts just a QCoreApplication. The .moc is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestStockRules)
#include "tst_stock_rules.moc"

// The editor's rules without a screen: line arithmetic with its parse
// fallbacks and clamps, pricing for the customer's tier and quantity (typed
// prices kept), the save checks in their order, the bodies sent, and the
// lines rebuilt for a correction; the pickers' rows made once per
// catalogue snapshot.
#include "editor_fixtures.h"

#include "features/sales/editor/correction_prefill.h"
#include "features/sales/editor/editor_line.h"
#include "features/sales/editor/product_pick_items.h"
#include "features/sales/editor/sales_line_model.h"
#include "features/sales/editor/save_check.h"

#include "core/json_writer.h"

#include <QTest>

// Test columns hold their values in QVariant, so both types need a metatype; the QList<EditorLine>
// column relies on its element's declaration too. The macro has to stand outside any namespace,
// hence the qualified names.
Q_DECLARE_METATYPE(tandivo::sales::EditorLine)
Q_DECLARE_METATYPE(tandivo::SalesDocumentDraft)

using namespace tandivo;
using namespace tandivo::sales;
using namespace tandivo::test;

namespace {

// The result is compared as plain text, so the order of the keys and the form of the numbers (2.0,
// not 2) count as part of the body.
QString bodyOf(const SalesDocumentDraft &d)
{
    return json::toJsonText(d.toJson());
}

// Fills in the numbers only; the text fields and the typed-price mark keep their defaults. A row
// that needs an unreadable field has to set that text itself, as typedPrice and badDiscount do
// below.
EditorLine lineOf(const char *productId, double qty, double price, double disc = 0, double tax = 0)
{
    EditorLine l;
    // A null id leaves the product unset, which is how the tables below build blank lines and
    // priced lines without a product.
    if (productId)
        l.product = salesProduct(productId);
    l.quantity = qty;
    l.unitPrice = price;
    l.discountPct = disc;
    l.taxRate = tax;
    return l;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test: it fills
// the table for the slot of the same name, which then runs once per row.
class TestSalesEditorRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineArithmetic_data();
    void lineArithmetic();
    void startTexts();
    void pricingFollowsTierAndQuantityUntilTyped();
    void removingAMiddleLineKeepsTheOthers();
    void saveChecks_data();
    void saveChecks();
    void bodies_data();
    void bodies();
    void correctionRebuildsKnownLinesWithVariants();
    void pickerRowsOncePerSnapshot();
};

// The first four columns are the texts as typed, the next four the numbers the line should read
// from them, and the last two what is worked out from those numbers.
void TestSalesEditorRules::lineArithmetic_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("disc");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("unitPrice");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("taxRate");
    QTest::addColumn<QString>("amount"); // the Amount column
    QTest::addColumn<double>("lineTax");

    QTest::newRow("plain") << "2"
                           << "12.50"
                           << "0"
                           << "0" << 2.0 << 12.5 << 0.0 << 0.0 << "25.00" << 0.0;
    // 3 x 10 is 30, less 10% gives 27.00, and 15% of that is 4.05. Tax is taken after the
    // discount, and the Amount column leaves it out.
    QTest::newRow("discount and tax") << "3"
                                      << "10"
                                      << "10"
                                      << "15" << 3.0 << 10.0 << 10.0 << 15.0 << "27.00" << 4.05;
    // The grouping comma is accepted in a price, and an empty discount or tax counts as 0.
    QTest::newRow("grouped price") << "1"
                                   << "1,234.50"
                                   << ""
                                   << "" << 1.0 << 1234.5 << 0.0 << 0.0 << "1234.50" << 0.0;
    // Quantity falls back to 1 while price, discount and tax fall back to 0, so a line with a
    // price still shows an amount: 1 x 5 is 5.00.
    QTest::newRow("letters as quantity read 1") << "abc"
                                                << "5"
                                                << "0"
                                                << "0" << 1.0 << 5.0 << 0.0 << 0.0 << "5.00" << 0.0;
    QTest::newRow("empty quantity reads 1") << ""
                                            << "5"
                                            << "0"
                                            << "0" << 1.0 << 5.0 << 0.0 << 0.0 << "5.00" << 0.0;
    // Zero reads as a number, so the fallback to 1 must not replace it. The line keeps it here,
    // and checkSave refuses it at saving.
    QTest::newRow("zero quantity kept") << "0"
                                        << "5"
                                        << "0"
                                        << "0" << 0.0 << 5.0 << 0.0 << 0.0 << "0.00" << 0.0;
    QTest::newRow("negative quantity kept") << "-2"
                                            << "5"
                                            << "0"
                                            << "0" << -2.0 << 5.0 << 0.0 << 0.0 << "-10.00" << 0.0;
    QTest::newRow("letters as price read 0") << "2"
                                             << "x1"
                                             << "0"
                                             << "0" << 2.0 << 0.0 << 0.0 << 0.0 << "0.00" << 0.0;
    // The discount is clamped to 0..100. Without the upper bound 150% off 10.00 would turn the
    // amount into -5.00; held to 100 it is 0.00.
    QTest::newRow("discount 150 held to 100") << "2"
                                              << "5"
                                              << "150"
                                              << "0" << 2.0 << 5.0 << 100.0 << 0.0 << "0.00" << 0.0;
    QTest::newRow("negative discount held to 0") << "2"
                                                 << "5"
                                                 << "-5"
                                                 << "0" << 2.0 << 5.0 << 0.0 << 0.0 << "10.00" << 0.0;
    // Tax has the same upper bound: 100% of 8.00 gives a line tax of 8.00, and the amount stays
    // 8.00 because it excludes tax.
    QTest::newRow("tax 250 held to 100") << "1"
                                         << "8"
                                         << "0"
                                         << "250" << 1.0 << 8.0 << 0.0 << 100.0 << "8.00" << 8.0;
    QTest::newRow("unreadable tax reads 0") << "1"
                                            << "8"
                                            << "0"
                                            << "1.2.3" << 1.0 << 8.0 << 0.0 << 0.0 << "8.00" << 0.0;
}

// Types the four texts into the blank line a new model starts with. No product is chosen, so the
// numbers checked come from the texts alone.
void TestSalesEditorRules::lineArithmetic()
{
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, disc);
    QFETCH(QString, tax);
    SalesLineModel model;
    const auto set = [&](int column, const QString &text) {
        // setData has to take even text such as "abc": an unreadable field is turned down at
        // saving, not while it is being typed.
        QVERIFY(model.setData(model.index(0, column), text));
    };
    set(SalesLineModel::quantityColumn, qty);
    set(SalesLineModel::priceColumn, price);
    set(SalesLineModel::discountColumn, disc);
    set(SalesLineModel::taxColumn, tax);
    const EditorLine &l = model.line(0);
    QTEST(l.quantity, "quantity");
    QTEST(l.unitPrice, "unitPrice");
    QTEST(l.discountPct, "discount");
    QTEST(l.taxRate, "taxRate");
    QTEST(model.index(0, SalesLineModel::amountColumn).data().toString(), "amount");
    QFETCH(double, lineTax);
    // Compared in whole cents, because a product such as 27 x 0.15 need not be exactly 4.05 in
    // binary.
    QCOMPARE(qRound64(l.tax() * 100), qRound64(lineTax * 100));
    // The fields keep what was typed.
    QCOMPARE(model.index(0, SalesLineModel::quantityColumn).data(Qt::EditRole).toString(), qty);
    // A typed 150 still shows as 150 in the field, although the line calculates with 100.
    QCOMPARE(model.index(0, SalesLineModel::discountColumn).data(Qt::EditRole).toString(), disc);
    // Unlike the Amount column, the total includes tax: 27.00 + 4.05 in the row with discount and
    // tax.
    QCOMPARE(model.total(), l.net() + l.tax());
}

// startText writes a number without trailing zeros and does not cut it to cents: 0.125 keeps its
// three decimals. Price texts differ, as they show two decimals such as 10.00.
void TestSalesEditorRules::startTexts()
{
    QCOMPARE(startText(2), QStringLiteral("2"));
    QCOMPARE(startText(2.5), QStringLiteral("2.5"));
    QCOMPARE(startText(0.125), QStringLiteral("0.125"));
    QCOMPARE(startText(-3), QStringLiteral("-3"));
    QCOMPARE(startText(0), QStringLiteral("0"));
}

// One model runs through the whole test, so each step starts from the quantities, tier and typed
// price left by the one before; moving a step changes the prices expected later.
void TestSalesEditorRules::pricingFollowsTierAndQuantityUntilTyped()
{
    SalesLineModel model;
    // A new editor: one blank line, nothing priced, all totals 0.
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.line(0).priceText, QString());
    QCOMPARE(model.total(), 0.0);
    // The only line cannot be removed, so its remove cell is disabled.
    QVERIFY(!model.index(0, SalesLineModel::removeColumn).flags().testFlag(Qt::ItemIsEnabled));

    model.addLine();
    model.choose(0, salesProduct("p-soap"));
    model.choose(1, salesProduct("p-malt"));
    // With quantity 1 and no tier, the soap starts at its plain price; it is the value the
    // quantity level and the tier lower further down.
    QCOMPARE(model.line(0).priceText, QStringLiteral("10.00"));
    QCOMPARE(model.line(1).taxRate, 15.0); // from the product
    QCOMPARE(model.line(1).taxText, QStringLiteral("15"));

    // Quantity: the soap reaches its level of 5 (no tier), the malt its box of 12.
    model.setData(model.index(0, SalesLineModel::quantityColumn), QStringLiteral("5"));
    model.setData(model.index(1, SalesLineModel::quantityColumn), QStringLiteral("12"));
    // Setting the quantity reprices the line at once: the soap goes from 10.00 to 9.00 at 5
    // pieces. The malt goes from 6.00 to 5.00 at 12, and its price text follows the number.
    QCOMPARE(model.line(0).unitPrice, 9.0);
    QCOMPARE(model.line(1).priceText, QStringLiteral("5.00"));

    // A customer on the wholesale tier: every untyped line again.
    model.setTier(QStringLiteral("tier-w"));
    // The soap still has quantity 5, so the tier's 8.00 wins over the 9.00 of the quantity level.
    QCOMPARE(model.line(0).unitPrice, 8.0);

    // A typed price stays across quantity and customer changes...
    model.setData(model.index(1, SalesLineModel::priceColumn), QStringLiteral("5.75"));
    // Going back to 1 would bring an untyped malt line back to 6.00, so the 5.75 found below shows
    // that the typed price held.
    model.setData(model.index(1, SalesLineModel::quantityColumn), QStringLiteral("1"));
    model.setTier(std::nullopt);
    QCOMPARE(model.line(1).unitPrice, 5.75);
    QCOMPARE(model.line(1).priceText, QStringLiteral("5.75"));
    QCOMPARE(model.line(0).unitPrice, 9.0); // walk-in: back to the quantity level
    // ...until another product is chosen; clearing the product keeps price and tax.
    model.choose(1, std::nullopt);
    QCOMPARE(model.line(1).unitPrice, 5.75);
    QCOMPARE(model.line(1).taxRate, 15.0);
    // Choosing a product ends the hold of the typed price: 5.75 gives way to the oil's 95.50, and
    // the malt's 15% tax to the oil's 0.
    model.choose(1, salesProduct("p-oil"));
    QCOMPARE(model.line(1).priceText, QStringLiteral("95.50"));
    QCOMPARE(model.line(1).taxRate, 0.0);

    // Totals over every line; tax only from taxed lines.
    model.choose(1, salesProduct("p-malt"));
    // The soap has 5 at 9.00. The malt line still has quantity 1 from the earlier step, so it
    // counts 6.00 and not the box price: 51.00 together.
    QCOMPARE(model.subtotal(), 5 * 9.0 + 6.0);
    // Only the malt is taxed: 15% of 6.00 is 0.90. Rounding to cents keeps binary remainders out
    // of the comparison.
    QCOMPARE(qRound64(model.taxTotal() * 100), qRound64(0.9 * 100));
}

void TestSalesEditorRules::removingAMiddleLineKeepsTheOthers()
{
    SalesLineModel model;
    model.addLine();
    model.addLine();
    // Each row gets its own product, quantity (2, 3, 4) and discount (0, 5, 10), so a value left
    // behind in the wrong row after the removal would show.
    const char *ids[] = {"p-soap", "p-oil", "p-salt"};
    for (int row = 0; row < 3; ++row) {
        model.choose(row, salesProduct(ids[row]));
        model.setData(model.index(row, SalesLineModel::quantityColumn), QString::number(row + 2));
        model.setData(model.index(row, SalesLineModel::discountColumn), QString::number(row * 5));
    }
    // The salt moves up from row 2 to row 1 and must bring its own 4 and 10 along, not take over
    // the oil's 3 and 5.
    model.removeLine(1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0, SalesLineModel::productColumn).data().toString(), QStringLiteral("Bar soap"));
    QCOMPARE(model.index(1, SalesLineModel::productColumn).data().toString(), QStringLiteral("Iodised salt"));
    QCOMPARE(model.index(1, SalesLineModel::quantityColumn).data().toString(), QStringLiteral("4"));
    QCOMPARE(model.index(1, SalesLineModel::discountColumn).data().toString(), QStringLiteral("10"));
    model.removeLine(0);
    model.removeLine(0); // the last line stays
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.line(0).product->id, QStringLiteral("p-salt"));
}

// Many rows break more than one rule on purpose: the refusal expected is the one that must come
// first, so the order of the checks in checkSave is tested as well as their wording.
void TestSalesEditorRules::saveChecks_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<EditorLine>>("lines");
    QTest::addColumn<bool>("customer");
    QTest::addColumn<double>("typedPaid");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::addColumn<double>("paid");     // the amount sent
    // The paid and sentLines columns are compared only when the refusal is empty; in refused rows
    // their values have no effect.
    QTest::addColumn<int>("sentLines");

    const EditorLine soap = lineOf("p-soap", 10, 10); // 100.00
    // A line with neither product nor price is skipped at saving, while one with a price but no
    // product, like pricedBlank, blocks it.
    const EditorLine blank = lineOf(nullptr, 1, 0);
    const EditorLine pricedBlank = lineOf(nullptr, 1, 4);
    const QString noLines = QStringLiteral("Add at least one product line.");
    const QString unpriced = QStringLiteral("Choose a product for every priced line, or remove it.");
    const QString qty = QStringLiteral("Every line needs a quantity above zero.");
    const QString negative =
        QStringLiteral("The total cannot be below zero. Refunds are recorded on the refund screen.");
    const QString deposit = QStringLiteral("Deposit must be greater than zero and not exceed the total.");
    const QString debt = QStringLiteral("Select a customer — the unpaid balance becomes their debt.");

    // A field that does not read as a number counts 0 on screen: it blocks
    // the save, naming the line, as does an amount the records cannot keep.
    const auto typedPrice = [](const char *typed, double reads) {
        // Sets the typed text and the number it reads as side by side, since the line stores both
        // and the check needs the text to tell an unreadable price from a real 0.
        EditorLine l = lineOf("p-soap", 1, reads);
        l.priceText = QString::fromUtf8(typed);
        return l;
    };
    const auto unreadable = [](const char *what, const char *typed) {
        return QStringLiteral("Line 2: the %1 \"%2\" cannot be read as a number.")
            .arg(QString::fromUtf8(what), QString::fromUtf8(typed));
    };
    const QString tooLarge = QStringLiteral("Line 2: the amount is above 1e15, the largest that can be kept.");
    QTest::newRow("price in letters") << "INVOICE" << QList{soap, typedPrice("abc", 0)} << true << 0.0
                                      << unreadable("price", "abc") << 0.0 << 0;
    // A comma is taken as grouping in "1,250.50" but refused in "12,5", so a decimal comma cannot
    // slip through as 125.
    QTest::newRow("price with a decimal comma") << "INVOICE" << QList{soap, typedPrice("12,5", 0)} << true
                                                << 0.0 << unreadable("price", "12,5") << 0.0 << 0;
    QTest::newRow("price with an exponent") << "INVOICE" << QList{soap, typedPrice("1e20", 0)} << true << 0.0
                                            << unreadable("price", "1e20") << 0.0 << 0;
    // Written out in digits the number does read, unlike "1e20" above, so it is the size limit
    // that stops it.
    QTest::newRow("price above 1e15")
        << "INVOICE" << QList{soap, typedPrice("100000000000000000000", 1e20)} << true << 0.0 << tooLarge
        << 0.0 << 0;
    // The numbers are valid and only the discount's text is not. The type is a quotation without a
    // customer, so the check is not limited to documents that take money.
    EditorLine badDiscount = lineOf("p-soap", 1, 5);
    badDiscount.discountText = QStringLiteral("ten");
    QTest::newRow("discount in letters") << "QUOTATION" << QList{soap, badDiscount} << false << 0.0
                                         << unreadable("discount", "ten") << 0.0 << 0;
    QTest::newRow("a price typed with grouping reads")
        << "INVOICE" << QList{typedPrice("1,250.50", 1250.5)} << true << 1250.5 << QString() << 1250.5 << 1;

    QTest::newRow("only blank lines")
        << "INVOICE" << QList{blank, blank} << true << 0.0 << noLines << 0.0 << 0;
    // The lone priced line has no product and the deposit is 0, yet the missing product lines are
    // reported first.
    QTest::newRow("no lines beats a bad deposit")
        << "LAYBY" << QList{pricedBlank} << true << 0.0 << noLines << 0.0 << 0;
    QTest::newRow("blank line beside a product is left out")
        << "INVOICE" << QList{blank, soap} << false << 100.0 << QString() << 100.0 << 1;
    QTest::newRow("priced line without product")
        << "INVOICE" << QList{soap, pricedBlank} << true << 0.0 << unpriced << 0.0 << 1;
    // The deposit of 104 matches soap plus the priced blank line (100 + 4) but is above the soap's
    // 100 alone. The line has to be settled before a deposit can be judged.
    QTest::newRow("priced blank line beats the deposit check")
        << "LAYBY" << QList{soap, pricedBlank} << true << 104.0 << unpriced << 0.0 << 1;
    QTest::newRow("zero quantity") << "QUOTATION" << QList{soap, lineOf("p-oil", 0, 95.5)} << false << 0.0
                                   << qty << 0.0 << 2;
    // The sum is still positive (-95.50 + 100.00), so the refusal comes from the line's own
    // quantity and not from the total.
    QTest::newRow("negative quantity")
        << "INVOICE" << QList{lineOf("p-oil", -1, 95.5), soap} << true << 0.0 << qty << 0.0 << 2;
    // The quantity is a valid 1 and the price is negative, which gets past the line checks and is
    // caught by the total of -150.00.
    QTest::newRow("negative total") << "INVOICE" << QList{lineOf("p-oil", 1, -150)} << true << 0.0 << negative
                                    << 0.0 << 1;
    QTest::newRow("layby deposit 0") << "LAYBY" << QList{soap} << true << 0.0 << deposit << 0.0 << 1;
    QTest::newRow("layby deposit above total")
        << "LAYBY" << QList{soap} << true << 100.01 << deposit << 0.0 << 1;
    // The upper limit is inclusive: 100.00 on a total of 100.00 passes, while 100.01 above does
    // not.
    QTest::newRow("layby deposit equal to total")
        << "LAYBY" << QList{soap} << false << 100.0 << QString() << 100.0 << 1;
    // An invoice treats too much money differently from a layby: 150 is cut to the total of 100
    // and accepted, not refused.
    QTest::newRow("invoice overpaid sends the total")
        << "INVOICE" << QList{soap} << false << 150.0 << QString() << 100.0 << 1;
    // 40 of 100 leaves 60 unpaid, and without a customer there is nobody to owe it. The next row
    // differs only in having one.
    QTest::newRow("invoice part paid without customer")
        << "INVOICE" << QList{soap} << false << 40.0 << debt << 0.0 << 1;
    QTest::newRow("invoice part paid for a customer")
        << "INVOICE" << QList{soap} << true << 40.0 << QString() << 40.0 << 1;
    // The payment becomes 0, so the full 100 is owed; the row passes because a customer is set.
    QTest::newRow("invoice negative paid held to 0")
        << "INVOICE" << QList{soap} << true << -5.0 << QString() << 0.0 << 1;
    // The total as shown, in cents: line sums that binary leaves a hair off it
    // (0.70 + 0.10) and a total with a fraction of a cent.
    const QList<EditorLine> eighty{lineOf("p-salt", 1, 0.7), lineOf("p-oil", 1, 0.1)};
    QTest::newRow("layby deposit equal to a binary sum's shown total")
        << "LAYBY" << eighty << true << 0.8 << QString() << 0.8 << 2;
    QTest::newRow("layby deposit above that total")
        << "LAYBY" << eighty << true << 0.81 << deposit << 0.0 << 2;
    // 0.004 is above zero as typed but rounds to 0.00, so the deposit has to be rounded before it
    // is tested.
    QTest::newRow("layby deposit below a cent reads 0")
        << "LAYBY" << QList{soap} << true << 0.004 << deposit << 0.0 << 1;
    // 0.5 x 0.05 is 0.025, which rounds to 0.03; the amount sent is that rounded total and not the
    // raw product.
    QTest::newRow("invoice overpaid sends the total in cents")
        << "INVOICE" << QList{lineOf("p-salt", 0.5, 0.05)} << false << 150.0 << QString() << 0.03 << 1;
    QTest::newRow("invoice paid in cents")
        << "INVOICE" << QList{soap} << true << 40.004 << QString() << 40.0 << 1;
    // The typed 70 is dropped and 0 is sent, so no unpaid balance arises and no customer is asked
    // for.
    QTest::newRow("quotation pays nothing")
        << "QUOTATION" << QList{soap} << false << 70.0 << QString() << 0.0 << 1;
}

void TestSalesEditorRules::saveChecks()
{
    QFETCH(QString, type);
    QFETCH(QList<EditorLine>, lines);
    QFETCH(bool, customer);
    QFETCH(double, typedPaid);
    QFETCH(QString, refusal);
    const SaveCheck check = checkSave(
        {.type = type,
         .lines = lines,
         .customer = customer ? std::optional(salesCustomer(QStringLiteral("c1"), QStringLiteral("Ama")))
                              : std::nullopt,
         .amountPaid = typedPaid,
         .method = QStringLiteral("card"),
         .branchId = QStringLiteral("b1")});
    // An accepted check has no refusal; value_or turns that into the empty text the table uses for
    // it.
    QCOMPARE(check.refusal.value_or(QString()), refusal);
    if (refusal.isEmpty()) {
        QTEST(check.draft.amountPaid, "paid");
        QTEST(int(check.draft.lines.size()), "sentLines");
    }
}

void TestSalesEditorRules::bodies_data()
{
    QTest::addColumn<SalesDocumentDraft>("draft");
    QTest::addColumn<QString>("body");

    // 2 x 10 less 5% makes 19.00, the amount the overpaid walk-in invoice below has to send.
    EditorLine soap = lineOf("p-soap", 2, 10, 5);
    // 12 x 5 is 60.00, with 15% tax 69.00, so the layby's deposit of 20 lies within the total.
    EditorLine malt = lineOf("p-malt", 12, 5, 0, 15);
    // Drafts come out of checkSave instead of being filled in by hand, so the expected bodies also
    // cover what the check changes: blank lines left out and payments cut down.
    const auto checked = [](QString type, QList<EditorLine> lines, std::optional<Customer> c, double paid,
                            QString method) {
        SaveCheck check = checkSave({.type = type,
                                     .lines = lines,
                                     .customer = c,
                                     .amountPaid = paid,
                                     .method = method,
                                     .branchId = {}});
        // A refusal here means the table itself is wrong, so the run stops with the reason instead
        // of comparing a draft that was never accepted.
        if (check.refusal)
            qFatal("refused: %s", qPrintable(*check.refusal));
        return check.draft;
    };
    // 500 paid is sent as 19.0 and the blank line is gone. A missing branch or customer is written
    // as null, whereas a missing variantId or reason leaves its key out.
    QTest::newRow("walk-in invoice paid in full")
        << checked(QStringLiteral("INVOICE"), {soap, lineOf(nullptr, 1, 0)}, std::nullopt, 500,
                   QStringLiteral("mobile_money"))
        << R"({"type":"INVOICE","branchId":null,"customerId":null,"lines":[{"productId":"p-soap","description":"Bar soap","quantity":2.0,"unitPrice":10.0,"discountPct":5.0,"taxRate":0.0}],"amountPaid":19.0,"method":"mobile_money"})";
    QTest::newRow("layby with deposit")
        << checked(QStringLiteral("LAYBY"), {malt},
                   salesCustomer(QStringLiteral("cust-1"), QStringLiteral("Kofi")), 20,
                   QStringLiteral("cash"))
        << R"({"type":"LAYBY","branchId":null,"customerId":"cust-1","lines":[{"productId":"p-malt","description":"Malt drink","quantity":12.0,"unitPrice":5.0,"discountPct":0.0,"taxRate":15.0}],"amountPaid":20.0,"method":"cash"})";
    // The quotation is given 99 by card, yet its body has amountPaid 0.0 and no method key.
    QTest::newRow("quotation")
        << checked(QStringLiteral("QUOTATION"), {soap},
                   salesCustomer(QStringLiteral("cust-1"), QStringLiteral("Kofi")), 99,
                   QStringLiteral("card"))
        << R"({"type":"QUOTATION","branchId":null,"customerId":"cust-1","lines":[{"productId":"p-soap","description":"Bar soap","quantity":2.0,"unitPrice":10.0,"discountPct":5.0,"taxRate":0.0}],"amountPaid":0.0})";
    SalesDocumentDraft correction =
        checked(QStringLiteral("INVOICE"), prefillFrom(recordedInvoice(), salesProducts()).lines,
                salesCustomer(QStringLiteral("cust-9"), QStringLiteral("Esi")), 25, QStringLiteral("cash"));
    // Branch and reason are set on the finished draft, because the helper passes no branch and
    // takes no reason.
    correction.branchId = QStringLiteral("b1");
    correction.reason = QStringLiteral("price entered with an extra zero");
    // Only the rice line has a variantId. Prices, discount and tax are those recorded on the
    // invoice, as prefillFrom carried them over.
    QTest::newRow("correction")
        << correction
        << R"({"type":"INVOICE","branchId":"b1","customerId":"cust-9","lines":[{"productId":"p-soap","description":"Bar soap","quantity":3.0,"unitPrice":9.5,"discountPct":10.0,"taxRate":0.0},{"productId":"p-rice","description":"Rice 25kg","quantity":1.0,"unitPrice":320.0,"discountPct":0.0,"taxRate":2.5,"variantId":"v-jasmine"}],"amountPaid":25.0,"method":"cash","reason":"price entered with an extra zero"})";
}

void TestSalesEditorRules::bodies()
{
    QFETCH(SalesDocumentDraft, draft);
    QTEST(bodyOf(draft), "body");
}

void TestSalesEditorRules::correctionRebuildsKnownLinesWithVariants()
{
    // A recorded line is rebuilt only if its product is in the list passed in; the others go to
    // dropped, so the caller can still name them.
    const Prefill p = prefillFrom(recordedInvoice(), salesProducts());
    QCOMPARE(p.lines.size(), 2);
    QCOMPARE(p.dropped.size(), 1);
    QCOMPARE(p.dropped.first().description, QStringLiteral("Old biscuits"));
    // The recorded numbers count, not the product's own price and tax.
    const EditorLine &soap = p.lines.at(0);
    QCOMPARE(soap.unitPrice, 9.5);
    QCOMPARE(soap.priceText, QStringLiteral("9.50"));
    QCOMPARE(soap.discountText, QStringLiteral("10"));
    // The recorded price is marked as typed, which is what keeps reprice from replacing it with a
    // current one.
    QVERIFY(soap.priceTyped);
    // A copy, because p is const and the steps below change the line.
    EditorLine rice = p.lines.at(1);
    QCOMPARE(rice.variantId, std::optional<QString>(QStringLiteral("v-jasmine")));
    QCOMPARE(rice.taxText, QStringLiteral("2.5"));
    // Repricing leaves a rebuilt line alone; choosing another product drops its variant.
    reprice(rice, QStringLiteral("tier-w"));
    QCOMPARE(rice.unitPrice, 320.0);
    // Even picking the same product again counts as a new choice: the recorded 320.00 gives way to
    // the product's 300.00 and the variant is cleared.
    choose(rice, salesProduct("p-rice"), std::nullopt);
    QCOMPARE(rice.unitPrice, 300.0);
    QVERIFY(!rice.variantId);
    // Nothing known: nothing rebuilt.
    QVERIFY(prefillFrom(recordedInvoice(), {salesProduct("p-salt")}).lines.isEmpty());
}

// Creates a QCoreApplication without a GUI, so the code tested here must not need a screen. The
// moc file is included because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestSalesEditorRules)
#include "tst_sales_editor_rules.moc"

// An editor opened again over the same catalogue takes the rows made for it
// (a copy of the keeper shares them, as the worker's does); a new catalogue
// gets rows of its own, another scope's catalogue leaves them be, and
// holding rows never keeps the snapshot they were made of.
void TestSalesEditorRules::pickerRowsOncePerSnapshot()
{
    // Joins the fields of each row into one text, so a failed comparison shows the rows
    // themselves.
    const auto rowsText = [](const QList<PickItem> &rows) {
        QStringList out;
        for (const PickItem &r : rows)
            out << r.label + u'|' + r.searchText + u'|' + r.subtitle;
        return out;
    };
    const ProductPickRows rows;
    catalog::ProductList first = catalog::ProductList::of({salesProduct("p-malt"), salesProduct("p-oil")});
    // Held until the end of the test: while these rows live, no new list can get their address, so
    // the pointer comparisons below cannot match by accident.
    const std::shared_ptr<const QList<PickItem>> made = rows.of(first);
    // The label is the product's name; the search text and the subtitle are both its sku.
    QCOMPARE(rowsText(*made),
             QStringList({first.at(0).name + u'|' + first.at(0).sku + u'|' + first.at(0).sku,
                          first.at(1).name + u'|' + first.at(1).sku + u'|' + first.at(1).sku}));
    const catalog::ProductList sameSnapshot = first;
    const ProductPickRows copy = rows;
    // Compares addresses, not contents: rows made anew with the same texts would fail here.
    // Copying the list does not make a new snapshot.
    QCOMPARE(copy.of(sameSnapshot).get(), made.get());

    // Another scope's keeper, over a catalogue of its own.
    const ProductPickRows otherScope;
    const catalog::ProductList small = catalog::ProductList::of({salesProduct("p-salt")});
    QVERIFY(otherScope.of(small).get() != made.get());
    // The other keeper's call must not have pushed out the rows this one holds for its own
    // catalogue.
    QCOMPARE(rows.of(first).get(), made.get());

    catalog::ProductList second = catalog::ProductList::of({salesProduct("p-salt")});
    const std::shared_ptr<const QList<PickItem>> other = rows.of(second);
    // A keeper remembers the rows of one snapshot only, so asking for the second gives up those of
    // the first, though made still holds them here.
    QVERIFY(other.get() != made.get());
    QCOMPARE(other->size(), 1);
    // The first snapshot comes back after the second: its rows are made again.
    QVERIFY(rows.of(first).get() != made.get());

    // A weak handle watches the second snapshot without keeping it alive. The rows made from it
    // are still held by other, so if they held on to the snapshot, it would not expire once second
    // is replaced.
    const std::weak_ptr<const void> gone = second.handle();
    second = catalog::ProductList();
    QVERIFY(gone.expired());
}

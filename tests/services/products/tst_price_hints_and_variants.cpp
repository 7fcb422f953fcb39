// The hints under the editor's prices (markup, profit, discount, warnings)
// and the variants made from sizes and colours (order, sort, automatic SKUs,
// a second generation adding nothing, values listed once whatever the case).
#include "services/products/price_hints.h"
#include "services/products/product_variants.h"

#include <QTest>

using namespace tandivo;

// Lets the type serve as a test column and in QFETCH. It has to stand outside any namespace and
// ahead of the first use.
Q_DECLARE_METATYPE(std::optional<tandivo::PriceHint>)

namespace {

// Returns the optional itself because a row value must have exactly the column's type. The texts
// contain a non-ASCII dot, hence fromUtf8.
std::optional<PriceHint> hint(const char *text, bool warning)
{
    return PriceHint{QString::fromUtf8(text), warning};
}

// Joining label and SKU lets a single list comparison check the order, the labels and the SKUs
// together.
QStringList labelsAndSkus(const QList<VariantRow> &rows)
{
    QStringList out;
    for (const VariantRow &r : rows)
        out << r.label() + QLatin1Char('=') + r.sku;
    return out;
}

} // namespace

// The class holds no state, so its slots do not depend on each other or on the order they run in.
class TestPriceHintsAndVariants : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The percentage is profit over cost, not over price: from 8 to 10 is 2 / 8 = 25%.
    void markupHints_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("divisor");
        QTest::addColumn<std::optional<PriceHint>>("expected");
        QTest::newRow("retail above cost") << "8" << "10" << 1.0 << hint("Markup: 25%  ·  profit 2.00/unit", false);
        QTest::newRow("retail below cost") << "8" << "6" << 1.0 << hint("Markup: -25%  ·  profit -2.00/unit", true);
        // The warning starts below cost; a profit of exactly 0 does not set it.
        QTest::newRow("at cost is no loss") << "8" << "8" << 1.0 << hint("Markup: 0%  ·  profit 0.00/unit", false);
        // The divisor turns a box price into a unit price first: 500 / 50 = 10, the same hint as
        // in the first row.
        QTest::newRow("box of 50 at 500") << "8" << "500" << 50.0 << hint("Markup: 25%  ·  profit 2.00/unit", false);
        // A divisor of 0 leaves the price undivided instead of producing infinity.
        QTest::newRow("box quantity 0 divides by nothing")
            << "8" << "10" << 0.0 << hint("Markup: 25%  ·  profit 2.00/unit", false);
        QTest::newRow("no cost") << "" << "10" << 1.0 << std::optional<PriceHint>();
        QTest::newRow("zero cost") << "0" << "10" << 1.0 << std::optional<PriceHint>();
        // A decimal comma makes the cost unreadable, and that gives no hint at all rather than one
        // based on 8.
        QTest::newRow("unreadable cost") << "8,5" << "10" << 1.0 << std::optional<PriceHint>();
        QTest::newRow("zero price") << "8" << "0" << 1.0 << std::optional<PriceHint>();
        QTest::newRow("letters for a price") << "8" << "ten" << 1.0 << std::optional<PriceHint>();
    }

    void markupHints()
    {
        QFETCH(QString, cost);
        QFETCH(QString, price);
        QFETCH(double, divisor);
        QFETCH(std::optional<PriceHint>, expected);
        // The cost goes through costValue first, so these rows also cover how its text is read.
        QCOMPARE(markupHint(costValue(cost), price, divisor), expected);
    }

    void tierHints_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("retail");
        QTest::addColumn<std::optional<PriceHint>>("expected");
        // 12.5 rounds away from zero to 13.
        QTest::newRow("markup and discount")
            << "8" << "9" << "10" << hint("Markup: 13%  ·  profit 1.00/unit  ·  10% off retail", false);
        // The two parts are independent: without a cost the markup drops out and (10 - 9) / 10 =
        // 10% remains.
        QTest::newRow("discount alone without a cost") << "" << "9" << "10" << hint("10% off retail", false);
        // -1 / 8 is -12.5%, which rounds away from zero to -13, and the loss sets the warning.
        QTest::newRow("below cost warns") << "8" << "7" << "10" << hint("Markup: -13%  ·  profit -1.00/unit  ·  30% off retail", true);
        // A tier price equal to retail leaves the discount out instead of showing 0% off.
        QTest::newRow("not below retail: no discount") << "8" << "10" << "10" << hint("Markup: 25%  ·  profit 2.00/unit", false);
        // With neither a cost nor a readable retail price both parts are missing, so there is no
        // hint rather than an empty one.
        QTest::newRow("retail unreadable") << "" << "9" << "abc" << std::optional<PriceHint>();
        QTest::newRow("blank tier price") << "8" << " " << "10" << std::optional<PriceHint>();
        QTest::newRow("negative tier price") << "8" << "-9" << "10" << std::optional<PriceHint>();
    }

    void tierHints()
    {
        QFETCH(QString, cost);
        QFETCH(QString, price);
        QFETCH(QString, retail);
        QFETCH(std::optional<PriceHint>, expected);
        QCOMPARE(tierHint(costValue(cost), price, retail), expected);
    }

    void listedValues_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("added");
        QTest::newRow("three sizes and a last comma") << QStringList{} << "S, M, L," << QStringList{"S", "M", "L"} << true;
        QTest::newRow("another case is the same value") << QStringList{"S"} << "s" << QStringList{"S"} << false;
        // The spelling typed first is kept, and the result is true because one value was added
        // even though two repeats were dropped.
        QTest::newRow("repeat inside one text") << QStringList{} << "Red, red ,RED" << QStringList{"Red"} << true;
        QTest::newRow("empty pieces dropped") << QStringList{"M"} << " , ,XL" << QStringList{"M", "XL"} << true;
        QTest::newRow("blank") << QStringList{"M"} << "   " << QStringList{"M"} << false;
    }

    void listedValues()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        QFETCH(bool, added);
        // The call changes before in place and reports whether anything was added, so it has to
        // come ahead of the comparison with after.
        QCOMPARE(addListedValues(before, typed), added);
        QCOMPARE(before, after);
    }

    void generation_data()
    {
        QTest::addColumn<QStringList>("sizes");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("rows");
        // Sizes go in as S, M and come out as M, S, since the rows are sorted by label.
        QTest::newRow("sizes alone") << QStringList{"S", "M"} << QStringList{} << "TEE01"
                                     << QStringList{"M=TEE01-M", "S=TEE01-S"};
        QTest::newRow("sizes by colours, sorted by label")
            << QStringList{"S", "M"} << QStringList{"Red", "Blue"} << "TEE01"
            << QStringList{"M / Blue=TEE01-M-BLUE", "M / Red=TEE01-M-RED", "S / Blue=TEE01-S-BLUE",
                           "S / Red=TEE01-S-RED"};
        // The double space stays in the label and disappears only from the SKU.
        QTest::newRow("spaces squeezed, upper case") << QStringList{"xl"} << QStringList{"Navy  Blue"} << "TEE01"
                                                     << QStringList{"xl / Navy  Blue=TEE01-XL-NAVYBLUE"};
        // Without a base code the SKU starts with the fixed text SKU.
        QTest::newRow("no code yet") << QStringList{"M"} << QStringList{} << "" << QStringList{"M=SKU-M"};
        QTest::newRow("colours alone") << QStringList{} << QStringList{"Red"} << "B" << QStringList{"Red=B-RED"};
        // Sorted by code unit: B is 66, a is 97 and b is 98. Sizes that differ only in case make
        // separate rows at this point.
        QTest::newRow("code units, capitals first") << QStringList{"b", "B", "a"} << QStringList{} << "X"
                                                    << QStringList{"B=X-B", "a=X-A", "b=X-B"};
        QTest::newRow("nothing listed") << QStringList{} << QStringList{} << "X" << QStringList{};
    }

    void generation()
    {
        QFETCH(QStringList, sizes);
        QFETCH(QStringList, colours);
        QFETCH(QString, base);
        QFETCH(QStringList, rows);
        QList<VariantRow> made;
        // The result counts the rows added, not the rows in the list; the cast gives both sides
        // the same type, as QCOMPARE requires.
        QCOMPARE(generateVariants(made, sizes, colours, base), qsizetype(rows.size()));
        QCOMPARE(labelsAndSkus(made), rows);
        // A second press adds nothing and leaves the order.
        QCOMPARE(generateVariants(made, sizes, colours, base), qsizetype(0));
        QCOMPARE(labelsAndSkus(made), rows);
    }

    void generationKeepsEditedRowsAndAddsTheMissing()
    {
        // Stands for a stored row that the user has edited: its own SKU, a price difference and an
        // id, with no colour set.
        QList<VariantRow> rows{{QStringLiteral("M"), std::nullopt, QStringLiteral("OWN-M"), QStringLiteral("-2"),
                                QStringLiteral("v7")}};
        // A stored row without a colour and a generated one with an empty colour are the same pair.
        QCOMPARE(generateVariants(rows, {QStringLiteral("S"), QStringLiteral("M")}, {}, QStringLiteral("T")),
                 qsizetype(1));
        // Only S is new. M keeps OWN-M instead of the automatic T-M, and sorting leaves it first,
        // which the rows[0] checks below rely on.
        QCOMPARE(labelsAndSkus(rows), (QStringList{"M=OWN-M", "S=T-S"}));
        // The id and the price difference must survive, or generating again would lose the link to
        // the stored row and the user's edit.
        QCOMPARE(rows[0].id, std::optional<QString>(QStringLiteral("v7")));
        QCOMPARE(rows[0].priceDelta, QStringLiteral("-2"));
        // The position of a row without size or colour numbers its SKU.
        QCOMPARE(autoVariantSku(QStringLiteral("T"), VariantRow{}, 4), QStringLiteral("T-V5"));
    }

    void finalPrices_data()
    {
        QTest::addColumn<QString>("retail");
        QTest::addColumn<QString>("delta");
        QTest::addColumn<QString>("final");
        QTest::newRow("discount") << "10" << "-2" << "8.00";
        // A retail price that cannot be read counts as 0, so only the difference of 3 is left.
        QTest::newRow("retail not a number") << "ten" << "3" << "3.00";
        QTest::newRow("blank difference") << "10" << "" << "10.00";
        // An unreadable difference counts as 0 as well, and the spaces around the retail price are
        // ignored.
        QTest::newRow("unreadable difference") << " 12.5 " << "+x" << "12.50";
    }

    void finalPrices()
    {
        QFETCH(QString, retail);
        QFETCH(QString, delta);
        // final is a keyword only in certain places in C++, so it is a valid variable name here,
        // and QFETCH needs it to match the column.
        QFETCH(QString, final);
        // Compared as text, which also fixes the two decimals: 8.00, not 8.
        QCOMPARE(variantFinalPrice(retail, delta), final);
    }
};

// Supplies main and default-constructs the class. The moc include has to follow the class, because
// Q_OBJECT is used in a source file.
QTEST_MAIN(TestPriceHintsAndVariants)
#include "tst_price_hints_and_variants.moc"

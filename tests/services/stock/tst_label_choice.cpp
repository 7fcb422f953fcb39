// The labels dialog's choice: sizes and their custom bounds, the turned
// page, which rows count (a SKU is no barcode), the label count, the list's
// filter and search, barcodes handed out by the service, and what is said
// of labels left out of a run.
#include "core/json.h"
#include "services/stock/label_choice.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::stock;

namespace {

// Builds label rows by hand and follows them through the dialog's choice: which rows are printed,
// how many labels that makes, what the filter and search show, and what changes once barcodes are
// handed out. The size tests check the page text and validity apart from any rows, and the last
// test checks the message about labels that could not be drawn. Rows are referred to by their
// position in the list throughout, so the order in which a test adds them is part of what it
// expects.
LabelRow row(const QString &id, std::optional<QString> barcode, bool selected = false, int copies = 1)
{
    LabelRow r;
    r.productId = id;
    r.name = QStringLiteral("Name ") + id;
    r.sku = QStringLiteral("SKU-") + id;
    // The search compares lower-case text, so this has to be lowered too. The line break keeps a
    // typed word from matching across the end of the name and the start of the SKU.
    r.searchText = (r.name + u'\n' + r.sku).toLower();
    r.barcode = std::move(barcode);
    r.selected = selected;
    r.copies = copies;
    return r;
}

} // namespace

class TestLabelChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<bool>("rotate");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("valid");
        // Custom is the last entry, so its index follows from the size of the list: 8 entries give
        // 7.
        const int custom = int(labelSizes().size()) - 1;
        QTest::newRow("default") << 0 << "" << "" << false << "40 \u00D7 30" << true;
        QTest::newRow("turned") << 0 << "" << "" << true << "30 \u00D7 40" << true;
        QTest::newRow("38 by 25") << 5 << "" << "" << false << "38 \u00D7 25" << true;
        QTest::newRow("custom at both bounds") << custom << "10" << "200" << false << "10 \u00D7 200" << true;
        // The text is rounded but the bounds are checked on the typed value: 9.9 is shown as 10
        // and still refused for being under 10.
        QTest::newRow("custom below") << custom << "9.9" << "30" << false << "10 \u00D7 30" << false;
        QTest::newRow("custom above") << custom << "40" << "200.5" << false << "40 \u00D7 201" << false;
        // A width or height that cannot be read falls back to 40 or 30 and counts as valid, unlike
        // a number out of bounds.
        QTest::newRow("custom unreadable: defaults") << custom << "" << "abc" << false << "40 \u00D7 30" << true;
        // Turning swaps the two sides and halves round up: 42.5 by 25 becomes 25 by 43.
        QTest::newRow("custom turned") << custom << "42.5" << "25" << true << "25 \u00D7 43" << true;
    }
    void sizes()
    {
        QFETCH(int, size);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(bool, rotate);
        QFETCH(QString, page);
        QFETCH(bool, valid);
        LabelSettings s;
        s.sizeIndex = size;
        s.customWidth = width;
        s.customHeight = height;
        s.rotate = rotate;
        QCOMPARE(s.pageText(), page);
        QCOMPARE(s.sizeValid(), valid);
        QCOMPARE(labelSizes().at(size).label.isEmpty(), false);
    }

    void theEightSizes()
    {
        QStringList names;
        for (const LabelSize &s : labelSizes())
            names << s.label;
        // The order matters as well as the names, since sizeIndex is a position in this list; the
        // table above relies on 5 being 38 by 25.
        QCOMPARE(names, QStringList({"40 \u00D7 30 mm", "50 \u00D7 30 mm", "50 \u00D7 25 mm", "60 \u00D7 40 mm",
                                     "30 \u00D7 20 mm", "38 \u00D7 25 mm", "35 \u00D7 25 mm", "Custom\u2026"}));
    }

    void rowsThatCount()
    {
        const Product skuOnly = Product::fromJson(
            json::asObject(json::parse(std::string_view(R"({"id":"p1","sku":"MIL","name":"Milo","basePrice":4})"))));
        // The product has a SKU but no barcode, and the SKU must not be put in its place.
        QVERIFY(!labelRowOf(skuOnly).barcode);

        LabelChoice c;
        // Covers the combinations of tick and barcode: a and d have both, b is ticked without a
        // barcode, c has a barcode but no tick, and e has neither.
        c.rows = {row("a", QStringLiteral("111"), true, 3), row("b", std::nullopt, true, 5),
                  row("c", QStringLiteral("333"), false, 2), row("d", QStringLiteral("444"), true, 1),
                  row("e", std::nullopt)};
        QCOMPARE(c.missingCount(), 2);
        QCOMPARE(c.chosen(), QList<int>({0, 3}));
        // Copies are added up over the chosen rows only: 3 for a and 1 for d make 4. The 5 copies
        // of b do not count, as it has no barcode.
        QCOMPARE(c.labelCount(), 4);
        QCOMPARE(c.missingIds(), QStringList({"b", "e"}));
        QCOMPARE(c.visible(true, QString()), QList<int>({1, 4}));
        // The typed text is trimmed and its case ignored, so " sku-C " finds "SKU-c".
        QCOMPARE(c.visible(false, QStringLiteral(" sku-C ")), QList<int>({2}));
        QCOMPARE(c.visible(false, QStringLiteral("name")), QList<int>({0, 1, 2, 3, 4}));

        // New barcodes tick their rows; an unknown id is skipped.
        const QList<std::pair<QString, QString>> given =
            c.applyGenerated({{QStringLiteral("e"), QStringLiteral("200000000001")}, {QStringLiteral("zz"), QStringLiteral("9")}});
        // What comes back are the pairs that found a row, so the unknown "zz" is missing from it.
        QCOMPARE(given, (QList<std::pair<QString, QString>>{{QStringLiteral("e"), QStringLiteral("200000000001")}}));
        QCOMPARE(c.rows.at(4).barcode, std::optional<QString>(QStringLiteral("200000000001")));
        // Row e was not ticked before; receiving a barcode ticked it, which adds index 4.
        QCOMPARE(c.chosen(), QList<int>({0, 3, 4}));
        QCOMPARE(c.visible(true, QString()), QList<int>({1})); // left the filter, still printed
        const documents::LabelPage page = c.page(QStringLiteral("GHS"));
        // The page has one entry per chosen row in list order, a, d and e, and the copies are a
        // number inside the entry. That is why a's 3 copies do not lengthen the list and e is
        // found at index 2.
        QCOMPARE(page.labels.size(), 3);
        QCOMPARE(page.labels.at(0).copies, 3);
        QCOMPARE(page.labels.at(2).code, QStringLiteral("200000000001"));
    }

    void labelsLeftOut_data()
    {
        QTest::addColumn<int>("labels");
        QTest::addColumn<QList<qsizetype>>("leftOut");
        QTest::addColumn<QString>("text");
        QTest::newRow("one of three") << 3 << QList<qsizetype>{1} << "Printed without 1 product(s) whose barcode cannot "
                                                                     "be drawn: Name 1 (C1).";
        // When the positions left out cover all labels of the page, the wording changes from a
        // partial print to nothing printed.
        QTest::newRow("all") << 2 << QList<qsizetype>{0, 1}
                             << "Nothing printed: the barcode of 2 product(s) cannot be drawn: Name 0 (C0), Name 1 (C1).";
        // At most five names are written out and the rest counted: 7 left out less 5 named gives
        // "2 more". Position 4 was printed, so Name 5 follows Name 3.
        QTest::newRow("more than five") << 9 << QList<qsizetype>{0, 1, 2, 3, 5, 6, 8}
                                        << "Printed without 7 product(s) whose barcode cannot be drawn: Name 0 (C0), "
                                           "Name 1 (C1), Name 2 (C2), Name 3 (C3), Name 5 (C5) and 2 more.";
    }
    void labelsLeftOut()
    {
        QFETCH(int, labels);
        QFETCH(QList<qsizetype>, leftOut);
        QFETCH(QString, text);
        documents::LabelPage page;
        // Names and codes carry their zero-based position, so the expected text shows directly
        // which positions were looked up.
        for (int i = 0; i < labels; ++i)
            page.labels.append({QStringLiteral("Name %1").arg(i), QStringLiteral("C%1").arg(i), 1, 1});
        QCOMPARE(leftOutText(page, leftOut), text);
    }
};

QTEST_MAIN(TestLabelChoice)
#include "tst_label_choice.moc"

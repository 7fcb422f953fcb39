// The count sheet's rules: counts as typed and written, the counts body (a
// line without a variant sends no "variantId"), line labels, the stocktake
// list's subtitle, the completion text, what counts as counted, and each
// line's row found by its key, in a sheet made line by line too.
#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "services/stock/count_sheet.h"
#include "services/stock/stocktake.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::stock;

namespace {

// Takes UTF-8 text and returns the product by value, so the caller's buffer may go as soon as the
// call ends.
Product productOf(const char *text)
{
    return Product::fromJson(json::asObject(json::parse(std::string_view(text))));
}

// The lines of a stocktake answer, each read as the count sheet's read makes them.
QList<StocktakeLine> linesOf(const QString &answer)
{
    // The parsed value is kept in a named variable because the loop walks an array inside it.
    // Looping over a temporary would leave the array dangling. A missing "lines" makes at() throw,
    // so a mistyped answer fails the test instead of giving no lines.
    QList<StocktakeLine> out;
    const boost::json::value parsed = json::parse(answer);
    for (const boost::json::value &v : json::asObject(parsed).at("lines").as_array())
        out.append(StocktakeLine::fromJson(v.as_object()));
    return out;
}

} // namespace

// Follows the path of a count: text is typed and read, kept under a line key, shown in a sheet's
// rows and sent in the counts body. Slots ending in _data feed the slot of the same name, and each
// test makes its own lines and sheet.
class TestStocktakeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A count may be zero but not below it, and has to be a plain number with a point: "1,5" is
    // refused instead of being read as 1 or 15. "-0" is accepted and must come back without its
    // sign.
    void countsAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read"); // empty: not a count
        QTest::newRow("whole") << "12" << "12";
        QTest::newRow("decimal") << " 12.5 " << "12.5";
        QTest::newRow("eighths") << "0.125" << "0.125";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("minus zero") << "-0" << "0";
        QTest::newRow("below zero") << "-1" << "";
        QTest::newRow("letters") << "12a" << "";
        QTest::newRow("blank") << "   " << "";
        QTest::newRow("comma") << "1,5" << "";
    }
    void countsAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, read);
        const std::optional<double> x = typedCount(typed);
        // A refused text turns into an empty string here, which cannot be mixed up with a real
        // zero, written "0".
        QCOMPARE(x ? countText(*x) : QString(), read);
    }

    // Each entry pairs a line key with its count. The key "p2|v1" is split into product and
    // variant, and "p3|" has an empty variant, so its variantId is left out. The order given, p3,
    // p2, p1, is kept, and a count of 0 is sent like any other.
    void countsBodyKeepsOrderAndOmitsAMissingVariant()
    {
        const boost::json::object body =
            countsBody({{QStringLiteral("p3|"), 4.25}, {QStringLiteral("p2|v1"), 2}, {QStringLiteral("p1|"), 0}});
        QCOMPARE(QString::fromStdString(json::writeJson(body)),
                 QStringLiteral(R"({"counts":[{"productId":"p3","countedQty":4.25},)"
                                R"({"productId":"p2","variantId":"v1","countedQty":2.0},)"
                                R"({"productId":"p1","countedQty":0.0}]})"));
    }

    // Ids may hold the bar that joins them: no two lines share a key, and
    // the counts go out under the ids they were typed for.
    void keysOfIdsThatHoldTheBar_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("variantId");
        QTest::newRow("plain") << "p1" << "v1";
        QTest::newRow("no variant") << "p1" << "";
        QTest::newRow("bar in the product") << "a|b" << "";
        QTest::newRow("bar in both") << "a|b" << "c|";
        QTest::newRow("bar in the variant") << "a" << "b|";
        QTest::newRow("backslashes") << "a\\|\\" << "\\";
        QTest::newRow("only bars") << "||" << "|";
    }
    // Checks three things for each pair of ids: the key splits back into the same ids, the sheet
    // finds the right row among look-alikes, and the counts body sends the ids unchanged.
    void keysOfIdsThatHoldTheBar()
    {
        QFETCH(QString, productId);
        QFETCH(QString, variantId);
        const QString key = lineKey(productId, variantId);
        const std::optional<LineIds> ids = lineIdsOf(key);
        QVERIFY(ids);
        QCOMPARE(ids->productId, productId);
        QCOMPARE(ids->variantId, variantId);

        // The line is read from JSON as an answer would bring it, so a missing variant is an
        // absent member and has to end up under the same key as an empty variantId.
        boost::json::object line{{"productId", productId.toStdString()}, {"expectedQty", 1}};
        if (!variantId.isEmpty())
            line["variantId"] = variantId.toStdString();
        // Its neighbours: the same texts cut at another bar.
        QList<StocktakeLine> lines = {StocktakeLine::fromJson(line)};
        // The pair under test is skipped when it is one of the neighbours, such as "a|b" without a
        // variant. Two lines with the same ids would share a key, and then one of them could not
        // be found at its own position.
        for (const auto &[p, v] : {std::pair{"a", "b|"}, {"a|b", ""}, {"a|b|c", ""}, {"a|b", "c"}})
            if (QLatin1String(p) != productId || QLatin1String(v) != variantId)
                lines.append(StocktakeLine{QLatin1String(p), QLatin1String(v), 1, {}});
        // The lookup finds no product at all, so the rows can be told apart by their ids alone.
        const CountSheet sheet = countSheet(lines, [](const QString &) { return nullptr; });
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(sheet.rowOfKey(lineKey(lines.at(i))), i);

        // The second key has no bar and cannot be split into ids. It is left out of the body, and
        // the valid count beside it still goes out, hence a single entry.
        const boost::json::object sent = countsBody({{key, 3}, {QStringLiteral("no bar"), 1}});
        const boost::json::array &counts = sent.at("counts").as_array();
        QCOMPARE(counts.size(), size_t(1));
        const boost::json::object &count = counts.at(0).as_object();
        QCOMPARE(json::text(count, "productId"), productId);
        QCOMPARE(json::textOr(count, "variantId", QString()), variantId);
    }

    // Labels are the product name with the variant's size and colour after a dash. An empty size
    // leaves no stray space (v2), and a variant with neither (v3) or one the product lacks (v9)
    // leaves the bare name.
    void linesAndTheirLabels()
    {
        const Product tee = productOf(R"({"id":"p2","sku":"TEE","name":"Tee","unit":"pcs","variants":[
            {"id":"v1","productId":"p2","size":"S","colour":"Red","sku":"T-1"},
            {"id":"v2","productId":"p2","size":"","colour":"Blue","sku":"T-2"},{"id":"v3","productId":"p2","sku":"T-3"}]})");
        // The last line's productId is a number, which is read as the text "7". The figures mix
        // numbers and texts on purpose: "2.50" must show as 2.5, and "x" cannot be read.
        const auto lines = linesOf(QStringLiteral(R"({"lines":[
            {"productId":"p2","variantId":"v1","expectedQty":"2.50"},
            {"productId":"p2","variantId":"v2","expectedQty":1,"countedQty":null},
            {"productId":"p2","variantId":"v3","expectedQty":"x","countedQty":"4"},
            {"productId":"p2","variantId":"v9","expectedQty":1},
            {"productId":7,"expectedQty":1}]})"));
        QCOMPARE(lines.size(), 5);
        // The lookup hands out a pointer to tee, or null for any other id. An unknown product is
        // then labelled by its id and its expected figure has no unit, giving "7| 7 1 " with
        // nothing counted at the end.
        const QList<CountRow> rows =
            countRows(lines, [&](const QString &id) { return id == tee.id ? &tee : nullptr; });
        QStringList shown;
        for (const CountRow &r : rows)
            shown << r.key() + u' ' + r.label + u' ' + r.expected + u' ' + r.text;
        QCOMPARE(shown, QStringList({QStringLiteral("p2|v1 Tee \u2014 S Red 2.5 pcs "),
                                     QStringLiteral("p2|v2 Tee \u2014 Blue 1 pcs "),
                                     QStringLiteral("p2|v3 Tee unreadable 4"), QStringLiteral("p2|v9 Tee 1 pcs "),
                                     QStringLiteral("7| 7 1 ")}));
        // The sheet keeps one copy of a product's id and of a repeated figure.
        const CountSheet sheet =
            countSheet(lines, [&](const QString &id) { return id == tee.id ? &tee : nullptr; });
        // constData() is compared by address: the ids in a row must be the product's own strings,
        // not equal copies read from the lines.
        QCOMPARE(sheet.rows.at(0).productId.constData(), tee.id.constData());
        QCOMPARE(sheet.rows.at(0).variantId.constData(), tee.variants.at(0).id.constData());
        // Each row found by its key (a variant the product lacks, an unknown product too), none for others.
        for (int i = 0; i < sheet.rows.size(); ++i)
            QCOMPARE(sheet.rowOfKey(sheet.rows.at(i).key()), i);
        // Near misses of keys that are in the sheet: a variant cut short, a missing bar, one bar
        // too many, no product. Each has to give -1 and not the closest row.
        for (const char *other : {"p2|", "p2|v", "p2", "7", "|v1", "p2|v1|"})
            QCOMPARE(sheet.rowOfKey(QString::fromLatin1(other)), -1);
        // Rows 1 and 3 both show "1 pcs" and must hold the very same string. The next check makes
        // sure that what they share is the right text.
        QCOMPARE(sheet.rows.at(3).expected.constData(), sheet.rows.at(1).expected.constData());
        QCOMPARE(sheet.rows.at(3).expected, QStringLiteral("1 pcs"));
    }

    // Lines past the room reserved (all of them when their number is not
    // known, as they stream in) are kept in blocks and joined in order; room
    // left over goes.
    void aSheetMadeLineByLineKeepsItsOrder_data()
    {
        QTest::addColumn<int>("reserved");
        QTest::newRow("none reserved") << 0;
        QTest::newRow("some reserved") << 5000;
        QTest::newRow("all reserved") << 10000;
        QTest::newRow("more reserved than came") << 20000;
    }
    void aSheetMadeLineByLineKeepsItsOrder()
    {
        QFETCH(int, reserved);
        constexpr int lines = 10000;
        QList<Product> products;
        // A single arg() fills all three %1 marks, so product 7 becomes id "p7", SKU "S7" and name
        // "Item 7".
        for (int i = 0; i < lines / 2; ++i)
            products.append(productOf(
                QStringLiteral(R"({"id":"p%1","sku":"S%1","name":"Item %1"})").arg(i).toUtf8().constData()));
        CountSheetMaker maker(catalog::ProductList::of(products));
        maker.reserve(reserved);
        for (int i = 0; i < lines; ++i) {
            // Every other line of a product the catalogue lacks.
            const QString id = QStringLiteral("p%1").arg(i % 2 ? i / 2 : lines + i);
            const std::optional<double> counted = i % 3 ? std::nullopt : std::optional<double>(1);
            maker.add(StocktakeLine{id, QString(), double(i), counted});
        }
        const CountSheet sheet = maker.take();
        QCOMPARE(sheet.rows.size(), lines);
        QCOMPARE(sheet.searchTexts.size(), lines);
        // Held for as long as the sheet is open: no room to spare.
        QVERIFY(sheet.rows.capacity() <= lines + lines / 8);
        QCOMPARE(sheet.counted, (lines + 2) / 3);
        for (int i = 0; i < lines; ++i) {
            const CountRow &r = sheet.rows.at(i);
            QCOMPARE(r.expected, QString::number(i));
            QCOMPARE(sheet.rowOfKey(r.key()), i);
            QCOMPARE(sheet.searchTexts.at(i), i % 2 ? QStringLiteral("item %1\ns%1").arg(i / 2) : QString());
        }
    }

    // The two figures treat gaps differently. A count that is absent, null or blank means not
    // counted yet, while one of the wrong kind is unreadable. The expected figure has to be there,
    // so absent and null are unreadable too.
    void figuresAsSent_data()
    {
        QTest::addColumn<QString>("members"); // of one line, after its product
        QTest::addColumn<QString>("read");    // expected / counted: "-" none, "?" unreadable
        QTest::newRow("both numbers") << R"("expectedQty":5,"countedQty":4)" << "5 / 4";
        QTest::newRow("numeric texts") << R"("expectedQty":"2.50","countedQty":" 3 ")" << "2.5 / 3";
        QTest::newRow("not counted: absent") << R"("expectedQty":1)" << "1 / -";
        QTest::newRow("not counted: null") << R"("expectedQty":1,"countedQty":null)" << "1 / -";
        QTest::newRow("not counted: blank") << R"("expectedQty":1,"countedQty":"  ")" << "1 / -";
        QTest::newRow("count of letters") << R"("expectedQty":1,"countedQty":"n/a")" << "1 / ?";
        QTest::newRow("count true") << R"("expectedQty":1,"countedQty":true)" << "1 / ?";
        QTest::newRow("count an object") << R"("expectedQty":1,"countedQty":{})" << "1 / ?";
        QTest::newRow("expected letters") << R"("expectedQty":"x","countedQty":2)" << "? / 2";
        QTest::newRow("expected absent") << R"("countedQty":2)" << "? / 2";
        QTest::newRow("expected null") << R"("expectedQty":null)" << "? / -";
    }
    // The members are set into a one-line answer, and both figures are written back as one text. A
    // missing expectedQty is shown as "?", whereas a missing countedQty is "-" unless
    // countUnreadable is set.
    void figuresAsSent()
    {
        QFETCH(QString, members);
        QFETCH(QString, read);
        const QString text = QStringLiteral(R"({"lines":[{"productId":"p1",%1}]})").arg(members);
        const QList<StocktakeLine> lines = linesOf(text);
        QCOMPARE(lines.size(), 1);
        const StocktakeLine &l = lines.first();
        const QString expected = l.expectedQty ? countText(*l.expectedQty) : QStringLiteral("?");
        const QString counted =
            l.countUnreadable ? QStringLiteral("?") : (l.countedQty ? countText(*l.countedQty) : QStringLiteral("-"));
        QCOMPARE(expected + QStringLiteral(" / ") + counted, read);
        // One unreadable figure, expected or counted, is enough to make the whole line unreadable.
        QCOMPARE(l.isUnreadable(), read.contains(u'?'));
        // Never both: an unreadable count is not a count.
        QVERIFY(!(l.countUnreadable && l.countedQty));
    }

    // A line is counted when its text is a valid count or when a count was saved before. Clearing
    // the text or typing letters after a save therefore leaves it counted. Whether something was
    // saved matters, not its value: a saved 0 is enough.
    void whatCountsAsCounted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("saved");
        QTest::addColumn<bool>("counted");
        QTest::newRow("nothing") << "" << std::optional<double>() << false;
        QTest::newRow("a count") << "3" << std::optional<double>() << true;
        QTest::newRow("letters, nothing saved") << "abc" << std::optional<double>() << false;
        QTest::newRow("negative, nothing saved") << "-2" << std::optional<double>() << false;
        QTest::newRow("cleared after a save") << " " << std::optional<double>(4) << true;
        QTest::newRow("letters after a save") << "x" << std::optional<double>(0) << true;
    }
    void whatCountsAsCounted()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, saved);
        QFETCH(bool, counted);
        CountRow r;
        r.text = text;
        r.saved = saved;
        QCOMPARE(r.isCounted(), counted);
    }

    // The short texts of the list, the help line and the completion message.
    void texts()
    {
        // The start is late in the evening at five hours behind UTC, where it is already 13 March.
        // The subtitle must show the 12th, the date as written in the text.
        Stocktake t{QStringLiteral("st1"), QStringLiteral("ST-1"), QStringLiteral("DRAFT"),
                    QStringLiteral("2026-03-12T23:30:00-05:00"), QStringLiteral("Ama")};
        QCOMPARE(stocktakeSubtitle(t), QStringLiteral("12 Mar 2026 - Ama - draft"));
        // A start that is not a date leaves its place empty but keeps the dash after it, while a
        // missing user drops out together with its dash. That gives " - in_review". The status is
        // shown in lower case.
        t.startedAt = QStringLiteral("yesterday");
        t.userName.reset();
        t.status = QStringLiteral("IN_REVIEW");
        QCOMPARE(stocktakeSubtitle(t), QStringLiteral(" - in_review"));
        QVERIFY(!t.isDraft());

        // "up" comes as the text "4.0" and "down" as a number. Both are read, and the whole one is
        // written without decimals.
        const StocktakeResult r = stocktakeResultOf(json::parse(std::string_view(R"({"adjusted":3,"up":"4.0","down":1.5})")));
        QCOMPARE(completionText(QStringLiteral("ST-0004"), r),
                 QStringLiteral("ST-0004 done - 3 product(s) corrected (4 found, 1.5 missing)."));
        // The first argument is how many lines are still to count, the second how many there are.
        // With none left the total is not mentioned.
        QCOMPARE(countHelpText(0, 5), QStringLiteral("Everything has a count."));
        QCOMPARE(countHelpText(2, 5), QStringLiteral("2 of 5 still to count. Saves as you type."));
    }
};

// QTEST_MAIN picks the application object by the Qt modules the test is built with. The .moc below
// is needed because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestStocktakeRules)
#include "tst_stocktake_rules.moc"

/*
 * Table-driven Qt tests for reading offers from JSON, pricing a basket with them, sharing out a
 * basket discount and parsing ISO dates. Offers and lines are written as JSON text, turned into
 * objects by offersFrom and linesFrom, and priced at one fixed local time. Slots ending in _data
 * fill the rows that the slot of the same name fetches. The custom main runs the class through
 * runInEachZone, and the zone name it is built with picks the expected value wherever the local
 * offset matters.
 */
#include "core/json.h"
#include "offer_fixtures.h"
#include "services/pricing/basket_shares.h"
#include "services/pricing/offer_engine.h"
#include "zone_runs.h"

#include <QTest>

#include <cmath>

using namespace tandivo;
using namespace tandivo::pricing;
using tandivo::test::offersFrom;

namespace {

// It is a null QString, which Qt compares equal to "", so it works both as an expected value and
// as the fallback in value_or.
const QString noLabel; // an empty expected label stands for none

// Lines as [productId, categoryId or null, quantity, unit price].
QList<BasketLine> linesFrom(const QString &jsonArray)
{
    // Elements are read by position, so each inner array must hold four entries; a product id that
    // is no string or a quantity that is no number is a mistake in the row.
    QList<BasketLine> out;
    // The parsed value needs a name: as_array() on a temporary would leave the loop below reading
    // a destroyed array.
    const json::bj::value list = json::parse(jsonArray);
    for (const json::bj::value &v : list.as_array()) {
        const json::bj::array &a = v.as_array();
        BasketLine line;
        line.productId = json::toQString(a[0].as_string());
        // A null in second place leaves categoryId as BasketLine sets it up, which is how a row
        // writes a line without a category.
        if (a[1].is_string())
            line.categoryId = json::toQString(a[1].as_string());
        // to_number takes 3 and 0.99 alike, whereas as_double would throw on 3, which the parser
        // stores as an integer.
        line.quantity = a[2].to_number<double>();
        line.unitPrice = a[3].to_number<double>();
        out.push_back(line);
    }
    return out;
}

// The fixed tolerance absorbs binary noise but no rounding mistake: 0.125 against 0.13 still
// fails. QCOMMPARE's relative check would be too strict around 0, and a NaN fails here because
// every comparison with it is false.
bool sameMoney(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// Six decimals let a failure message show an amount that was not rounded to whole cents.
QString moneyList(const QList<double> &l)
{
    QStringList s;
    for (double d : l)
        s << QString::number(d, 'f', 6);
    return s.join(QLatin1Char(' '));
}

// The wall-clock time is resolved in the process's current zone, so the same call names different
// instants per run: 2024-06-15 12:00 is 10:00 UTC in Berlin and 12:00 UTC in the zone with offset
// 0.
QDateTime localAt(int y, int mo, int d, int h, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

// Qt's date format stops at milliseconds, so the last three digits are worked out here and
// appended by hand.
QString utcIsoUs(Instant t)
{
    using namespace std::chrono;
    const qint64 us = t.time_since_epoch().count();
    // Rounds down for times before 1970 too, which keeps the remainder within 0 to 999. For us =
    // -1 this gives ms = -1 and a remainder of 999, where plain division would give 0 and -1.
    const qint64 ms = us >= 0 ? us / 1000 : -((-us + 999) / 1000);
    // The remainder is padded to three digits directly after zzz, so 1 microsecond past the second
    // reads .000001.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           QString::number(us - ms * 1000).rightJustified(3, QLatin1Char('0')) + QLatin1Char('Z');
}

} // namespace

// The constructor takes the zone, so QTEST_MAIN, which default-constructs its class, cannot be
// used; main at the end does its work.
class TestOfferEngine : public QObject
{
    Q_OBJECT
public:
    explicit TestOfferEngine(QString zone) : m_zone(std::move(zone)) {}

private:
    // Serves only to choose expected values and does not set the zone itself. A name other than
    // Europe/Berlin is taken as a zone with offset 0 in summer and winter, so a further zone with
    // another offset needs changes in the rows as well.
    QString m_zone;
    bool berlin() const { return m_zone == QLatin1String("Europe/Berlin"); }
    // The till's "now" in every row of the pricing table.
    static QDateTime now() { return localAt(2024, 6, 15, 12); }

private Q_SLOTS:
    // Declared first because Qt Test runs slots in declaration order, so a zone that did not take
    // effect shows up before the rows that depend on it.
    void zoneInEffect()
    {
        // Guards the runs below: the zone really changed for local times.
        QCOMPARE(now().offsetFromUtc(), berlin() ? 7200 : 0);
        // January is checked as well as June: a fixed offset of two hours would pass the first
        // check, and only the pair shows that daylight saving is applied.
        QCOMPARE(localAt(2024, 1, 15, 12).offsetFromUtc(), berlin() ? 3600 : 0);
    }

    // Column names and types must match the QFETCH calls in priceBasket, and values go in by
    // column order, so a new column means a change here, in add and there.
    void priceBasket_data()
    {
        QTest::addColumn<QString>("offers");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("branch"); // "" = the till has no branch
        // One discount and one label per basket line, in line order.
        QTest::addColumn<QList<double>>("discounts");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<double>("basket");
        QTest::addColumn<QString>("basketLabel");

        const QString one = QStringLiteral(R"([["A","c1",1,10]])");
        const QString nowLocal = now().toString(Qt::ISODate);                           // no zone: local time
        // The same instant as nowLocal, so it reads 10:00 in the Berlin run; comparing the texts
        // instead of the instants would fail there.
        const QString nowUtc = now().toUTC().toString(Qt::ISODateWithMs);               // ...Z
        const QString nowPlus5 = now().toOffsetFromUtc(5 * 3600).toString(Qt::ISODate); // ...+05:00
        const QString msBefore = now().addMSecs(-1).toString(Qt::ISODateWithMs);
        // The local text with milliseconds ends in .000 and carries no zone, so appending 001
        // makes it .000001, one microsecond after now.
        const QString usAfter = now().toString(Qt::ISODateWithMs) + QStringLiteral("001");
        // The extra text must begin with its own comma, since it lands right after the value. On
        // the single line of 1 x 10 this offer takes off 1 when live and 0 when not, so the
        // discount alone tells whether it ran.
        auto pct = [](const QString &extra) {
            return QStringLiteral(R"([{"name":"Ten","kind":"PERCENT_OFF","scope":"ALL","value":10%1}])")
                .arg(extra);
        };
        // The parameter types do the conversions that a row needs: braces become lists, literals
        // become QString, and a plain 0 becomes the double the column demands. Streaming an int
        // into a double column would abort the test.
        auto add = [&](const char *name, const QString &offers, const QString &lines, const QString &branch,
                       QList<double> discounts, QStringList labels, double basket,
                       const QString &basketLabel) {
            QTest::newRow(name) << offers << lines << branch << discounts << labels << basket << basketLabel;
        };

        // When an offer runs.
        add("active false never live", pct(QStringLiteral(R"(,"active":false)")), one, "", {0}, {noLabel}, 0,
            noLabel);
        // The JSON sets no dates either, so offersFrom supplies the wide window and only the
        // missing flag is tested.
        add("active missing is live", pct({}), one, "", {1}, {"Ten"}, 0, noLabel);
        // Only the JSON value false switches an offer off here; the text "false" leaves it on.
        add("active as text is live", pct(QStringLiteral(R"(,"active":"false")")), one, "", {1}, {"Ten"}, 0,
            noLabel);
        // The end is inclusive: an offer ending at 12:00:00 still applies at 12:00:00.
        add("ends exactly now, local text", pct(QStringLiteral(R"(,"endsAt":"%1")").arg(nowLocal)), one, "",
            {1}, {"Ten"}, 0, noLabel);
        add("ends exactly now, UTC text", pct(QStringLiteral(R"(,"endsAt":"%1")").arg(nowUtc)), one, "", {1},
            {"Ten"}, 0, noLabel);
        // The text reads 15:00:00+05:00 in the Berlin run and 17:00:00+05:00 in the other, and
        // both mean now.
        add("ends exactly now, other offset", pct(QStringLiteral(R"(,"endsAt":"%1")").arg(nowPlus5)), one, "",
            {1}, {"Ten"}, 0, noLabel);
        // The nearest millisecond outside the inclusive end, 11:59:59.999.
        add("ended a millisecond ago", pct(QStringLiteral(R"(,"endsAt":"%1")").arg(msBefore)), one, "", {0},
            {noLabel}, 0, noLabel);
        add("starts exactly now", pct(QStringLiteral(R"(,"startsAt":"%1")").arg(nowLocal)), one, "", {1},
            {"Ten"}, 0, noLabel);
        // Needs microseconds kept while parsing: cut to milliseconds, the start would equal now
        // and the offer would be live.
        add("starts a microsecond from now", pct(QStringLiteral(R"(,"startsAt":"%1")").arg(usAfter)), one, "",
            {0}, {noLabel}, 0, noLabel);
        // offersFrom keeps the null, and fromJson then falls back to the start of 2000, so the
        // offer has long ended.
        add("missing end never live", pct(QStringLiteral(R"(,"endsAt":null)")), one, "", {0}, {noLabel}, 0,
            noLabel);
        add("unreadable end never live", pct(QStringLiteral(R"(,"endsAt":"next week")")), one, "", {0},
            {noLabel}, 0, noLabel);
        // The same fallback to 2000 works the other way for a start, which then lies in the past.
        add("missing start counts as started", pct(QStringLiteral(R"(,"startsAt":null)")), one, "", {1},
            {"Ten"}, 0, noLabel);
        add("no branches: every branch", pct({}), one, "B1", {1}, {"Ten"}, 0, noLabel);
        add("other branches: not here", pct(QStringLiteral(R"(,"branchIds":["B2","B3"])")), one, "B1", {0},
            {noLabel}, 0, noLabel);
        add("listed branch", pct(QStringLiteral(R"(,"branchIds":["B2","B1"])")), one, "B1", {1}, {"Ten"}, 0,
            noLabel);
        // A till without a branch is not held back by a branch list, although B2 is named.
        add("till without branch", pct(QStringLiteral(R"(,"branchIds":["B2"])")), one, "", {1}, {"Ten"}, 0,
            noLabel);
        add("inactive basket offer", R"([{"name":"B","kind":"BASKET","value":10,"active":false}])", one, "",
            {0}, {noLabel}, 0, noLabel);

        // What each kind takes off, rounded and capped.
        add("percent 12.5 on 3 x 0.99 rounds down",
            R"([{"name":"P","kind":"PERCENT_OFF","scope":"ALL","value":12.5}])", R"([["A",null,3,0.99]])", "",
            {0.37}, {"P"}, 0, noLabel);
        // 10% of 1.25 is exactly 0.125, and half a cent goes up to 0.13; rounding halves to even
        // would give 0.12.
        add("percent 10 on 1.25: half a cent up",
            R"([{"name":"P","kind":"PERCENT_OFF","scope":"ALL","value":10}])", R"([["A",null,1,1.25]])", "",
            {0.13}, {"P"}, 0, noLabel);
        add("value as numeric text", R"([{"name":"P","kind":"PERCENT_OFF","scope":"ALL","value":"10"}])", one,
            "", {1}, {"P"}, 0, noLabel);
        // A value that cannot be read counts as 0, and an offer that saves nothing leaves no
        // label.
        add("unreadable value gives nothing",
            R"([{"name":"P","kind":"PERCENT_OFF","scope":"ALL","value":"ten"}])", one, "", {0}, {noLabel}, 0,
            noLabel);
        // The amount is per unit: 4 x 3 = 12, lowered to the line's 4 x 2 = 8.
        add("amount off capped at the line", R"([{"name":"A","kind":"AMOUNT_OFF","scope":"ALL","value":3}])",
            R"([["A",null,4,2]])", "", {8}, {"A"}, 0, noLabel);
        add("percent over 100 capped at the line",
            R"([{"name":"P","kind":"PERCENT_OFF","scope":"ALL","value":150}])", R"([["A",null,2,5]])", "",
            {10}, {"P"}, 0, noLabel);
        // Saves the difference per unit: 3 x (5 - 4) = 3.
        add("special price", R"([{"name":"S","kind":"SPECIAL_PRICE","scope":"ALL","value":4}])",
            R"([["A",null,3,5]])", "", {3}, {"S"}, 0, noLabel);
        // The difference is -0.50 per unit here, and an offer must not raise a price, so the line
        // stays as it is without a label.
        add("special price above the price",
            R"([{"name":"S","kind":"SPECIAL_PRICE","scope":"ALL","value":4}])", R"([["A",null,3,3.5]])", "",
            {0}, {noLabel}, 0, noLabel);
        // A group is bought plus free, 3 units. Seven units hold 2 whole groups, so 2 units at 5
        // are free and the seventh is paid.
        add("buy 2 get 1 on 7", R"([{"name":"M","kind":"MULTIBUY","scope":"ALL","buyQty":2,"freeQty":1}])",
            R"([["A",null,7,5]])", "", {10}, {"M"}, 0, noLabel);
        // The free unit has to be in the basket: 2 units do not fill a group of 3.
        add("buy 2 get 1 on 2", R"([{"name":"M","kind":"MULTIBUY","scope":"ALL","buyQty":2,"freeQty":1}])",
            R"([["A",null,2,5]])", "", {0}, {noLabel}, 0, noLabel);
        // Two whole bundles each save 15 - 12 = 3, and the seventh unit stays at full price.
        add("3 for 12 on 7", R"([{"name":"M","kind":"MULTIBUY","scope":"ALL","buyQty":3,"bundlePrice":12}])",
            R"([["A",null,7,5]])", "", {6}, {"M"}, 0, noLabel);
        // A bundle at 16 against 15 for single units would save -1, so it is not applied.
        add("3 for 16 costs more",
            R"([{"name":"M","kind":"MULTIBUY","scope":"ALL","buyQty":3,"bundlePrice":16}])",
            R"([["A",null,7,5]])", "", {0}, {noLabel}, 0, noLabel);
        // Counting freeQty would make groups of 4, one free unit and a saving of 5; the expected 6
        // shows that the bundle price decides.
        add("bundle price ignores freeQty",
            R"([{"name":"M","kind":"MULTIBUY","scope":"ALL","buyQty":3,"freeQty":1,"bundlePrice":"12"}])",
            R"([["A",null,7,5]])", "", {6}, {"M"}, 0, noLabel);
        // With nothing to buy, every unit would count as free and the whole 35 would go; a buyQty
        // of 0 must give nothing instead.
        add("multibuy buyQty 0", R"([{"name":"M","kind":"MULTIBUY","scope":"ALL","buyQty":0,"freeQty":1}])",
            R"([["A",null,7,5]])", "", {0}, {noLabel}, 0, noLabel);
        add("multibuy without buyQty", R"([{"name":"M","kind":"MULTIBUY","scope":"ALL","bundlePrice":1}])",
            R"([["A",null,7,5]])", "", {0}, {noLabel}, 0, noLabel);
        add("multibuy without freeQty", R"([{"name":"M","kind":"MULTIBUY","scope":"ALL","buyQty":2}])",
            R"([["A",null,7,5]])", "", {0}, {noLabel}, 0, noLabel);
        // An unknown kind is still read without an error and simply takes nothing off.
        add("unknown kind", R"([{"name":"X","kind":"HALF_OFF","scope":"ALL","value":50}])", one, "", {0},
            {noLabel}, 0, noLabel);
        add("no kind", R"([{"name":"X","scope":"ALL","value":50}])", one, "", {0}, {noLabel}, 0, noLabel);

        // Which lines an offer takes in, and which offer wins.
        const QString three = QStringLiteral(R"([["A","c1",1,10],["B","c2",1,10],["C",null,1,10]])");
        add("category scope",
            R"([{"name":"C","kind":"AMOUNT_OFF","scope":"CATEGORY","categoryId":"c2","value":1}])", three, "",
            {0, 1, 0}, {noLabel, "C", noLabel}, 0, noLabel);
        // Line C has no category either, and the two missing values must not count as a match.
        add("category scope without categoryId",
            R"([{"name":"C","kind":"AMOUNT_OFF","scope":"CATEGORY","value":1}])", three, "", {0, 0, 0},
            {noLabel, noLabel, noLabel}, 0, noLabel);
        // The ids are listed as C, A, yet the results follow the order of the basket lines.
        add("products scope",
            R"([{"name":"P","kind":"AMOUNT_OFF","scope":"PRODUCTS","productIds":["C","A"],"value":1}])",
            three, "", {1, 0, 1}, {"P", noLabel, "P"}, 0, noLabel);
        add("unknown scope is products",
            R"([{"name":"P","kind":"AMOUNT_OFF","scope":"SOME","productIds":["B"],"value":1}])", three, "",
            {0, 1, 0}, {noLabel, "P", noLabel}, 0, noLabel);
        add("missing scope is products", R"([{"name":"P","kind":"AMOUNT_OFF","productIds":["B"],"value":1}])",
            three, "", {0, 1, 0}, {noLabel, "P", noLabel}, 0, noLabel);
        // Both save 2 on the line of 10. A later offer has to save more to replace an earlier one,
        // so list order settles a tie.
        add("equal savings: the first",
            R"([{"name":"First","kind":"AMOUNT_OFF","scope":"ALL","value":2},{"name":"Second","kind":"PERCENT_OFF","scope":"ALL","value":20}])",
            one, "", {2}, {"First"}, 0, noLabel);
        // 20.1% of 10 is 2.01, one cent more than the first offer, and that is enough.
        add("larger saving: the second",
            R"([{"name":"First","kind":"AMOUNT_OFF","scope":"ALL","value":2},{"name":"Second","kind":"PERCENT_OFF","scope":"ALL","value":20.1}])",
            one, "", {2.01}, {"Second"}, 0, noLabel);
        // Bspecial names no scope and so goes by its productIds. On B it saves 10 - 5 = 5 against
        // 1, while A and C keep the 10%.
        add("each line its own best",
            R"([{"name":"AllTen","kind":"PERCENT_OFF","scope":"ALL","value":10},{"name":"Bspecial","kind":"SPECIAL_PRICE","productIds":["B"],"value":5}])",
            three, "", {1, 5, 1}, {"AllTen", "Bspecial", "AllTen"}, 0, noLabel);

        // The whole-basket offer, on what the line offers left.
        const QString basket10 =
            QStringLiteral(R"([{"name":"B10","kind":"BASKET","value":10,"minSpend":100}])");
        add("basket below minimum spend", basket10, R"([["A",null,1,99.99]])", "", {0}, {noLabel}, 0,
            noLabel);
        // The minimum is inclusive: 100 meets it, and 10% of 100 is 10.
        add("basket at minimum spend", basket10, R"([["A",null,1,100]])", "", {0}, {noLabel}, 10, "B10");
        // Added as doubles in this order, 0.3 + 0.6 + 0.1 falls just short of 1, so comparing the
        // raw sum would wrongly refuse the offer.
        add("basket minimum met in cents", R"([{"name":"B","kind":"BASKET","value":10,"minSpend":1}])",
            R"([["A",null,1,0.3],["B",null,1,0.6],["C",null,1,0.1]])", "", {0, 0, 0},
            {noLabel, noLabel, noLabel}, 0.1, "B");
        add("basket minimum as text", R"([{"name":"B","kind":"BASKET","value":10,"minSpend":"200"}])",
            R"([["A",null,1,100]])", "", {0}, {noLabel}, 0, noLabel);
        // An unreadable minimum is dropped rather than blocking the offer.
        add("basket unreadable minimum is none",
            R"([{"name":"B","kind":"BASKET","value":10,"minSpend":"lots"}])", R"([["A",null,1,100]])", "",
            {0}, {noLabel}, 10, "B");
        // 150% of 40 would be 60, which is lowered to the 40 left to pay.
        add("basket over 100 percent lowered to rest", R"([{"name":"B","kind":"BASKET","value":150}])",
            R"([["A",null,4,10]])", "", {0}, {noLabel}, 40, "B");
        // Only one basket offer applies, the one that saves most: 1 rather than 0.50, and not 1.50
        // together. The next row swaps the order to show that position does not matter.
        add("basket 5 then 10",
            R"([{"name":"Five","kind":"BASKET","value":5},{"name":"Tenner","kind":"BASKET","value":10}])",
            one, "", {0}, {noLabel}, 1, "Tenner");
        add("basket 10 then 5",
            R"([{"name":"Tenner","kind":"BASKET","value":10},{"name":"Five","kind":"BASKET","value":5}])",
            one, "", {0}, {noLabel}, 1, "Tenner");
        add("basket 10 and 10: the first",
            R"([{"name":"First","kind":"BASKET","value":10},{"name":"Second","kind":"BASKET","value":10}])",
            one, "", {0}, {noLabel}, 1, "First");
        // The line offer leaves 90 + 0.05 = 90.05, and 10% of that is 9.005, rounded to 9.01.
        // Taking the percentage before the line offer would give 10.01.
        add("basket on the rest after line offers",
            R"([{"name":"L","kind":"PERCENT_OFF","productIds":["A"],"value":10},{"name":"B","kind":"BASKET","value":10}])",
            R"([["A",null,10,10],["B",null,1,0.05]])", "", {10, 0}, {"L", noLabel}, 9.01, "B");
        // Half of 0.05 is 0.025, which rounds away from zero to 0.03.
        add("basket rounds half away", R"([{"name":"B","kind":"BASKET","value":50}])",
            R"([["A",null,1,0.05]])", "", {0}, {noLabel}, 0.03, "B");
        add("basket ignores its scope",
            R"([{"name":"B","kind":"BASKET","scope":"PRODUCTS","productIds":["Z"],"value":10}])", one, "",
            {0}, {noLabel}, 1, "B");
        // A saving of 0 must leave the basket label unset, not just the amount at 0.
        add("rest of 0: no basket", R"([{"name":"B","kind":"BASKET","value":10}])", R"([["A",null,2,0]])", "",
            {0}, {noLabel}, 0, noLabel);
        // No lines means an empty result list, so the checks per line are skipped and only the
        // basket values count.
        add("empty basket",
            R"([{"name":"B","kind":"BASKET","value":10},{"name":"P","kind":"PERCENT_OFF","scope":"ALL","value":10}])",
            "[]", "", {}, {}, 0, noLabel);
        add("no offers", "[]", three, "", {0, 0, 0}, {noLabel, noLabel, noLabel}, 0, noLabel);
    }

    void priceBasket()
    {
        QFETCH(QString, offers);
        QFETCH(QString, lines);
        QFETCH(QString, branch);
        QFETCH(QList<double>, discounts);
        QFETCH(QStringList, labels);
        QFETCH(double, basket);
        QFETCH(QString, basketLabel);

        // An empty text stands for a till without a branch and is passed as nullopt, not as a
        // branch with an empty name.
        const BasketOutcome out =
            pricing::priceBasket(linesFrom(lines), offersFrom(offers), now(),
                                 branch.isEmpty() ? std::nullopt : std::optional(branch));
        // QCOMPARE leaves the slot on failure, so the indexing of out.lines below stays in range.
        // Nothing checks that a row has as many labels as discounts.
        QCOMPARE(out.lines.size(), discounts.size());
        for (qsizetype i = 0; i < discounts.size(); ++i) {
            QVERIFY2(sameMoney(out.lines[i].discount, discounts[i]),
                     qPrintable(QStringLiteral("line %1: %2").arg(i).arg(out.lines[i].discount, 0, 'f', 6)));
            QCOMPARE(out.lines[i].label.value_or(noLabel), labels[i]);
            // value_or hides the difference between no label and an empty one, so presence is
            // checked on its own.
            QCOMPARE(out.lines[i].label.has_value(), !labels[i].isEmpty());
        }
        QVERIFY2(sameMoney(out.basketDiscount, basket),
                 qPrintable(QString::number(out.basketDiscount, 'f', 6)));
        QCOMPARE(out.basketLabel.value_or(noLabel), basketLabel);
        // As for the lines, this tells a missing basket label from an empty one.
        QCOMPARE(out.basketLabel.has_value(), !basketLabel.isEmpty());
    }

    // Shares are whole cents. For 0.01 over 0.5, 0.5 and 0, rounding each half cent up would hand
    // out 0.02 and leave -0.01 for the last line, hence the single cent to one line in that row.
    void spreadBasketDiscount_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QList<double>>("shares");
        QTest::newRow("thirds") << 1.0 << QList<double>{3.33, 3.33, 3.34} << QList<double>{0.33, 0.33, 0.34};
        QTest::newRow("in proportion") << 6.0 << QList<double>{10, 20, 30} << QList<double>{1, 2, 3};
        // Each third is 0.0333, rounded to 0.03, and the last line takes the 0.04 that is left so
        // that the sum stays 0.10.
        QTest::newRow("remainder to the last")
            << 0.1 << QList<double>{1, 1, 1} << QList<double>{0.03, 0.03, 0.04};
        // Never a share below 0 (nor above its line): the cents by largest remainder.
        QTest::newRow("remainder below 0 goes by largest remainder")
            << 0.01 << QList<double>{0.5, 0.5, 0} << QList<double>{0.01, 0, 0};
        QTest::newRow("one line takes all") << 2.5 << QList<double>{7} << QList<double>{2.5};
        QTest::newRow("no discount") << 0.0 << QList<double>{1, 2} << QList<double>{0, 0};
        // The amounts add up to 0, so a plain proportion would divide by zero; zeros are expected
        // although a discount was asked for.
        QTest::newRow("nothing to spread over") << 1.0 << QList<double>{0, 0} << QList<double>{0, 0};
        QTest::newRow("no lines") << 1.0 << QList<double>{} << QList<double>{};
    }

    void spreadBasketDiscount()
    {
        QFETCH(double, discount);
        QFETCH(QList<double>, amounts);
        QFETCH(QList<double>, shares);
        const QList<double> got = pricing::spreadBasketDiscount(discount, amounts);
        QCOMPARE(got.size(), shares.size());
        double sum = 0;
        for (qsizetype i = 0; i < got.size(); ++i) {
            // Prints all the shares, since a wrong cent on one line is usually explained by its
            // neighbours.
            QVERIFY2(sameMoney(got[i], shares[i]), qPrintable(moneyList(got)));
            sum += got[i];
        }
        // The sum is compared only in rows whose last expected share is not 0. This leaves out the
        // row with nothing to spread over, where the shares rightly do not add up to the discount.
        if (!shares.isEmpty() && shares.constLast() != 0)
            QVERIFY(sameMoney(sum, discount));
    }

    void parseIsoInstant_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc"); // "" = does not read as a date
        // Builds the expected text from the run's own zone, so one row serves both; 000 fills the
        // digits below the millisecond.
        const auto local = [](int y, int mo, int d, int h, int mi, int s) -> QString {
            return localAt(y, mo, d, h, mi, s).toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
                   QStringLiteral("000Z");
        };
        QTest::newRow("UTC") << "2024-06-15T10:00:00Z"
                             << "2024-06-15T10:00:00.000000Z";
        QTest::newRow("milliseconds") << "2024-06-15T10:00:00.250Z"
                                      << "2024-06-15T10:00:00.250000Z";
        QTest::newRow("microseconds") << "2024-06-15T10:00:00.000001Z"
                                      << "2024-06-15T10:00:00.000001Z";
        // The seventh digit is cut, not rounded, which would give .123457; the lower-case z is
        // accepted too.
        QTest::newRow("finer digits dropped") << "2024-06-15T10:00:00.1234569z"
                                              << "2024-06-15T10:00:00.123456Z";
        QTest::newRow("offset") << "2024-06-15T12:00:00+02:00"
                                << "2024-06-15T10:00:00.000000Z";
        // A negative offset is added to reach UTC: 04:30 + 5:30 = 10:00.
        QTest::newRow("negative offset, basic") << "2024-06-15T04:30:00-0530"
                                                << "2024-06-15T10:00:00.000000Z";
        QTest::newRow("offset hours only") << "2024-06-15T12:00+02"
                                           << "2024-06-15T10:00:00.000000Z";
        QTest::newRow("basic form") << "20240615T100000Z"
                                    << "2024-06-15T10:00:00.000000Z";
        QTest::newRow("space before the zone") << "2024-06-15 12:00:00 +02:00"
                                               << "2024-06-15T10:00:00.000000Z";
        // Hour 24 is accepted as midnight at the end of the day and so lands on the next date.
        QTest::newRow("end of the day") << "2024-06-14T24:00:00Z"
                                        << "2024-06-15T00:00:00.000000Z";
        QTest::newRow("expanded year") << "+002024-06-15T10:00:00Z"
                                       << "2024-06-15T10:00:00.000000Z";
        QTest::newRow("offset across midnight") << "2024-06-15T01:00:00+03:00"
                                                << "2024-06-14T22:00:00.000000Z";
        QTest::newRow("local") << "2024-06-15T12:00:00" << local(2024, 6, 15, 12, 0, 0);
        QTest::newRow("local with space") << "2024-01-15 08:30:00" << local(2024, 1, 15, 8, 30, 0);
        QTest::newRow("local date only") << "2024-06-15" << local(2024, 6, 15, 0, 0, 0);
        // Berlin's clocks jump from 02:00 to 03:00 that night, so 02:30 does not exist there. It
        // is read with the winter offset of one hour, giving 01:30 UTC. The values are written out
        // so that they do not rest on how Qt treats the gap.
        QTest::newRow("local time skipped by the clocks")
            << "2024-03-31T02:30:00"
            << (berlin() ? "2024-03-31T01:30:00.000000Z" : "2024-03-31T02:30:00.000000Z");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("words") << "next week"
                               << "";
        QTest::newRow("no such day") << "2024-02-30"
                                     << "";
        QTest::newRow("hour 25") << "2024-06-15T25:00:00"
                                 << "";
        QTest::newRow("offset of 24 hours") << "2024-06-15T12:00:00+24:00"
                                            << "";
        QTest::newRow("day first") << "15/06/2024"
                                   << "";
        // A date alone is accepted, but a zone needs a time before it.
        QTest::newRow("zone without time") << "2024-06-15Z"
                                           << "";
        // The whole text has to match; a valid date at its beginning is not enough.
        QTest::newRow("trailing text") << "2024-06-15T12:00:00Zx"
                                       << "";
    }

    void parseIsoInstant()
    {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        const std::optional<Instant> t = pricing::parseIsoInstant(text);
        // Compared before the value is used: a row that should be refused but parses fails here,
        // and so does the reverse.
        QCOMPARE(t.has_value(), !utc.isEmpty());
        if (t)
            QCOMPARE(utcIsoUs(*t), utc);
    }

    void fromJsonReadsEveryField()
    {
        // The types are mixed on purpose: numbers for id and categoryId, text for the money
        // fields, fractions for the quantities and a number inside branchIds.
        const json::bj::value v = json::parse(std::string_view(R"({
            "id": 42, "name": "Tea time", "kind": "MULTIBUY", "scope": "CATEGORY", "value": "2.5",
            "buyQty": 3.9, "freeQty": -1.5, "bundlePrice": "12.00", "minSpend": 50, "categoryId": 7,
            "branchIds": ["B1", 2], "productIds": ["P1", "P2"], "startsAt": "2024-06-01T00:00:00Z",
            "endsAt": "2024-06-30", "active": false, "running": true})"));
        // Calls fromJson directly, since offersFrom might fill in dates and this test is about
        // what the JSON itself gives.
        const Offer o = Offer::fromJson(v.as_object());
        QCOMPARE(o.id, QStringLiteral("42"));
        QCOMPARE(o.name, QStringLiteral("Tea time"));
        QCOMPARE(o.kind, std::optional<QString>(QStringLiteral("MULTIBUY")));
        QCOMPARE(o.scope, QStringLiteral("CATEGORY"));
        QCOMPARE(o.value, 2.5);
        QCOMPARE(o.buyQty, std::optional<qint64>(3));
        // Fractions are cut toward zero: 3.9 gives 3 and -1.5 gives -1, where rounding down would
        // give -2.
        QCOMPARE(o.freeQty, std::optional<qint64>(-1));
        QCOMPARE(o.bundlePrice, std::optional<double>(12.0));
        QCOMPARE(o.minSpend, std::optional<double>(50.0));
        QCOMPARE(o.categoryId, std::optional<QString>(QStringLiteral("7")));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(o.branchIds, (QStringList{"B1", "2"}));
        QCOMPARE(o.productIds, (QStringList{"P1", "P2"}));
        QCOMPARE(utcIsoUs(o.startsAt), QStringLiteral("2024-06-01T00:00:00.000000Z"));
        // A date alone means local midnight at its start, so this offer ends as 30 June begins,
        // not as it closes.
        QCOMPARE(o.endsAt, toInstant(localAt(2024, 6, 30, 0)));
        QCOMPARE(o.active, false);
    }

    void fromJsonDefaults_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("all missing") << "{}";
        QTest::newRow("all null")
            << R"({"id":null,"name":null,"kind":null,"scope":null,"value":null,"buyQty":null,"freeQty":null,
                  "bundlePrice":null,"minSpend":null,"categoryId":null,"branchIds":null,"productIds":null,
                  "startsAt":null,"endsAt":null,"active":null})";
        // A bare number is not taken as a timestamp, nor true as an amount; these fields fall back
        // quietly instead of throwing.
        QTest::newRow("unreadable money and dates")
            << R"({"value":"n/a","bundlePrice":"x","minSpend":true,"startsAt":"soon","endsAt":1717200000})";
    }

    void fromJsonDefaults()
    {
        QFETCH(QString, json);
        const json::bj::value v = json::parse(json);
        const Offer o = Offer::fromJson(v.as_object());
        // The fallback is midnight local time, so it has to be worked out within the run's zone.
        const Instant y2000 = toInstant(localAt(2000, 1, 1, 0));
        QCOMPARE(o.kind.has_value(), false);
        QCOMPARE(o.scope, QStringLiteral("PRODUCTS"));
        QCOMPARE(o.value, 0.0);
        QCOMPARE(o.buyQty.has_value() || o.freeQty.has_value(), false);
        QCOMPARE(o.bundlePrice.has_value() || o.minSpend.has_value(), false);
        QCOMPARE(o.categoryId.has_value(), false);
        QVERIFY(o.branchIds.isEmpty() && o.productIds.isEmpty());
        QCOMPARE(o.startsAt, y2000);
        QCOMPARE(o.endsAt, y2000);
        QCOMPARE(o.active, true);
        // Such an offer has ended long ago.
        QVERIFY(!isLive(o, now(), std::nullopt));
    }

    void fromJsonFailures_data()
    {
        QTest::addColumn<QString>("json");
        // Quantities are stricter than money: "2" as text throws, whereas a value of "10" is read
        // as a number.
        QTest::newRow("buyQty as text") << R"({"kind":"MULTIBUY","buyQty":"2","freeQty":1})";
        QTest::newRow("freeQty as flag") << R"({"kind":"MULTIBUY","buyQty":2,"freeQty":true})";
        QTest::newRow("buyQty as object") << R"({"buyQty":{}})";
        // A single id is not taken as a list of one; null, by contrast, is read as an empty list.
        QTest::newRow("branchIds as text") << R"({"branchIds":"B1"})";
        QTest::newRow("productIds as object") << R"({"productIds":{"P1":true}})";
        QTest::newRow("productIds as number") << R"({"productIds":5})";
    }

    void fromJsonFailures()
    {
        QFETCH(QString, json);
        // Parsed outside the check, so that the expected exception can only come from fromJson.
        const json::bj::object o = json::parse(json).as_object();
        QVERIFY_THROWS_EXCEPTION(json::FormatError, Offer::fromJson(o));
    }
};

// Every rule with a date runs under a zone without daylight saving and one
// with it.
int main(int argc, char **argv)
{
    // Created once, before the tests start, and kept alive across the runs in all zones.
    QCoreApplication app(argc, argv);
    return test::runInEachZone<TestOfferEngine>(argc, argv);
}

#include "tst_pricing_offers.moc"

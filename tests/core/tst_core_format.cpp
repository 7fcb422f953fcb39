/*
 * Pins the exact text and rounding of amounts, names and build stamps. Most tests are pairs: the
 * slot ending in _data fills a table, and Qt Test then runs the slot of the same name for each
 * row, fetching columns by the names given there. Rows are independent of each other. The default
 * locale is the one piece of shared state a test changes, and that test sets it back.
 */
#include "core/build_stamp.h"
#include "core/format.h"
#include "core/money.h"

#include <QLocale>
#include <QTest>

#include <cmath>

using namespace tandivo;

class TestCoreFormat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void grouped_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("thousands") << 1234.5 << "1,234.50";
        QTest::newRow("millions") << 1234567.891 << "1,234,567.89";
        QTest::newRow("small") << 0.5 << "0.50";
        // 0.125 is exact in binary, so this is a true tie: it goes away from zero to 0.13, where
        // rounding to even would give 0.12.
        QTest::newRow("half cent up") << 0.125 << "0.13";
        QTest::newRow("negative") << -1234.5 << "-1,234.50";
        // The sign has to be decided after rounding, or -0.001 would come out as "-0.00".
        QTest::newRow("negative zero") << -0.001 << "0.00";
        // Rounding also comes before grouping: 999.999 becomes 1000.00 and gains a separator that
        // its whole part, 999, would not have had.
        QTest::newRow("hundreds") << 999.999 << "1,000.00";
    }
    void grouped()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(format::grouped(value), expected);
    }

    // The money form with the sign first and the plain form of a sent number.
    void moneyShapes_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("signedMoney");
        QTest::addColumn<QString>("shortest");
        QTest::newRow("zero") << 0.0 << "GHS 0.00"
                              << "0";
        QTest::newRow("negative zero") << -0.0 << "GHS 0.00"
                                       << "0";
        // The two forms part here: the money form rounds to zero and drops the sign, while the
        // plain form keeps both sign and digits.
        QTest::newRow("negative rounding to zero") << -0.004 << "GHS 0.00"
                                                   << "-0.004";
        QTest::newRow("negative") << -1234.5 << "-GHS 1,234.50"
                                  << "-1234.5";
        QTest::newRow("half cent up") << 0.125 << "GHS 0.13"
                                      << "0.125";
        QTest::newRow("negative half cent away") << -2.345 << "-GHS 2.35"
                                                 << "-2.345";
        QTest::newRow("whole") << 80.0 << "GHS 80.00"
                               << "80";
        QTest::newRow("a share as sent") << 72.5 << "GHS 72.50"
                                         << "72.5";
        QTest::newRow("1e15") << 1e15 << "GHS 1,000,000,000,000,000.00"
                              << "1000000000000000";
        QTest::newRow("-1e15") << -1e15 << "-GHS 1,000,000,000,000,000.00"
                               << "-1000000000000000";
        // Default number formatting would switch to an exponent at this size; the plain form must
        // spell out the zeros.
        QTest::newRow("tiny, no exponent") << 1e-7 << "GHS 0.00"
                                           << "0.0000001";
        // The sum is not the same double as 0.3, so 17 significant digits are needed to tell them
        // apart. The money form hides the difference.
        QTest::newRow("shortest, not every binary digit") << 0.1 + 0.2 << "GHS 0.30"
                                                          << "0.30000000000000004";
        // A value that is not finite shows as a zero amount, but its plain form is empty, so it
        // cannot be mistaken for a real 0.
        QTest::newRow("not a number") << qQNaN() << "GHS 0.00"
                                      << "";
        QTest::newRow("infinity") << qInf() << "GHS 0.00"
                                  << "";
    }
    void moneyShapes()
    {
        QFETCH(double, value);
        QFETCH(QString, signedMoney);
        QFETCH(QString, shortest);
        QCOMPARE(format::signedMoney(QStringLiteral("GHS"), value), signedMoney);
        QCOMPARE(format::shortestDecimal(value), shortest);
        if (!shortest.isEmpty())
            QCOMPARE(shortest.toDouble(), value);
    }

    void someNames_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("one") << 1 << "N1";
        // Exactly as many names as the limit gives no tail; the fourth name is the first to be
        // counted instead of shown.
        QTest::newRow("all shown") << 3 << "N1, N2, N3";
        QTest::newRow("one more") << 4 << "N1, N2, N3 and 1 more";
        QTest::newRow("many more") << 40 << "N1, N2, N3 and 37 more";
    }
    void someNames()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names << QStringLiteral("N%1").arg(i);
        // With a limit of 3, 40 names leave 40 - 3 = 37 for the tail.
        QCOMPARE(format::someNames(names, 3), expected);
    }

    // A name is saved without control characters and set into a sentence
    // isolated when it holds right-to-left letters or direction marks.
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("isolated");
        QTest::newRow("plain") << "Kasapreko Distributors"
                               << "Kasapreko Distributors" << false;
        // QStringLiteral takes its length from the literal, so the text after the embedded NUL
        // survives; a plain char pointer would end at "Ama".
        QTest::newRow("NUL and BEL") << QStringLiteral("Ama\u0000 Bell\u0007") << "Ama Bell" << false;
        // Control characters are removed without putting a space in their place, so the two words
        // join up.
        QTest::newRow("line break, tab, DEL, C1")
            << QStringLiteral("Ama\nMensah\t\u007F\u0085") << "AmaMensah" << false;
        // U+202E is a direction mark, not a control character, so cleaning keeps it. Isolation is
        // what stops it from reordering the sentence around the name.
        QTest::newRow("direction override")
            << QStringLiteral("Ama\u202Egnp.exe") << QStringLiteral("Ama\u202Egnp.exe") << true;
        QTest::newRow("Arabic") << QStringLiteral("\u0633\u0648\u0642")
                                << QStringLiteral("\u0633\u0648\u0642") << true;
        // Letters outside ASCII are not enough for isolation; these still run left to right.
        QTest::newRow("accents stay") << QStringLiteral("Caf\u00E9 \u025Bk\u0254")
                                      << QStringLiteral("Caf\u00E9 \u025Bk\u0254") << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, saved);
        QFETCH(bool, isolated);
        QCOMPARE(format::cleanName(name), saved);
        const QString shown = format::isolated(name);
        // U+2068 opens an isolate whose direction follows its first strong letter, and U+2069
        // closes it. Other names must come back without added characters.
        QCOMPARE(shown, isolated ? QChar(0x2068) + name + QChar(0x2069) : name);
        // A list isolates each name by itself, shown here with a list of one and the default
        // limit.
        QCOMPARE(format::someNames({name}), shown);
    }

    void independentOfLocale()
    {
        // A default-constructed QLocale is a copy of the current default, so it still holds the
        // old one after the next line. German would write 1.234,50, which makes any use of the
        // default locale visible.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(format::money(QStringLiteral("GHS"), 1234.5), QStringLiteral("GHS 1,234.50"));
        QCOMPARE(format::fixed(1234.5), QStringLiteral("1234.50"));
        QLocale::setDefault(previous);
    }

    void roundingHalvesAwayFromZero()
    {
        QCOMPARE(roundCents(2.345), 2.35);
        QCOMPARE(roundCents(-2.345), -2.35);
        // roundCents takes the binary value as it stands, so 1.005 goes down; roundWorkedCents
        // below gives 1.01 for the same input.
        QCOMPARE(roundCents(1.005), 1.0); // 1.00499999... in binary
        QCOMPARE(roundHalfAway(0.0005, 3), 0.001);
        // Too large to hold cents: kept, never scaled into infinity.
        QCOMPARE(roundCents(1e307), 1e307);
        // Times 100 this would still be finite, but doubles of this size are whole numbers far
        // apart, so there are no cents to round.
        QCOMPARE(roundCents(-1e300), -1e300);
    }

    // A worked-out amount rounds as its decimal value does, whichever side of
    // it the binary working landed: pay worked out on two machines agrees.
    void workedAmountsRoundAsTheirDecimals_data()
    {
        QTest::addColumn<double>("worked");
        QTest::addColumn<double>("cents");
        QTest::newRow("a half cent landed above") << 1677.575 << 1677.58;
        QTest::newRow("a half cent landed below") << 1677.5749999999998 << 1677.58;
        // In decimals the product is 1.565, a half cent, so it must go up whatever the last binary
        // digit says.
        QTest::newRow("tax of 0.05 x 31.3") << 0.05 * 31.3 << 1.57;
        QTest::newRow("1.005, below in binary") << 1.005 << 1.01;
        QTest::newRow("negative half") << -2.345 << -2.35;
        // The allowance for binary error has to stay small: 519.7349 is really below the half and
        // must not be lifted to 519.74.
        QTest::newRow("below a half") << 519.7349 << 519.73;
        QTest::newRow("a hair below 0") << -0.0000001 << 0.0;
        QTest::newRow("a billion and more") << 1e12 + 0.125 << 1e12 + 0.13;
        QTest::newRow("not a number") << std::nan("") << 0.0;
    }
    void workedAmountsRoundAsTheirDecimals()
    {
        QFETCH(double, worked);
        QFETCH(double, cents);
        QCOMPARE(roundWorkedCents(worked), cents);
        // 0.0 and -0.0 compare equal, so the line above cannot see a negative zero. The sign bit
        // may be set just where the expected amount is below 0.
        QVERIFY(!std::signbit(roundWorkedCents(worked)) || cents < 0);
    }

    void shortStamp_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("expected");
        // A stamp of nothing but spaces counts as empty.
        QTest::newRow("empty") << "  "
                               << "dev";
        // 26 hex digits are cut to the first 7, while the 19 of the next row stay whole. A stamp
        // with a "+" part is kept as it is, even with 20 digits before the plus.
        QTest::newRow("bare hash") << "0123456789abcdef0123456789"
                                   << "0123456";
        QTest::newRow("19 hex digits kept") << "0123456789abcdef012"
                                            << "0123456789abcdef012";
        QTest::newRow("with build number") << "0123456789abcdef0123+42"
                                           << "0123456789abcdef0123+42";
    }
    void shortStamp()
    {
        QFETCH(QString, stamp);
        QFETCH(QString, expected);
        // The qualifier is needed: inside the class the plain name finds this test slot, which
        // hides the function in the namespace.
        QCOMPARE(tandivo::shortStamp(stamp), expected);
        QCOMPARE(buildLabel(stamp), QStringLiteral("build ") + expected);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it
// supplies the code for Q_OBJECT, as the class is declared in a source file.
QTEST_GUILESS_MAIN(TestCoreFormat)
#include "tst_core_format.moc"

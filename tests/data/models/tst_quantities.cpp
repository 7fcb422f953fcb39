/*
 * Table-driven checks that a quantity is rounded to thousandths and turned into text, alone or
 * with a unit. Qt Test calls a slot ending in _data to fill a table, then runs the slot of the
 * same name once per row, which fetches its columns by name and compares one result. The pairs
 * share no state, so a new case needs only a new row.
 */
#include "core/quantities.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace tandivo;

class TestQuantities : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundQty_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("half up") << 0.0005 << 0.001;
        QTest::newRow("negative half away") << -0.0005 << -0.001;
        QTest::newRow("below half") << -0.0004 << 0.0;
        // Binary doubles decide this row and the next: 0.5005 times 1000 comes out just below
        // 500.5 and rounds to 500, while 1.0005 times 1000 gives 1000.5 and goes up to 1001.
        QTest::newRow("just under half after scaling") << 0.5005 << 0.5;
        QTest::newRow("exact half after scaling") << 1.0005 << 1.001;
        QTest::newRow("three decimals kept") << 2.125 << 2.125;
        QTest::newRow("nan") << std::nan("") << 0.0;
        QTest::newRow("infinity") << inf << 0.0;
        QTest::newRow("minus infinity") << -inf << 0.0;
        // Multiplying 1e307 by 1000 would pass the largest double, about 1.8e308, and give
        // infinity.
        QTest::newRow("huge stays finite") << 1e307 << 1e307;
        QTest::newRow("beyond thousandths kept as is") << 1e15 + 0.5 << 1e15 + 0.5;
    }
    void roundQty()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        // The prefix is needed: inside this class the slot of the same name hides the function
        // under test.
        const double r = tandivo::roundQty(value);
        QCOMPARE(r, expected);
        // QCOMPARE takes 0.0 and -0.0 as equal, so the sign needs its own check, as for the
        // -0.0004 row.
        QVERIFY(!std::signbit(r) || r != 0); // never -0
    }

    void qtyText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("negative whole") << -2.0 << "-2";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("rounds to minus zero") << -0.0004 << "0";
        QTest::newRow("rounds up to whole") << 2.9999 << "3";
        QTest::newRow("one decimal") << 1.2 << "1.2";
        QTest::newRow("trailing zeros dropped") << 1.5 << "1.5";
        QTest::newRow("two decimals") << 2.25 << "2.25";
        QTest::newRow("three decimals") << 0.125 << "0.125";
        QTest::newRow("negative fraction") << -1.5 << "-1.5";
        QTest::newRow("smallest step") << -0.0005 << "-0.001";
        QTest::newRow("large whole") << 123456789.0 << "123456789";
        QTest::newRow("nan") << std::nan("") << "0";
        QTest::newRow("beyond thousandths, no made-up digits") << 1e15 + 0.5 << "1000000000000000.5";
        QTest::newRow("huge whole") << 1e20 << "100000000000000000000";
        // 0x1p43 is 8796093022208, where neighbouring doubles lie about 0.002 apart, wider than a
        // thousandth.
        QTest::newRow("huge negative fraction") << -(0x1p43 + 0.25) << "-8796093022208.25";
    }
    void qtyText()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(tandivo::qtyText(value), expected);
    }

    void qtyWithUnit_data()
    {
        QTest::addColumn<double>("value");
        // Rows must stream a real std::optional<QString>, since Qt Test checks the type of a value
        // against its column.
        QTest::addColumn<std::optional<QString>>("unit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unit") << 2.5 << std::optional<QString>(QStringLiteral("kg")) << "2.5 kg";
        QTest::newRow("unit trimmed") << 4.0 << std::optional<QString>(QStringLiteral("  pcs  ")) << "4 pcs";
        QTest::newRow("null unit") << 4.0 << std::optional<QString>() << "4";
        QTest::newRow("blank unit") << 4.0 << std::optional<QString>(QStringLiteral("   ")) << "4";
        QTest::newRow("rounded with unit")
            << 0.33333 << std::optional<QString>(QStringLiteral("l")) << "0.333 l";
    }
    void qtyWithUnit()
    {
        QFETCH(double, value);
        QFETCH(std::optional<QString>, unit);
        QFETCH(QString, expected);
        QCOMPARE(tandivo::qtyWithUnit(value, unit), expected);
    }
};

QTEST_GUILESS_MAIN(TestQuantities)
#include "tst_quantities.moc"

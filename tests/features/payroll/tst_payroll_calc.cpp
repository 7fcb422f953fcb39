// The payroll arithmetic as one table worked by hand: the tax at every band
// edge, below and above it, for nothing, negative and very large amounts;
// the estimated net pay for the Part's cases and a few more. Within
// floating-point rounding: neither function rounds.
#include "features/payroll/arithmetic/payroll_calc.h"

#include <QTest>

#include <cmath>

using namespace tandivo::payroll;

namespace {

bool near(double got, double want)
{
    return std::fabs(got - want) <= 1e-9 * std::max(1.0, std::fabs(want));
}

} // namespace

class TestPayrollCalc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tax_data()
    {
        QTest::addColumn<double>("taxable");
        QTest::addColumn<double>("tax");
        QTest::newRow("nothing") << 0.0 << 0.0;
        QTest::newRow("negative") << -250.0 << 0.0;
        QTest::newRow("far negative") << -1e9 << 0.0;
        QTest::newRow("inside the free band") << 300.0 << 0.0;
        QTest::newRow("end of the free band") << 490.0 << 0.0;
        QTest::newRow("a cent past it") << 490.01 << 0.0005;
        QTest::newRow("inside the 5% band") << 500.0 << 0.5;
        QTest::newRow("a cent short of 600") << 599.99 << 5.4995;
        QTest::newRow("end of the 5% band") << 600.0 << 5.5;
        QTest::newRow("end of the 10% band") << 730.0 << 18.5;
        QTest::newRow("inside the 17.5% band") << 1000.0 << 65.75;
        QTest::newRow("end of the 17.5% band") << 3896.67 << 572.66725;
        QTest::newRow("inside the 25% band") << 3900.0 << 573.49975;
        QTest::newRow("end of the 25% band") << 19896.67 << 4572.66725;
        QTest::newRow("end of the 30% band") << 50416.67 << 13728.66725;
        QTest::newRow("beyond it at 35%") << 60000.0 << 17082.83275;
        QTest::newRow("a billion") << 1e9 << 349996082.83275;
    }
    void tax()
    {
        QFETCH(double, taxable);
        QFETCH(double, tax);
        QVERIFY2(near(computePaye(taxable), tax),
                 qPrintable(QStringLiteral("%1 for %2").arg(computePaye(taxable), 0, 'f', 8).arg(taxable)));
    }

    void net_data()
    {
        QTest::addColumn<double>("basic");
        QTest::addColumn<double>("allowances");
        QTest::addColumn<double>("deductions");
        QTest::addColumn<double>("net");
        // taxable 2390, tax 309
        QTest::newRow("with everything") << 2000.0 << 500.0 << 100.0 << 1981.0;
        // taxable 472.5, tax 0
        QTest::newRow("basic alone, untaxed") << 500.0 << 0.0 << 0.0 << 472.5;
        QTest::newRow("deductions alone") << 0.0 << 0.0 << 50.0 << -50.0;
        QTest::newRow("nothing") << 0.0 << 0.0 << 0.0 << 0.0;
        // allowances bear no social security: taxable 1000, tax 65.75
        QTest::newRow("allowances alone") << 0.0 << 1000.0 << 0.0 << 934.25;
        // taxable exactly 730: tax 18.5
        QTest::newRow("taxable at a band edge") << 0.0 << 730.0 << 0.0 << 711.5;
        // deductions do not lower the tax: taxable 945, tax 56.125
        QTest::newRow("deductions above the pay") << 1000.0 << 0.0 << 2000.0 << -1111.125;
        // a negative taxable amount flows through; the tax is worked on 0
        QTest::newRow("negative basic") << -1000.0 << 0.0 << 0.0 << -945.0;
        // taxable 94500, tax 29157.83275
        QTest::newRow("a large salary") << 100000.0 << 0.0 << 0.0 << 65342.16725;
    }
    void net()
    {
        QFETCH(double, basic);
        QFETCH(double, allowances);
        QFETCH(double, deductions);
        QFETCH(double, net);
        QVERIFY2(near(netPay(basic, allowances, deductions), net),
                 qPrintable(QString::number(netPay(basic, allowances, deductions), 'f', 8)));
    }
};

QTEST_APPLESS_MAIN(TestPayrollCalc)

#include "tst_payroll_calc.moc"

// The attendance register's model watched by Qt's model tester from before
// its first data and kept through it: staff set, a day's records loaded,
// entries edited by cell and by call, all marked present, staff changed.
#include "features/payroll/attendance/register_model.h"

#include "model_watch.h"

#include <QApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::payroll;

namespace {

QList<Employee> staff(int n)
{
    QList<Employee> out;
    for (int i = 0; i < n; ++i) {
        Employee e;
        e.id = QStringLiteral("e%1").arg(i);
        e.name = QStringLiteral("Employee %1").arg(i);
        out << e;
    }
    return out;
}

} // namespace

class TestRegisterModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keepsItsContractThroughADay()
    {
        RegisterModel model;
        test::watchModel(&model);
        model.setEmployees(staff(4));
        model.loadDay({{QStringLiteral("e1"), status::absent, std::nullopt, std::nullopt},
                       {QStringLiteral("e2"), status::halfDay, QTime(8, 0), QTime(12, 30)},
                       {QStringLiteral("gone"), status::leave, std::nullopt, std::nullopt}});
        QCOMPARE(model.entry(1).status, status::absent);
        QVERIFY(model.setData(model.index(3, RegisterModel::statusColumn), status::leave));
        QVERIFY(!model.setData(model.index(3, RegisterModel::nameColumn), status::leave));
        model.setTime(0, RegisterModel::inColumn, QTime(7, 45));
        model.setStatus(2, QString());
        QCOMPARE(model.entry(2).status, status::present);
        model.allPresent();
        model.setEmployees(staff(6));
        QCOMPARE(model.rowCount(), 6);
        // One gone inactive: no row of theirs, the others in order.
        QList<Employee> oneLeft = staff(3);
        oneLeft[1].active = false;
        model.setEmployees(oneLeft);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(1, RegisterModel::nameColumn)).toString(), QStringLiteral("Employee 2"));
        model.setEmployees(staff(2));
        model.loadDay({});
        model.setEmployees({});
        model.allPresent();
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(TestRegisterModel)

#include "tst_register_model.moc"

// The pick list's model, watched by Qt's model tester from before its first
// rows: filled, narrowed, emptied and refilled, and still the old rows when
// a view hears that a reset is coming.

#include "shared/pickers/pick_row_list.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>

using namespace tandivo;

namespace {

QList<PickRow> rows(int n)
{
    QList<PickRow> out;
    for (int i = 0; i < n; ++i)
        out.append(PickRow{.kind = PickRow::Kind::item,
                           .item = i,
                           .title = QStringLiteral("Item %1").arg(i),
                           .subtitle = i % 2 ? QStringLiteral("second line") : QString()});
    return out;
}

} // namespace

class TestPickRowModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changesAreWellFormed()
    {
        PickRowList list;
        QAbstractItemModel *model = list.model();
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
        QList<int> countsBeforeReset;
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
                [&] { countsBeforeReset << model->rowCount(); });

        list.setRows(rows(3), 1);
        QCOMPARE(model->rowCount(), 3);
        QVERIFY(model->index(1, 0).data(PickRowList::CheckedRole).toBool());
        QVERIFY(!model->index(0, 0).data(PickRowList::CheckedRole).toBool());
        list.moveHighlight(1); // the first row
        list.moveHighlight(5); // stops at the last
        QCOMPARE(list.highlightedRow(), 2);

        list.setRows(rows(1));
        QCOMPARE(model->rowCount(), 1);
        list.setRows({});
        QCOMPARE(model->rowCount(), 0);
        list.moveHighlight(1); // nothing to highlight
        QCOMPARE(list.highlightedRow(), -1);
        list.setRows(rows(2), 0);
        QCOMPARE(model->index(1, 0).data(Qt::DisplayRole).toString(), QStringLiteral("Item 1"));

        // A view told of a reset still reads the rows it shows.
        QCOMPARE(countsBeforeReset, QList<int>({0, 3, 1, 0}));
    }
};

QTEST_MAIN(TestPickRowModel)
#include "tst_pick_row_model.moc"

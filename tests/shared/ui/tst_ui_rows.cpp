// The kit's painted rows: the model of records and their RowTexts (made when
// set or when painted) under Qt's model tester, what it answers a view and a
// search; the delegate's height with a third line, and a row painted at
// sizes that squeeze it: the title gives way to the figure, never runs
// under it.
#include "shared/ui/painted_row_model.h"
#include "shared/ui/row_delegate.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTest>

using namespace tandivo;
using namespace tandivo::ui;

namespace {

struct Person
{
    QString name;
    QString phone;
};

RowTexts personRow(const Person &p)
{
    return {
        .badge = p.name.left(1), .title = p.name, .subtitle = p.phone, .figure = QStringLiteral("GHS 5.00")};
}

QList<Person> people(int n)
{
    QList<Person> out;
    for (int i = 0; i < n; ++i)
        out << Person{QStringLiteral("Person %1").arg(i), QStringLiteral("024 000 %1").arg(i)};
    return out;
}

// The columns of `image` that hold a pixel near `colour`.
QList<int> inkColumns(const QImage &image, const QColor &colour)
{
    QList<int> out;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) +
                    qAbs(c.blue() - colour.blue()) <
                60) {
                out << x;
                break;
            }
        }
    return out;
}

} // namespace

class TestUiRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void modelKeepsItsContract_data()
    {
        QTest::addColumn<int>("made");
        QTest::newRow("texts made when set") << int(TextsMade::onSet);
        QTest::newRow("texts made when painted") << int(TextsMade::whenPainted);
    }
    void modelKeepsItsContract()
    {
        QFETCH(int, made);
        PaintedRowModel<Person> model(personRow, nullptr, TextsMade(made));
        new QAbstractItemModelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest, &model);
        for (int n : {3, 2500, 1, 0, 4}) {
            model.setRecords(people(n));
            QCOMPARE(model.rowCount(), n);
        }
        const QModelIndex third = model.index(2, 0);
        QCOMPARE(third.data().toString(), QStringLiteral("Person 2"));
        QCOMPARE(third.data(Qt::ToolTipRole).toString(), QStringLiteral("024 000 2"));
        QCOMPARE(rowTextsAt(third).badge, QStringLiteral("P"));
        QCOMPARE(model.at(2).phone, QStringLiteral("024 000 2"));
        // A search looks in the title and the subtitle, in any case; the order given stands.
        QVERIFY(model.rowMatches(2, QStringLiteral("person 2")));
        QVERIFY(model.rowMatches(3, QStringLiteral("000 3")));
        QVERIFY(!model.rowMatches(3, QStringLiteral("GHS")));
        QVERIFY(model.rowLess(0, 3, 1) == false && model.rowLess(0, 1, 3));
        // A list the caller still holds is taken as it is, not copied (a
        // payroll's staff each carried their whole record).
        const QList<Person> held = people(50);
        model.setRecords(held);
        QCOMPARE(model.records().constData(), held.constData());
    }

    void aThirdLineGrowsTheRow()
    {
        RowTextsModel model;
        model.setRecords({{.title = QStringLiteral("Two lines"), .subtitle = QStringLiteral("under")},
                          {.title = QStringLiteral("Three"),
                           .subtitle = QStringLiteral("status"),
                           .detail = QStringLiteral("sold to Ama")}});
        const RowDelegate rows({.height = 58});
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 400, 10);
        QCOMPARE(rows.sizeHint(option, model.index(0, 0)).height(), 58);
        QCOMPARE(rows.sizeHint(option, model.index(1, 0)).height(), 58 + RowLook::detailHeight);
    }

    // The title in the ink colour, the figure in red: at every width, no
    // title ink stands where the figure's begins.
    void theTitleGivesWayToTheFigure_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("chip");
        QTest::newRow("wide") << 900 << QString();
        QTest::newRow("narrow") << 320 << QString();
        QTest::newRow("narrow with a chip") << 320 << QStringLiteral("In transit");
    }
    void theTitleGivesWayToTheFigure()
    {
        QFETCH(int, width);
        QFETCH(QString, chip);
        RowTextsModel model;
        model.setRecords(
            {{.title = QStringLiteral("A very long title that will not fit in a narrow row at all, "
                                      "however it is written"),
              .chip = chip,
              .subtitle = QStringLiteral("subtitle"),
              .figure = QStringLiteral("GHS 1,234,567.00"),
              .figureTone = ColorRole::error}});
        const RowDelegate rows;
        QImage image(width, 60, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        rows.paint(&painter, option, model.index(0, 0));
        painter.end();
        const QList<int> figure = inkColumns(image, color(ColorRole::error));
        const QList<int> title = inkColumns(image.copy(0, 0, width, 30), color(ColorRole::onSurface));
        QVERIFY(!figure.isEmpty());
        QVERIFY(!title.isEmpty());
        QVERIFY2(
            title.last() < figure.first(),
            qPrintable(QStringLiteral("title to %1, figure from %2").arg(title.last()).arg(figure.first())));
    }
};

QTEST_MAIN(TestUiRows)

#include "tst_ui_rows.moc"

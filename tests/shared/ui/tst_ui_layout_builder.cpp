// The layout builder: where widgets land by role and share, plain-text form
// labels, and filling a layout that exists without touching its measures.
// The wrap grid: stretched and fixed widgets, how many to a row at a width.

#include "shared/ui/layout_builder.h"
// A screen holds both: the builder's names must not clash with the record list's.
#include "shared/ui/record_model.h"
#include "shared/ui/wrap_grid.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace tandivo;

class TestUiLayoutBuilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placesByRoleAndShare()
    {
        QWidget page;
        auto *top = new QWidget(&page);
        auto *wide = new QWidget(&page);
        auto *narrow = new QWidget(&page);
        for (QWidget *w : {top, wide, narrow}) {
            w->setMinimumHeight(20);
            w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        ui::VBox{top,
                 ui::HBox{ui::stretched(wide, 3), ui::Space{16}, ui::stretched(narrow, 1)}.spacing(
                     ui::Spacing::none),
                 ui::Stretch{}}
            .margins(ui::Margins::card)
            .spacing(ui::Spacing::group)
            .attachTo(&page);
        page.resize(432, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QCOMPARE(top->geometry().topLeft(), QPoint(16, 12));
        QCOMPARE(top->width(), 400);
        QCOMPARE(wide->y(), 12 + 20 + 12);
        // 400 less the gap, shared 3 to 1.
        QCOMPARE(wide->width(), 288);
        QCOMPARE(narrow->x(), 16 + 288 + 16);
        QCOMPARE(narrow->width(), 96);
    }

    void formLabelsArePlainAndBlankOnesSpan()
    {
        QWidget page;
        auto *name = new QLineEdit(&page);
        auto *note = new QLabel(QStringLiteral("note"), &page);
        auto *form = static_cast<QFormLayout *>(
            ui::FormRows{{QStringLiteral("<b>Name</b>"), name}, {QString(), note}}.attachTo(&page));
        QCOMPARE(form->rowCount(), 2);
        auto *caption = qobject_cast<QLabel *>(form->itemAt(0, QFormLayout::LabelRole)->widget());
        QVERIFY(caption);
        QCOMPARE(caption->textFormat(), Qt::PlainText);
        QCOMPARE(form->itemAt(1, QFormLayout::SpanningRole)->widget(), note);
    }

    void fillingKeepsTheLayoutsMeasures()
    {
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(5, 6, 7, 8);
        column->setSpacing(3);
        auto *a = new QLabel(&page);
        auto *b = new QLabel(&page);
        ui::VBox{a, ui::Space{10}, b}.fill(column);
        QCOMPARE(column->count(), 3);
        QCOMPARE(column->contentsMargins(), QMargins(5, 6, 7, 8));
        QCOMPARE(column->spacing(), 3);
        QCOMPARE(column->itemAt(2)->widget(), b);
    }

    // Stretched widgets share the row, none wider than the measure; fixed
    // ones keep their width, as many as fit. Three widgets in each.
    void wrapGrid_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QRect>("second");
        QTest::addColumn<int>("height");
        QTest::newRow("stretched, two just fit") << false << 412 << 2 << QRect(212, 0, 200, 130) << 272;
        QTest::newRow("stretched, a pixel more: three")
            << false << 413 << 3 << QRect(141, 0, 129, 130) << 130;
        QTest::newRow("stretched, narrow: one") << false << 100 << 1 << QRect(0, 142, 100, 130) << 414;
        QTest::newRow("fixed, two just fit") << true << 228 << 2 << QRect(118, 0, 110, 82) << 172;
        QTest::newRow("fixed, a pixel less: one") << true << 227 << 1 << QRect(0, 90, 110, 82) << 262;
        QTest::newRow("fixed, wide: all on one row") << true << 900 << 7 << QRect(118, 0, 110, 82) << 82;
    }
    void wrapGrid()
    {
        QFETCH(bool, fixed);
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(QRect, second);
        QFETCH(int, height);
        ui::WrapGrid grid(fixed ? ui::WrapGrid::Measures{110, 82, 8, ui::WrapGrid::fixed}
                                : ui::WrapGrid::Measures{200, 130, 12});
        for (int i = 0; i < 3; ++i)
            grid.addWidget(new QWidget);
        grid.resize(width, 600);
        grid.show(); // the resize reaches a shown widget
        QCOMPARE(grid.columnsFor(width), columns);
        QCOMPARE(grid.widgets().at(1)->geometry(), second);
        QCOMPARE(grid.heightForWidth(width), height);
        QCOMPARE(grid.minimumHeight(), height);
        grid.clear();
        QCOMPARE(grid.heightForWidth(width), 0);
        QCOMPARE(grid.minimumHeight(), 0);
    }
};

QTEST_MAIN(TestUiLayoutBuilder)
#include "tst_ui_layout_builder.moc"

// The layout builder: where widgets land by role and share, plain-text form
// labels, and filling a layout that exists without touching its measures.

#include "shared/ui/layout_builder.h"
// A screen holds both: the builder's names must not clash with the record list's.
#include "shared/ui/record_model.h"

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
};

QTEST_MAIN(TestUiLayoutBuilder)
#include "tst_ui_layout_builder.moc"

#include "shared/bottom_sheet.h"
#include "task_wait.h"

#include <QCoro/QCoroSignal>

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using namespace tandivo;

namespace {

QCoro::Task<int> openAndWait(BottomSheet *sheet)
{
    auto done = qCoro(sheet, &BottomSheet::finished);
    sheet->open();
    co_return co_await std::move(done);
}

} // namespace

class TestBottomSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensInsideTheWindowAndReturnsItsResult()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto *sheet = new BottomSheet(&window);
        auto *field = new QLineEdit(sheet);
        sheet->contentLayout()->addWidget(field);
        sheet->setHeightFactor(0.7);
        QPointer<BottomSheet> alive(sheet);

        QTimer::singleShot(0, sheet, [&] {
            QCOMPARE(BottomSheet::current(&window), sheet);
            QCOMPARE(sheet->parentWidget(), &window);
            QCOMPARE(sheet->height(), 420);
            QCOMPARE(sheet->geometry().bottom(), window.rect().bottom());
            sheet->accept();
        });
        QCOMPARE(test::wait(openAndWait(sheet)), int(BottomSheet::Accepted));
        QTRY_VERIFY(!alive); // deletes itself
        QCOMPARE(BottomSheet::current(&window), nullptr);
    }

    void escapeAndBackdropReject()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto *sheet = new BottomSheet(&window);
        QTimer::singleShot(0, sheet, [sheet] { QTest::keyClick(sheet, Qt::Key_Escape); });
        QCOMPARE(test::wait(openAndWait(sheet)), int(BottomSheet::Rejected));

        auto *second = new BottomSheet(&window);
        QTimer::singleShot(0, &window, [&window] {
            QWidget *backdrop = window.findChild<QWidget *>(QStringLiteral("sheetBackdrop"));
            QVERIFY(backdrop);
            QTest::mouseClick(backdrop, Qt::LeftButton, {}, QPoint(5, 5));
        });
        QCOMPARE(test::wait(openAndWait(second)), int(BottomSheet::Rejected));
    }

    void closesWithThePageThatOpenedIt()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto *page = new QWidget(&window);
        auto *sheet = new BottomSheet(page);
        QPointer<BottomSheet> alive(sheet);
        QTimer::singleShot(0, page, [page] { page->deleteLater(); });
        QCOMPARE(test::wait(openAndWait(sheet)), int(BottomSheet::Rejected));
        QTRY_VERIFY(!alive);
    }

    void notDismissibleIgnoresEscape()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto *sheet = new BottomSheet(&window);
        sheet->setDismissible(false);
        QTimer::singleShot(0, sheet, [sheet] {
            QTest::keyClick(sheet, Qt::Key_Escape);
            QVERIFY(sheet->isOpen());
            sheet->done(7);
        });
        QCOMPARE(test::wait(openAndWait(sheet)), 7);
    }
};

QTEST_MAIN(TestBottomSheet)
#include "tst_bottom_sheet.moc"

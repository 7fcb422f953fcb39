// The bottom sheet: inside its window, its result, Escape and the backdrop,
// the end of its page; the focus in its first field and never on a button,
// the question before a typed amount is thrown away, a height that follows
// its content and scrolls.
#include "shared/bottom_sheet.h"

#include "confirm_answer.h"
#include "task_wait.h"

#include "shared/ui/labels.h"

#include <QCoro/QCoroSignal>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tandivo;

namespace {

QCoro::Task<int> openAndWait(BottomSheet *sheet)
{
    auto done = qCoro(sheet, &BottomSheet::finished);
    sheet->open();
    co_return co_await std::move(done);
}

// A sheet as the cash entry sheet is made: its close button first, then an
// amount and a note.
struct EntrySheet
{
    QWidget window;
    BottomSheet *sheet;
    QToolButton *close;
    QLineEdit *amount;
    QLineEdit *note;

    EntrySheet()
    {
        window.resize(1366, 700);
        window.show();
        sheet = new BottomSheet(&window);
        close = new QToolButton(sheet);
        close->setObjectName(QStringLiteral("close"));
        QObject::connect(close, &QToolButton::clicked, sheet, &BottomSheet::dismiss);
        amount = new QLineEdit(sheet);
        amount->setObjectName(QStringLiteral("amount"));
        amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        note = new QLineEdit(sheet);
        for (QWidget *w :
             {static_cast<QWidget *>(close), static_cast<QWidget *>(amount), static_cast<QWidget *>(note)})
            sheet->contentLayout()->addWidget(w);
    }
};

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

    // It opens with the focus in its first field, not on the close button
    // before it (a space there would close it).
    void opensWithTheFocusInItsFirstField()
    {
        EntrySheet e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        e.sheet->open();
        QTRY_COMPARE(QApplication::focusWidget(), e.amount);
        e.sheet->reject();
    }

    // Without a field it opens with the focus on the first control that is
    // no button (a list), else on itself: a key press never checks a guest
    // out or takes money. Tab then reaches the first button.
    void neverOpensWithTheFocusOnAButton_data()
    {
        QTest::addColumn<QStringList>("controls"); // kind:name, in order
        QTest::addColumn<QString>("focused");      // empty: the sheet itself
        QTest::newRow("actions only") << QStringList{"button:checkOut", "button:addCharge"} << QString();
        QTest::newRow("a close button before an action")
            << QStringList{"tool:close", "button:cancelRental"} << QString();
        QTest::newRow("a list among buttons")
            << QStringList{"button:pickUp", "list:rows", "button:other"} << "rows";
    }
    void neverOpensWithTheFocusOnAButton()
    {
        QFETCH(QStringList, controls);
        QFETCH(QString, focused);
        QWidget window;
        window.resize(1366, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *sheet = new BottomSheet(&window);
        QWidget *firstButton = nullptr;
        for (const QString &control : controls) {
            const QString kind = control.section(u':', 0, 0);
            QWidget *w = kind == u"list"   ? static_cast<QWidget *>(new QListWidget(sheet))
                         : kind == u"tool" ? static_cast<QWidget *>(new QToolButton(sheet))
                                           : static_cast<QWidget *>(new QPushButton(control, sheet));
            w->setObjectName(control.section(u':', 1));
            if (kind != u"list" && !firstButton)
                firstButton = w;
            sheet->contentLayout()->addWidget(w);
        }
        sheet->open();
        QTRY_VERIFY(QApplication::focusWidget());
        QWidget *expected =
            focused.isEmpty() ? static_cast<QWidget *>(sheet) : sheet->findChild<QWidget *>(focused);
        QTRY_COMPARE(QApplication::focusWidget(), expected);
        if (focused.isEmpty()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), firstButton);
        }
        sheet->reject();
    }

    // A typed amount is not thrown away without a question: Escape, the
    // close button and the backdrop ask; "Keep editing" keeps the sheet,
    // "Discard" closes it. A note alone, or a rejection by the sheet's own
    // Cancel, closes at once.
    void closingAFilledSheetAsks_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asks");
        QTest::newRow("Escape, amount typed") << "escape"
                                              << "amount" << true;
        QTest::newRow("close button, amount typed") << "close"
                                                    << "amount" << true;
        QTest::newRow("backdrop, amount typed") << "backdrop"
                                                << "amount" << true;
        QTest::newRow("Cancel, amount typed") << "cancel"
                                              << "amount" << false;
        QTest::newRow("Escape, a note typed") << "escape"
                                              << "note" << false;
        QTest::newRow("Escape, amount set") << "escape"
                                            << "set" << false;
    }
    void closingAFilledSheetAsks()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(bool, asks);
        EntrySheet e;
        QVERIFY(QTest::qWaitForWindowActive(&e.window));
        QSignalSpy finished(e.sheet, &BottomSheet::finished);
        e.sheet->open();
        if (typed == u"amount")
            QTest::keyClicks(e.amount, QStringLiteral("250"));
        else if (typed == u"note")
            QTest::keyClicks(e.note, QStringLiteral("fuel"));
        else
            e.amount->setText(QStringLiteral("250.00"));
        const auto close = [&] {
            if (how == u"escape")
                QTest::keyClick(e.amount, Qt::Key_Escape);
            else if (how == u"close")
                e.close->click();
            else if (how == u"backdrop")
                QTest::mouseClick(e.window.findChild<QWidget *>(QStringLiteral("sheetBackdrop")),
                                  Qt::LeftButton, {}, QPoint(5, 5));
            else
                e.sheet->reject();
        };
        close();
        if (!asks) {
            QTRY_COMPARE(finished.count(), 1);
            QVERIFY(!test::openConfirm(&e.window));
            return;
        }
        QTRY_VERIFY(test::openConfirm(&e.window));
        QVERIFY(test::answerConfirm(&e.window, false)); // keep editing
        QTest::qWait(20);
        QCOMPARE(finished.count(), 0);
        QVERIFY(e.sheet->isOpen());
        QCOMPARE(e.amount->text(), QStringLiteral("250"));
        close();
        QTRY_VERIFY(test::openConfirm(&e.window));
        QVERIFY(test::answerConfirm(&e.window, true)); // discard
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(BottomSheet::Rejected));
    }

    // Sized to its content, the sheet grows with an error line or a block
    // that shows, up to 90% of the window; beyond, it scrolls and nothing in
    // it is squeezed.
    void aSheetSizedToItsContentGrowsThenScrolls()
    {
        EntrySheet e;
        auto *error = ui::wrappedLabel(QString(), ui::TextRole::error, e.sheet, QStringLiteral("error"));
        error->hide();
        e.sheet->contentLayout()->addWidget(error);
        auto *more = new QWidget(e.sheet);
        auto *column = new QVBoxLayout(more);
        QList<QLineEdit *> fields;
        for (int i = 0; i < 16; ++i) {
            fields << new QLineEdit(more);
            fields.last()->setMinimumHeight(40);
            column->addWidget(fields.last());
        }
        more->hide();
        e.sheet->contentLayout()->addWidget(more);
        e.sheet->open();
        const int opened = e.sheet->height();

        ui::showText(error, QStringLiteral("Enter an amount greater than zero."));
        QTRY_VERIFY(e.sheet->height() > opened);
        QCOMPARE(e.sheet->geometry().bottom(), e.window.rect().bottom());
        QVERIFY(error->height() >= error->heightForWidth(error->width()));

        more->show();
        QTRY_COMPARE(e.sheet->height(), int(e.window.height() * 0.9));
        auto *scroll = e.sheet->findChild<QScrollArea *>(QStringLiteral("sheetScroll"));
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
        for (QLineEdit *f : std::as_const(fields))
            QCOMPARE(f->height(), 40);
        QCOMPARE(e.amount->height(), e.amount->sizeHint().height());
        e.sheet->reject();
    }
};

QTEST_MAIN(TestBottomSheet)
#include "tst_bottom_sheet.moc"

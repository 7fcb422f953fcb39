// The dialog frame: its button row and keys, the busy confirm that runs work
// once and keeps the dialog on a failure, the width rule, the frame inside a
// page, and the waits that end when the dialog goes.
#include "gate.h"
#include "task_wait.h"

#include "shared/ui/busy_button.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/dialog_frame.h"

#include "core/user_error.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace tandivo;
using namespace tandivo::ui;

Q_DECLARE_METATYPE(tandivo::ui::DialogWidth)
Q_DECLARE_METATYPE(tandivo::ui::Confirm)

namespace {

// A frame with a field, "Not yet" and "Send".
struct Asked
{
    QWidget window;
    DialogFrame *dialog;
    QLineEdit *field;
    QPushButton *dismiss;
    BusyButton *confirm;

    explicit Asked(Confirm kind = Confirm::plain, int windowWidth = 1000)
    {
        window.resize(windowWidth, 700);
        window.show();
        dialog = new DialogFrame(&window, {.objectName = QStringLiteral("askedDialog"),
                                           .title = QStringLiteral("Send <b>it</b>?")});
        field = new QLineEdit(dialog);
        dialog->body()->addWidget(field);
        dismiss = dialog->addDismissButton(QStringLiteral("notYet"), QStringLiteral("Not yet"));
        confirm = dialog->addConfirmButton(QStringLiteral("send"), QStringLiteral("Send"), kind);
    }

    int open()
    {
        QSignalSpy finished(dialog, &QDialog::finished);
        dialog->open();
        field->setFocus();
        return finished.count();
    }
};

} // namespace

class TestUiDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theFrameShowsItsTitlePlainAndItsButtonsInOrder()
    {
        Asked a;
        a.dialog->addButton(ButtonRole::outlined, QStringLiteral("copy"), QStringLiteral("Copy"));
        auto *title = a.dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"));
        QCOMPARE(title->text(), QStringLiteral("Send <b>it</b>?"));
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(a.dialog->windowTitle(), QStringLiteral("Send <b>it</b>?"));
        QVERIFY(a.dialog->failureLine()->isHidden());
        a.open();
        // Left to right as added, after a stretch, on one line at the foot.
        QVERIFY(a.dismiss->x() < a.confirm->x());
        QVERIFY(a.confirm->x() < a.dialog->findChild<QPushButton *>(QStringLiteral("copy"))->x());
        QVERIFY(a.dismiss->y() > a.field->y());
        QCOMPARE(a.dismiss->text(), QStringLiteral("Not yet"));
        QVERIFY(a.confirm->isDefault());
        QVERIFY(!a.dismiss->isDefault());
    }

    void keys_data()
    {
        QTest::addColumn<Confirm>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("enter confirms") << Confirm::plain << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("escape dismisses") << Confirm::plain << int(Qt::Key_Escape) << int(QDialog::Rejected);
        // Ending something takes its own press.
        QTest::newRow("enter on a destructive one dismisses")
            << Confirm::destructive << int(Qt::Key_Return) << int(QDialog::Rejected);
    }

    void keys()
    {
        QFETCH(Confirm, kind);
        QFETCH(int, key);
        QFETCH(int, result);
        Asked a(kind);
        QSignalSpy finished(a.dialog, &QDialog::finished);
        a.open();
        QTest::keyClick(a.field, Qt::Key(key));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), result);
    }

    void aFailedCheckKeepsTheDialogOpen()
    {
        Asked a;
        QSignalSpy finished(a.dialog, &QDialog::finished);
        a.dialog->setConfirmCheck([&a] { return !a.field->text().isEmpty(); });
        a.open();
        a.confirm->click();
        QCOMPARE(finished.count(), 0);
        a.field->setText(QStringLiteral("x"));
        a.confirm->click();
        QCOMPARE(finished.count(), 1);
    }

    void theActionRunsOnceWhileBusyAndAFailureKeepsTheDialog()
    {
        Asked a;
        auto *other =
            a.dialog->addButton(ButtonRole::outlined, QStringLiteral("other"), QStringLiteral("Other"));
        auto *off = a.dialog->addButton(ButtonRole::outlined, QStringLiteral("off"), QStringLiteral("Off"));
        off->setEnabled(false);
        test::Gate gate;
        int runs = 0;
        a.dialog->setConfirmAction([&]() {
            ++runs;
            return test::after(&gate);
        });
        QSignalSpy finished(a.dialog, &QDialog::finished);
        a.open();
        a.field->setText(QStringLiteral("typed"));
        a.confirm->click();
        QVERIFY(a.dialog->isBusy());
        QVERIFY(a.confirm->isBusy());
        QVERIFY(!a.dismiss->isEnabled());
        QVERIFY(!other->isEnabled());
        QVERIFY(!a.field->isEnabled());
        // A second press, Enter and Escape change nothing while it runs.
        a.confirm->click();
        a.dialog->confirm();
        QTest::keyClick(a.dialog, Qt::Key_Escape);
        a.dialog->reject();
        QCOMPARE(runs, 1);
        QCOMPARE(finished.count(), 0);

        gate.fail(std::make_exception_ptr(UserError(QStringLiteral("The number is <i>not</i> registered."))));
        QTRY_VERIFY(!a.dialog->isBusy());
        QCOMPARE(finished.count(), 0);
        QVERIFY(a.dialog->failureLine()->isVisible());
        QCOMPARE(a.dialog->failureLine()->text(), QStringLiteral("The number is <i>not</i> registered."));
        QCOMPARE(a.dialog->failureLine()->textFormat(), Qt::PlainText);
        // Everything as it was: what was typed, the buttons that were on.
        QCOMPARE(a.field->text(), QStringLiteral("typed"));
        QVERIFY(a.field->isEnabled() && a.dismiss->isEnabled() && other->isEnabled());
        QVERIFY(!off->isEnabled());

        test::Gate second;
        a.dialog->setConfirmAction([&]() {
            ++runs;
            return test::after(&second);
        });
        a.confirm->click();
        QVERIFY(a.dialog->failureLine()->isHidden()); // the old failure goes with the new try
        second.open();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
        QCOMPARE(runs, 2);
    }

    void closedWhileTheActionRuns()
    {
        auto *a = new Asked;
        test::Gate gate;
        a->dialog->setConfirmAction([&gate]() { return test::after(&gate); });
        a->open();
        a->confirm->click();
        QPointer<DialogFrame> dialog(a->dialog);
        delete a; // the window, and the dialog with it
        QVERIFY(!dialog);
        gate.open();
        QTest::qWait(20); // nothing is touched after the dialog went
    }

    void widths_data()
    {
        QTest::addColumn<DialogWidth>("width");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("expected");
        QTest::newRow("narrow") << DialogWidth::narrow << 1366 << 360;
        QTest::newRow("regular") << DialogWidth::regular << 1366 << 420;
        QTest::newRow("wide") << DialogWidth::wide << 1366 << 440;
        QTest::newRow("a small window less 80") << DialogWidth::wide << 480 << 400;
        QTest::newRow("never below 280") << DialogWidth::regular << 300 << 280;
    }

    void widths()
    {
        QFETCH(DialogWidth, width);
        QFETCH(int, windowWidth);
        QFETCH(int, expected);
        QWidget window;
        window.resize(windowWidth, 600);
        auto *d = new DialogFrame(&window, {.objectName = QStringLiteral("d"),
                                            .title = QStringLiteral("A title that is long enough to wrap"),
                                            .width = width});
        d->body()->addWidget(new QLabel(QStringLiteral("body")));
        QCOMPARE(d->minimumWidth(), expected);
        QCOMPARE(d->maximumWidth(), expected);
    }

    void aDialogThatGrowsHasItsWidthAsTheLeast()
    {
        QWidget window;
        window.resize(1366, 700);
        auto *d = new DialogFrame(&window, {.objectName = QStringLiteral("d"),
                                            .title = QStringLiteral("Receipt"),
                                            .width = DialogWidth::content});
        auto *wide = new QWidget;
        wide->setMinimumWidth(700);
        d->body()->addWidget(wide);
        d->show();
        QVERIFY(d->width() >= 700);
        QVERIFY(d->minimumSizeHint().width() >= 700);
        d->hide();
    }

    void inThePageItCoversThePageAndAPressOnTheScrimDismisses()
    {
        QWidget window;
        window.resize(800, 600);
        auto *page = new QWidget(&window);
        page->setGeometry(0, 0, 800, 600);
        window.show();
        auto *d = new DialogFrame(page, {.objectName = QStringLiteral("inPage"),
                                         .title = QStringLiteral("Terms"),
                                         .presentation = Presentation::inPage});
        QPushButton *close = d->addDismissButton(QStringLiteral("close"), QStringLiteral("Close"));
        QPointer<DialogFrame> guard(d);
        d->open();
        QVERIFY(d->isVisible());
        QCOMPARE(d->window(), &window); // no window of its own
        QCOMPARE(d->geometry(), page->rect());
        page->resize(700, 500);
        QCOMPARE(d->geometry(), page->rect());
        // A press on the card stays there; one on the scrim dismisses, and the dialog goes.
        QWidget *card = d->findChild<QWidget *>(QStringLiteral("dialogCard"));
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 5));
        QVERIFY(guard && guard->isVisible());
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(!guard);
        Q_UNUSED(close);
    }

    void waitsEndWhenTheDialogGoes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answered");
        QTest::newRow("accepted") << "accept" << true;
        QTest::newRow("dismissed") << "reject" << false;
        QTest::newRow("its window gone") << "gone" << false;
    }

    void waitsEndWhenTheDialogGoes()
    {
        QFETCH(QString, how);
        QFETCH(bool, answered);
        auto *window = new QWidget;
        window->show();
        auto *d =
            new DialogFrame(window, {.objectName = QStringLiteral("d"), .title = QStringLiteral("Name")});
        auto *field = new QLineEdit(QStringLiteral("Ama"));
        d->body()->addWidget(field);
        d->addDismissButton(QStringLiteral("cancel"), QStringLiteral("Cancel"));
        d->addConfirmButton(QStringLiteral("ok"), QStringLiteral("OK"));
        QPointer<DialogFrame> guard(d);
        QTimer::singleShot(0, window, [&] {
            if (how == QLatin1String("accept"))
                d->confirmButton()->click();
            else if (how == QLatin1String("reject"))
                d->dismissButton()->click();
            else
                delete window;
        });
        std::function<QString(const DialogFrame &)> answerOf = [field](const DialogFrame &) {
            return field->text();
        };
        const std::optional<QString> answer = test::wait(askDialog(d, std::move(answerOf)));
        QCOMPARE(answer.has_value(), answered);
        if (answered)
            QCOMPARE(*answer, QStringLiteral("Ama"));
        QTRY_VERIFY(!guard); // deleted once the wait is over
        if (how != QLatin1String("gone"))
            delete window;
    }

    void showDialogWaitsUntilItCloses()
    {
        QWidget window;
        window.show();
        auto *d =
            new DialogFrame(&window, {.objectName = QStringLiteral("d"), .title = QStringLiteral("Done")});
        d->addConfirmButton(QStringLiteral("done"), QStringLiteral("Done"));
        QPointer<DialogFrame> guard(d);
        QTimer::singleShot(0, &window, [d] { d->confirmButton()->click(); });
        QCOMPARE(test::wait(showDialog(d)), std::optional<int>(QDialog::Accepted));
        QTRY_VERIFY(!guard);
    }
};

QTEST_MAIN(TestUiDialogs)
#include "tst_ui_dialogs.moc"

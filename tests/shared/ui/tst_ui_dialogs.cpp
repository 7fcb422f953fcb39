// The dialog frame: its button row and keys, the busy confirm that runs work
// once and keeps the dialog on a failure, the width rule, the frame inside a
// page, the waits that end when the dialog goes, the height that makes room
// for error lines, the focus on opening and the question before a typed
// amount is thrown away.
#include "confirm_answer.h"
#include "gate.h"
#include "task_wait.h"

#include "shared/ui/busy_button.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/form_field.h"
#include "shared/ui/money_field.h"

#include "core/user_error.h"
#include "services/sync/action_key.h"
#include "services/sync/action_kinds.h"
#include "shared/bottom_sheet.h"
#include "shared/ui/kept_notice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/qtestspontaneevent.h>

using namespace tandivo;
using namespace tandivo::ui;

// Drives real DialogFrame objects with simulated keys, clicks and events, then checks the result
// sent by QDialog::finished, the state of the widgets, their geometry and the focus. Two fixtures,
// Asked and Payment, build a dialog inside their own window, so the dialog goes when the fixture
// does. Work that would take time is held by a test::Gate, which lets a test look at the dialog
// while it is busy and then end the work with success or failure. Signal spies are set up before
// the step they watch, and QTRY checks are used where the outcome may need the event loop. These
// enums are declared as metatypes because the test tables carry them as columns.
Q_DECLARE_METATYPE(tandivo::ui::DialogWidth)
Q_DECLARE_METATYPE(tandivo::ui::Confirm)
Q_DECLARE_METATYPE(tandivo::ui::Presentation)

namespace {

// A frame with a field, "Not yet" and "Send".
struct Asked
{
    // Held by value and parent of the dialog, so destroying the fixture also deletes the dialog
    // and the widgets in it. The raw pointers below own nothing.
    QWidget window;
    DialogFrame *dialog;
    QLineEdit *field;
    QPushButton *dismiss;
    BusyButton *confirm;

    explicit Asked(Confirm kind = Confirm::plain, int windowWidth = 1000)
    {
        window.resize(windowWidth, 700);
        window.show();
        // The markup in the title is deliberate: a label that guessed the text format would show
        // bold text and hide the tags.
        dialog = new DialogFrame(&window, {.objectName = QStringLiteral("askedDialog"),
                                           .title = QStringLiteral("Send <b>it</b>?")});
        field = new QLineEdit(dialog);
        dialog->body()->addWidget(field);
        dismiss = dialog->addDismissButton(QStringLiteral("notYet"), QStringLiteral("Not yet"));
        confirm = dialog->addConfirmButton(QStringLiteral("send"), QStringLiteral("Send"), kind);
    }

    // Opens without blocking, unlike exec(), so the test goes on while the dialog is up. The spy
    // exists before the call, so the returned count is 0 for a dialog that stays open and 1 for
    // one that finished while opening.
    int open()
    {
        QSignalSpy finished(dialog, &QDialog::finished);
        dialog->open();
        field->setFocus();
        return finished.count();
    }
};

// A payment dialog as the screens make them: a help button before the
// fields, an amount, a note, "Cancel" and "Pay".
struct Payment
{
    QWidget window;
    // Initialised from the address of `window`, so it must stay declared after it; members are
    // built in the order of declaration.
    QWidget *page = new QWidget(&window);
    DialogFrame *dialog;
    MoneyField *amount = new MoneyField(QStringLiteral("amount"));
    FormField *amountField;
    QLineEdit *note;

    explicit Payment(Presentation presentation = Presentation::window)
    {
        window.resize(1366, 700);
        // The page is in no layout, so its size is set by hand. A dialog presented in the page
        // takes its area from this rectangle.
        page->setGeometry(window.rect());
        window.show();
        dialog = new DialogFrame(page, {.objectName = QStringLiteral("payDialog"),
                                        .title = QStringLiteral("Pay Kasapreko Distributors"),
                                        .presentation = presentation});
        // A tool button accepts focus by Tab, and it comes before the amount. Without it the test
        // of the opening focus would pass even if the dialog just took the first widget in the tab
        // order.
        auto *help = new QToolButton(dialog);
        help->setObjectName(QStringLiteral("help"));
        dialog->body()->addWidget(help);
        // `amount` was made without a parent; here it is handed to the form field that shows its
        // label and its error line.
        amountField = new FormField(amount, QStringLiteral("amount"), QStringLiteral("Amount"), dialog);
        dialog->body()->addWidget(amountField);
        auto *noteField = new FormField(QStringLiteral("note"), QStringLiteral("Note"), dialog);
        note = noteField->edit();
        dialog->body()->addWidget(noteField);
        dialog->addDismissButton(QStringLiteral("cancel"), QStringLiteral("Cancel"));
        dialog->addConfirmButton(QStringLiteral("pay"), QStringLiteral("Pay"));
    }

    bool open()
    {
        dialog->open();
        // For a dialog with its own window this waits for the dialog itself; for one in the page,
        // window() is the outer window. Focus checks and key handling need an active window, so
        // callers verify the result first.
        return QTest::qWaitForWindowActive(dialog->window());
    }
};

// The close event a window's own close button sends (a spontaneous one).
void closeAsTheWindowButtonDoes(QWidget *window)
{
    QCloseEvent close;
    // The flag has no public setter on QEvent; this Qt Test helper class gives access to it.
    QSpontaneKeyEvent::setSpontaneous(&close);
    // sendEvent() would clear the spontaneous flag before delivery, and the dialog would then see
    // a close asked for by the program. Calling notify() directly keeps it. Delivery is
    // synchronous, so an event on the stack is enough.
    qApp->notify(window, &close);
}

// The rectangle of `w` in `dialog`.
QRect inDialog(const QWidget *w, const QWidget *dialog)
{
    // mapTo() needs `dialog` to be an ancestor of `w`. Putting both rectangles in the dialog's
    // coordinates lets widgets with different parents be compared.
    return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. A failed check returns from the slot at
// once, so the lines after it do not run.
class TestUiDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theFrameShowsItsTitlePlainAndItsButtonsInOrder()
    {
        Asked a;
        // Added after the confirm button, so it must stand to the right of it: the order of the
        // calls decides, not the role.
        a.dialog->addButton(ButtonRole::outlined, QStringLiteral("copy"), QStringLiteral("Copy"));
        auto *title = a.dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"));
        QCOMPARE(title->text(), QStringLiteral("Send <b>it</b>?"));
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(a.dialog->windowTitle(), QStringLiteral("Send <b>it</b>?"));
        QVERIFY(a.dialog->failureLine()->isHidden());
        // Positions mean something only once the dialog is shown and its layout has placed the
        // widgets.
        a.open();
        // Left to right as added, after a stretch, on one line at the foot.
        QVERIFY(a.dismiss->x() < a.confirm->x());
        QVERIFY(a.confirm->x() < a.dialog->findChild<QPushButton *>(QStringLiteral("copy"))->x());
        QVERIFY(a.dismiss->y() > a.field->y());
        QCOMPARE(a.dismiss->text(), QStringLiteral("Not yet"));
        // The default button is the one that Enter presses from a field, so exactly the confirm
        // button must have this mark in a plain dialog.
        QVERIFY(a.confirm->isDefault());
        QVERIFY(!a.dismiss->isDefault());
    }

    void keys_data()
    {
        QTest::addColumn<Confirm>("kind");
        // Keys and results travel as plain int, so they need no metatype of their own; keys()
        // turns the key back into Qt::Key.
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
        // The key goes to the line edit, not to a button, so it has to travel from the field to
        // the dialog and its default button. In the destructive row Return must therefore end as
        // Rejected (0), where the plain one gives Accepted (1).
        QTest::keyClick(a.field, Qt::Key(key));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), result);
    }

    void aFailedCheckKeepsTheDialogOpen()
    {
        Asked a;
        QSignalSpy finished(a.dialog, &QDialog::finished);
        // The check is asked again at each press. With the field empty the first click is refused
        // and finished stays at 0; once the field holds "x" the same click closes the dialog.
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
        // Switched off before the run, so that the end of the run must bring back each button's
        // earlier state. Enabling everything afterwards would pass for `other` but fail for this
        // one.
        auto *off = a.dialog->addButton(ButtonRole::outlined, QStringLiteral("off"), QStringLiteral("Off"));
        off->setEnabled(false);
        test::Gate gate;
        int runs = 0;
        // The action returns a task that stays pending until the gate is opened or failed, so
        // click() comes back with the work still running. `runs` counts starts, not finished runs.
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
        // Calling confirm() and reject() directly goes past the disabled buttons, so the dialog
        // itself must refuse them while busy.
        a.dialog->confirm();
        QTest::keyClick(a.dialog, Qt::Key_Escape);
        a.dialog->reject();
        QCOMPARE(runs, 1);
        QCOMPARE(finished.count(), 0);

        // The text of a UserError is what the failure line shows. The tags in it must appear as
        // typed, hence the check for plain text further down.
        gate.fail(std::make_exception_ptr(UserError(QStringLiteral("The number is <i>not</i> registered."))));
        // Waits for the busy state to end before looking at the rest, since the failure may reach
        // the dialog through the event loop.
        QTRY_VERIFY(!a.dialog->isBusy());
        QCOMPARE(finished.count(), 0);
        QVERIFY(a.dialog->failureLine()->isVisible());
        QCOMPARE(a.dialog->failureLine()->text(), QStringLiteral("The number is <i>not</i> registered."));
        QCOMPARE(a.dialog->failureLine()->textFormat(), Qt::PlainText);
        // Everything as it was: what was typed, the buttons that were on.
        QCOMPARE(a.field->text(), QStringLiteral("typed"));
        QVERIFY(a.field->isEnabled() && a.dismiss->isEnabled() && other->isEnabled());
        QVERIFY(!off->isEnabled());

        // The first gate has already ended in failure, so the new try gets its own gate and an
        // action that waits on it.
        test::Gate second;
        a.dialog->setConfirmAction([&]() {
            ++runs;
            return test::after(&second);
        });
        a.confirm->click();
        // Looked at before the gate opens, so the line must be cleared when the new try starts and
        // not when it succeeds.
        QVERIFY(a.dialog->failureLine()->isHidden()); // the old failure goes with the new try
        second.open();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
        // One start for each of the two accepted presses; the presses made during the first run
        // added nothing.
        QCOMPARE(runs, 2);
    }

    void closedWhileTheActionRuns()
    {
        // On the heap, so the whole fixture can be deleted in the middle of the run. The gate
        // stays on the stack and outlives it, which lets the action end after its dialog is gone.
        auto *a = new Asked;
        test::Gate gate;
        a->dialog->setConfirmAction([&gate]() { return test::after(&gate); });
        a->open();
        a->confirm->click();
        QPointer<DialogFrame> dialog(a->dialog);
        delete a; // the window, and the dialog with it
        // A QPointer turns null when its object is destroyed, which proves that the dialog went
        // with the window before the gate opens.
        QVERIFY(!dialog);
        gate.open();
        // Gives the event loop time to run whatever the opened gate has queued; a continuation
        // that still used the dialog would do so here.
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
        // The window's width less 80 caps the dialog: 480 - 80 = 400, which is under the 440 of a
        // wide one.
        QTest::newRow("a small window less 80") << DialogWidth::wide << 480 << 400;
        // Here 300 - 80 = 220 falls under the floor, so 280 wins over both the cap and the regular
        // 420.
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
        // Equal minimum and maximum mean a fixed width. Nothing has been shown yet, so the width
        // must be settled while the dialog is built.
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
        // 700 is well over the 440 of the widest fixed choice, so the check passes only if the
        // content sets the width.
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
        // As a plain child of the page it reports the outer window as its own, where a separate
        // dialog window would report itself.
        QCOMPARE(d->window(), &window); // no window of its own
        QCOMPARE(d->geometry(), page->rect());
        // The dialog must follow at once: the next line compares without waiting, going from 800
        // by 600 to 700 by 500.
        page->resize(700, 500);
        QCOMPARE(d->geometry(), page->rect());
        // A press on the card stays there; one on the scrim dismisses, and the dialog goes.
        QWidget *card = d->findChild<QWidget *>(QStringLiteral("dialogCard"));
        // Five pixels below the card's top edge, in the middle. A mouse press that the card let
        // through would reach the dialog behind it and count as one on the scrim.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 5));
        QVERIFY(guard && guard->isVisible());
        // The corner of the dialog lies outside the card, so this press lands on the scrim.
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
        // On the heap because one row deletes it during the wait.
        auto *window = new QWidget;
        window->show();
        auto *d =
            new DialogFrame(window, {.objectName = QStringLiteral("d"), .title = QStringLiteral("Name")});
        auto *field = new QLineEdit(QStringLiteral("Ama"));
        d->body()->addWidget(field);
        d->addDismissButton(QStringLiteral("cancel"), QStringLiteral("Cancel"));
        d->addConfirmButton(QStringLiteral("ok"), QStringLiteral("OK"));
        QPointer<DialogFrame> guard(d);
        // Queued before the wait starts and run by the event loop that the wait spins, so the
        // dialog is already being asked when the timer fires. Pressing the button directly here
        // would come too early.
        QTimer::singleShot(0, window, [&] {
            if (how == QLatin1String("accept"))
                d->confirmButton()->click();
            else if (how == QLatin1String("reject"))
                d->dismissButton()->click();
            else
                delete window;
        });
        // Reads the field while the dialog still exists and returns the text by value, so the
        // answer stays valid after the dialog is deleted.
        std::function<QString(const DialogFrame &)> answerOf = [field](const DialogFrame &) {
            return field->text();
        };
        // A dismissed dialog and one destroyed with its window both give an empty optional. The
        // last case must end the wait too, or the test would hang.
        const std::optional<QString> answer = test::wait(askDialog(d, std::move(answerOf)));
        QCOMPARE(answer.has_value(), answered);
        if (answered)
            QCOMPARE(*answer, QStringLiteral("Ama"));
        QTRY_VERIFY(!guard); // deleted once the wait is over
        // In the "gone" row the timer has already deleted the window; a second delete would be
        // undefined behaviour.
        if (how != QLatin1String("gone"))
            delete window;
    }

    // An error under a field takes room: the dialog is as tall as its content
    // at its width, the line whole above the buttons; it goes back once the
    // error is mended.
    void anErrorLineMakesRoom()
    {
        Payment p;
        QVERIFY(p.open());
        // The height before the error, kept to check that the dialog returns to exactly this size.
        const int opened = p.dialog->height();
        // Long enough to wrap at the dialog's width. A line that fitted on one row would not show
        // whether the height follows the wrapped text.
        p.amountField->setError(
            QStringLiteral("That is more than you owe this supplier (GHS 1,234,567.89). Pay "
                           "at most what the bills still owe."));
        auto *error = p.dialog->findChild<QLabel *>(QStringLiteral("amountError"));
        // Retried because the layout settles through posted events. The expected height is
        // computed for the dialog's present width, since wrapped text has no single height.
        QTRY_COMPARE(p.dialog->height(), p.dialog->layout()->totalHeightForWidth(p.dialog->width()));
        QVERIFY(p.dialog->height() > opened);
        QVERIFY(error->height() >= error->heightForWidth(error->width()));
        QVERIFY(p.dialog->rect().contains(inDialog(error, p.dialog)));
        QVERIFY(inDialog(error, p.dialog).bottom() < inDialog(p.dialog->confirmButton(), p.dialog).top());
        // The room must come from a taller dialog and not from squeezing the amount below its
        // minimum.
        QVERIFY(p.amount->height() >= p.amount->minimumSizeHint().height());
        p.amountField->setError(std::nullopt);
        QTRY_COMPARE(p.dialog->height(), opened);
    }

    // It opens with the focus in its first field, not on a button before it.
    void opensWithTheFocusInItsFirstField_data()
    {
        QTest::addColumn<Presentation>("presentation");
        QTest::newRow("a window") << Presentation::window;
        QTest::newRow("in the page") << Presentation::inPage;
    }
    void opensWithTheFocusInItsFirstField()
    {
        QFETCH(Presentation, presentation);
        Payment p(presentation);
        QVERIFY(p.open());
        // Retried because focus can arrive after the window turns active. The help button, added
        // first, must not have it.
        QTRY_COMPARE(QApplication::focusWidget(), p.amount);
    }

    // A typed amount is not thrown away without a question: Escape, the
    // window's close button and a press on the scrim ask; "Keep editing"
    // keeps it, "Discard" closes. "Cancel" closes at once, as does anything
    // with no typed amount (a note, an amount the program set).
    void closingAFilledDialogAsks_data()
    {
        QTest::addColumn<Presentation>("presentation");
        QTest::addColumn<QString>("how");
        // "set" gives the amount through setValue(), without keys, which must not count as typed.
        QTest::addColumn<QString>("typed"); // "amount", "note", "set"
        QTest::addColumn<bool>("asks");
        QTest::newRow("Escape, amount typed") << Presentation::window << "escape"
                                              << "amount" << true;
        QTest::newRow("close button, amount typed") << Presentation::window << "close"
                                                    << "amount" << true;
        // Uses the page presentation because there the dialog covers the page and has a scrim
        // around its card to press.
        QTest::newRow("scrim, amount typed") << Presentation::inPage << "scrim"
                                             << "amount" << true;
        QTest::newRow("Cancel, amount typed") << Presentation::window << "cancel"
                                              << "amount" << false;
        QTest::newRow("Escape, a note typed") << Presentation::window << "escape"
                                              << "note" << false;
        QTest::newRow("Escape, amount set") << Presentation::window << "escape"
                                            << "set" << false;
    }
    void closingAFilledDialogAsks()
    {
        QFETCH(Presentation, presentation);
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(bool, asks);
        Payment p(presentation);
        QSignalSpy finished(p.dialog, &QDialog::finished);
        QVERIFY(p.open());
        if (typed == u"amount")
            QTest::keyClicks(p.amount, QStringLiteral("1500"));
        else if (typed == u"note")
            QTest::keyClicks(p.note, QStringLiteral("for March"));
        else
            p.amount->setValue(1500);
        // Leaving the field reformats the text. That must not make the dialog forget that the
        // amount was typed.
        QTest::keyClick(p.amount, Qt::Key_Tab); // shown again as "1,500.00", still typed
        // A lambda because the same way of closing is tried twice in the rows that ask. Escape
        // goes to the widget that now has the focus, which Tab has moved away from the amount.
        const auto close = [&] {
            if (how == u"escape")
                QTest::keyClick(p.dialog->focusWidget(), Qt::Key_Escape);
            else if (how == u"close")
                closeAsTheWindowButtonDoes(p.dialog);
            else if (how == u"scrim")
                QTest::mouseClick(p.dialog, Qt::LeftButton, {}, QPoint(3, 3));
            else
                p.dialog->dismissButton()->click();
        };
        close();
        if (!asks) {
            QTRY_COMPARE(finished.count(), 1);
            // Finishing is not enough: a question left open beside a closed dialog would also be
            // wrong.
            QVERIFY(!test::openConfirm(p.dialog));
            return;
        }
        QTRY_VERIFY(test::openConfirm(p.dialog));
        QVERIFY(test::answerConfirm(p.dialog, false)); // keep editing
        // Leaves time for a late close to show itself; checking at once could miss one still
        // queued.
        QTest::qWait(20);
        QCOMPARE(finished.count(), 0);
        QVERIFY(p.dialog->isVisible());
        QCOMPARE(p.amount->text(), QStringLiteral("1,500.00"));
        // Keeping the amount answers only that one attempt, so the second must bring the question
        // again.
        close();
        QTRY_VERIFY(test::openConfirm(p.dialog));
        QVERIFY(test::answerConfirm(p.dialog, true)); // discard
        QTRY_COMPARE(finished.count(), 1);
        // Discarding counts as a dismissal, so whoever waits on the dialog gets Rejected and not a
        // payment.
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    }

    // A hide the system sends (the window minimised) closes nothing: the kept
    // action stays with its open sheet, so its next press keeps its client
    // UUID; closing the sheet lets it go to the sync loop.
    void aKeptActionStaysWithItsSheetUntilItCloses()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto *sheet = new BottomSheet(&window);
        ActionKey key;
        // Asking again with the same text must return this same UUID for as long as the action is
        // kept.
        const QString uuid = key.uuidFor(QStringLiteral("expense 33.25"));
        key.setKept(actions::expense, true);
        // Ties the key to the sheet before it opens, so its real close releases the kept action.
        ui::tellKeptOnClose(sheet, key);
        sheet->open();
        QTRY_VERIFY(sheet->isVisible());
        // Only the event is delivered; the sheet is not really hidden. That isolates the reaction
        // to a spontaneous hide from that to a close.
        QHideEvent minimised;
        QSpontaneKeyEvent::setSpontaneous(&minimised);
        qApp->notify(sheet, &minimised); // as delivered, spontaneous (sendEvent would clear it)
        QVERIFY(key.isKept());
        QCOMPARE(key.uuidFor(QStringLiteral("expense 33.25")), uuid);
        // A real close, unlike the hide above, so now the key must let the action go.
        sheet->reject();
        QTRY_VERIFY(!key.isKept());
    }

    void showDialogWaitsUntilItCloses()
    {
        QWidget window;
        window.show();
        auto *d =
            new DialogFrame(&window, {.objectName = QStringLiteral("d"), .title = QStringLiteral("Done")});
        d->addConfirmButton(QStringLiteral("done"), QStringLiteral("Done"));
        QPointer<DialogFrame> guard(d);
        // Queued first, since the wait below does not return until the dialog closes. With no
        // check or action set, the click accepts at once.
        QTimer::singleShot(0, &window, [d] { d->confirmButton()->click(); });
        QCOMPARE(test::wait(showDialog(d)), std::optional<int>(QDialog::Accepted));
        QTRY_VERIFY(!guard);
    }
};

// Provides main() with a QApplication, which widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestUiDialogs)
#include "tst_ui_dialogs.moc"

// Form fields and their rules, the form's save, field errors from the
// service, dirty tracking, and the question before leaving unsaved changes.
#include "confirm_answer.h"
#include "gate.h"
#include "task_wait.h"

#include "shared/navigation/navigator.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/form_page.h"
#include "shared/ui/money_field.h"
#include "shared/ui/quantity_field.h"
#include "shared/ui/roles.h"
#include "shared/ui/rows.h"

#include "data/remote/api_exception.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace tandivo;
using namespace tandivo::ui;

using FieldMaker = std::function<FormField *(QWidget *)>;
// Lets a maker be a cell of a data table. Rows hold makers and not fields because a field needs a
// parent window, which exists only while the row's test runs.
Q_DECLARE_METATYPE(FieldMaker)

namespace {

// isVisibleTo(w) tells whether the label would show if w were shown, so this also works on a
// window that never was. A hidden or missing label reads as empty text.
QString lineText(const QWidget *w, const QString &name)
{
    const auto *l = w->findChild<QLabel *>(name);
    return l && l->isVisibleTo(w) ? l->text() : QString();
}

// A page with a name and an email field, Save and Cancel, and a failure line.
struct FormPage
{
    // Builds the page with a parent or without one. The struct has no destructor that deletes the
    // page, so a test without a parent or navigator for it deletes p.page itself.
    explicit FormPage(QWidget *parent = nullptr) : page(new QWidget(parent))
    {
        auto *column = new QVBoxLayout(page);
        name = new FormField(QStringLiteral("name"), QStringLiteral("Name"), page);
        name->setRequired(QStringLiteral("Name is required"));
        // Email has a rule but is not required, so an empty email does not stop a save.
        email = new FormField(QStringLiteral("email"), QStringLiteral("Email"), page);
        email->addRule(rules::email(QStringLiteral("Enter a valid email")));
        failure = new QLabel(page);
        failure->hide();
        save = new BusyButton(QStringLiteral("save"), QStringLiteral("Save"), page);
        cancel = new QPushButton(QStringLiteral("Cancel"), page);
        for (QWidget *w :
             {static_cast<QWidget *>(name), static_cast<QWidget *>(email), static_cast<QWidget *>(failure),
              static_cast<QWidget *>(save), static_cast<QWidget *>(cancel)})
            column->addWidget(w);
        form = new Form(page);
        form->addField(name);
        // The service calls this field "emailAddress" while the form calls it "email"; the second
        // argument ties the two together for errors that come back.
        form->addField(email, QStringLiteral("emailAddress"));
        form->setButtons(save, cancel);
        form->setFailureLine(failure, QStringLiteral("Could not save: "));
        // The action captures this, so the struct must outlive any save under way. The count goes
        // up before the wait, so a save still hanging at the gate is counted too.
        form->setSaveAction([this]() -> QCoro::Task<> {
            ++saves;
            co_await test::after(&gate);
        });
    }

    // All of these widgets and the form are children of page and go with it, leaving the pointers
    // dangling. The gate and the counter belong to the struct and outlive the page, which the test
    // of closing while saving relies on.
    QWidget *page;
    FormField *name;
    FormField *email;
    QLabel *failure;
    BusyButton *save;
    QPushButton *cancel;
    Form *form;
    // Holds a save in the middle until the test opens it or makes it fail.
    test::Gate gate;
    int saves = 0;
};

} // namespace

class TestUiForms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Object names are derived from the field's name: "email" gives emailField, emailLabel,
    // emailHelper and emailError, and the input is plain "email". Other tests here find the labels
    // by these names.
    void aFieldIsNamedAfterItsName()
    {
        QWidget window;
        FormField field(QStringLiteral("email"), QStringLiteral("Email"), &window);
        field.setRequired(QStringLiteral("Email is required"));
        QCOMPARE(field.objectName(), QStringLiteral("emailField"));
        QCOMPARE(field.input()->objectName(), QStringLiteral("email"));
        // The star comes from setRequired, not from the caption passed in.
        QCOMPARE(field.findChild<QLabel *>(QStringLiteral("emailLabel"))->text(), QStringLiteral("Email *"));
        QVERIFY(field.findChild<QLabel *>(QStringLiteral("emailHelper")));
        QVERIFY(field.findChild<QLabel *>(QStringLiteral("emailError")));
        // Plain text keeps a caption that contains markup from being rendered as rich text.
        QCOMPARE(field.findChild<QLabel *>(QStringLiteral("emailLabel"))->textFormat(), Qt::PlainText);
    }

    // Fields side by side keep their captions and inputs on one line when one
    // of them shows an error under it.
    void sideBySideFieldsStayTopAligned()
    {
        QWidget page;
        page.resize(800, 600);
        auto *column = new QVBoxLayout(&page);
        auto *city = new FormField(QStringLiteral("city"), QStringLiteral("City"));
        auto *region = new FormField(QStringLiteral("region"), QStringLiteral("Region"));
        column->addWidget(sideBySide({city, region}));
        column->addStretch(1);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Measures the input's top in the coordinates of the field's parent, so a shift of the
        // whole field within the row counts as well as one inside the field.
        const auto top = [](FormField *f) { return f->input()->mapTo(f->parentWidget(), QPoint(0, 0)).y(); };
        QCOMPARE(top(city), top(region));
        // Only one field gets the long error, so the two now need different heights. A row that
        // centred its fields would move one input.
        region->setError(QStringLiteral("Region is required and must be one of the sixteen regions of the country"));
        QTRY_VERIFY(region->findChild<QLabel *>(QStringLiteral("regionError"))->isVisible());
        // Layouts settle through posted events, so positions read at once could still be the old
        // ones.
        QTest::qWait(20);
        QCOMPARE(top(city), top(region));
        // The spare height must not go into the neighbour's input either.
        QCOMPARE(city->input()->height(), region->input()->height());
    }

    void fieldsInACentredColumnAreNotSqueezed()
    {
        QWidget page;
        page.resize(800, 600);
        QVBoxLayout *column = centredColumn(&page, 360);
        auto *email = new FormField(QStringLiteral("email"), QStringLiteral("Email"));
        column->addWidget(email);
        column->addWidget(new FormField(QStringLiteral("password"), QStringLiteral("Password")));
        column->addWidget(
            new QLabel(QStringLiteral("A long notice that wraps over two lines or more in a column "
                                      "of at most three hundred and sixty pixels.")));
        // The notice was added third, so it is at index 2. The layout item gives a plain QWidget,
        // hence the property by name. Once it wraps, its height depends on its width, which is
        // what could take room from the fields.
        column->itemAt(2)->widget()->setProperty("wordWrap", true);
        page.show();
        QTRY_VERIFY(email->height() >= email->sizeHint().height());
        // The field's own size is not enough: its input must also lie fully inside it and not be
        // cut off at the bottom.
        QVERIFY(email->input()->geometry().bottom() < email->height());
        // The page is 800 wide, so 360 shows that the column reaches its limit and stops there.
        QCOMPARE(email->parentWidget()->width(), 360);
    }

    // Each row gives a maker, the text to type and the error expected, where an empty error means
    // the text is valid.
    void rules_data()
    {
        QTest::addColumn<FieldMaker>("make");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        const FieldMaker required = [](QWidget *p) {
            auto *f = new FormField(QStringLiteral("f"), QStringLiteral("F"), p);
            f->setRequired(QStringLiteral("Required"));
            return f;
        };
        const FieldMaker email = [](QWidget *p) {
            auto *f = new FormField(QStringLiteral("f"), QStringLiteral("F"), p);
            f->addRule(rules::email(QStringLiteral("Enter a valid email")));
            return f;
        };
        // Two rules on one field, allowing 6 to 8 characters: 5 breaks the first, 9 breaks the
        // second and 7 passes both.
        const FieldMaker lengths = [](QWidget *p) {
            auto *f = new FormField(QStringLiteral("f"), QStringLiteral("F"), p);
            f->addRule(rules::minLength(6, QStringLiteral("At least 6 characters")));
            f->addRule(rules::maxLength(8, QStringLiteral("At most 8 characters")));
            return f;
        };
        // The field is built round an input of its own here. The checks on amounts come with
        // MoneyField, as no rule is added.
        const FieldMaker money = [](QWidget *p) {
            return new FormField(new MoneyField, QStringLiteral("f"), QStringLiteral("F"), p);
        };
        const FieldMaker requiredMoney = [](QWidget *p) {
            auto *f = new FormField(new MoneyField, QStringLiteral("f"), QStringLiteral("F"), p);
            f->setRequired(QStringLiteral("Enter a price"));
            return f;
        };
        const FieldMaker quantity = [](QWidget *p) {
            return new FormField(new QuantityField, QStringLiteral("f"), QStringLiteral("F"), p);
        };
        QTest::newRow("required, empty") << required << ""
                                         << "Required";
        QTest::newRow("required, blanks only") << required << "   "
                                               << "Required";
        QTest::newRow("required, given") << required << "Ama"
                                         << "";
        // The email rule lets an empty text pass and leaves it to setRequired; otherwise an
        // optional email could not be left blank.
        QTest::newRow("email, empty is another rule's") << email << ""
                                                        << "";
        QTest::newRow("email, no dot") << email << "ama@shop"
                                       << "Enter a valid email";
        QTest::newRow("email, blank inside") << email << "a ma@shop.gh"
                                             << "Enter a valid email";
        // Blanks around the address are ignored, while the blank inside it in the row above is an
        // error.
        QTest::newRow("email, fine with blanks around") << email << " ama@shop.gh "
                                                        << "";
        QTest::newRow("length, short") << lengths << "12345"
                                       << "At least 6 characters";
        QTest::newRow("length, long") << lengths << "123456789"
                                      << "At most 8 characters";
        QTest::newRow("length, fine") << lengths << "1234567"
                                      << "";
        // A comma is read as a grouping mark and has to stand where thousands are split: "12,34"
        // is refused, "1,234.50" further down is accepted.
        QTest::newRow("money, unreadable") << money << "12,34"
                                           << "Enter an amount such as 1,234.50";
        // This reads as a number but is out of range, so it gets another message than text that
        // cannot be read.
        QTest::newRow("money, negative") << money << "-5"
                                         << "Enter an amount of 0 or more";
        // Empty is "no value" and not "unreadable", so only the required variant in the next row
        // complains.
        QTest::newRow("money, empty is no value") << money << ""
                                                  << "";
        QTest::newRow("money, required and empty") << requiredMoney << ""
                                                   << "Enter a price";
        QTest::newRow("money, grouped") << requiredMoney << "1,234.50"
                                        << "";
        QTest::newRow("quantity, letters") << quantity << "2 kg"
                                           << "Enter a quantity such as 2 or 1.5";
    }

    // The three views of a field's state must agree: what validate() returns, the stored error and
    // the invalid mark on the input.
    void rules()
    {
        QFETCH(FieldMaker, make);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QWidget window;
        FormField *f = make(&window);
        f->edit()->setText(typed);
        QCOMPARE(f->validate(), error.isEmpty());
        // No error becomes an empty string, matching how the rows write a valid text.
        QCOMPARE(f->error().value_or(QString()), error);
        QCOMPARE(isInvalid(f->input()), !error.isEmpty());
    }

    void anErrorReplacesTheHelperUntilTheUserMendsIt()
    {
        QWidget window;
        auto *f = new FormField(QStringLiteral("password"), QStringLiteral("Password"), &window);
        f->setHelper(QStringLiteral("At least 6 characters"));
        window.show();
        QCOMPARE(lineText(&window, QStringLiteral("passwordHelper")),
                 QStringLiteral("At least 6 characters"));
        f->setError(QStringLiteral("Too short"));
        // The helper is hidden, not emptied, so it can come back once the error goes.
        QCOMPARE(lineText(&window, QStringLiteral("passwordHelper")), QString());
        QCOMPARE(lineText(&window, QStringLiteral("passwordError")), QStringLiteral("Too short"));
        // A single edit drops the error without running the rules again. This one was set from
        // outside, and the field has no rule that could clear it.
        QTest::keyClicks(f->edit(), QStringLiteral("x"));
        QCOMPARE(f->error(), std::nullopt);
        QVERIFY(!isInvalid(f->input()));
        QCOMPARE(lineText(&window, QStringLiteral("passwordHelper")),
                 QStringLiteral("At least 6 characters"));
    }

    // A name pasted with control characters (NUL, BEL, a line break) keeps
    // only its letters, as the field shows and the form reads it; a
    // direction mark is a letter of the name and stays.
    void aNamesControlCharactersNeverEnter()
    {
        FormField f(QStringLiteral("supplierName"), QStringLiteral("Name"));
        QSignalSpy changed(&f, &FormField::valueChanged);
        // QStringLiteral takes its length from the array, so the NUL does not end the text early.
        // BEL, NUL and the line break must go, joining the letters on both sides of each, while
        // U+202E at the end stays.
        f.edit()->insert(QStringLiteral("Kasa\u0007preko\u0000 Dist\nributors\u202E"));
        QCOMPARE(f.edit()->text(), QStringLiteral("Kasapreko Distributors\u202E"));
        QCOMPARE(f.value(), f.edit()->text());
        // Cleaning the text must not show as a second change: one insert, one signal.
        QCOMPARE(changed.count(), 1);
    }

    void aNumberThatDoesNotReadIsNamedOnLeaving()
    {
        QWidget window;
        auto *f = new FormField(new MoneyField, QStringLiteral("price"), QStringLiteral("Price"), &window);
        QTest::keyClicks(f->edit(), QStringLiteral("1.2.3"));
        // No error appears while typing, since a number half typed often does not read yet.
        QCOMPARE(f->error(), std::nullopt);
        // The signal is sent by hand because the window is never shown, so there is no focus to
        // lose.
        Q_EMIT f->edit()->editingFinished();
        QCOMPARE(f->error(), std::optional<QString>(QStringLiteral("Enter an amount such as 1,234.50")));
    }

    // A field that goes while its number input has the focus: the input
    // reports editing finished as the going field hides it.
    void aFieldGoesQuietlyWhileItsInputHasTheFocus()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *f = new FormField(new MoneyField, QStringLiteral("price"), QStringLiteral("Price"), &window);
        layout->addWidget(f);
        window.show();
        window.activateWindow();
        // An input can hold the keyboard focus only in an active window, and without the focus the
        // case under test would not arise.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        f->edit()->setFocus();
        QTest::keyClicks(f->edit(), QStringLiteral("1.2.3"));
        QTRY_VERIFY(f->edit()->hasFocus());
        QSignalSpy finished(f->edit(), &QLineEdit::editingFinished);
        // Becomes null when the input is destroyed, which shows that deleting the field took its
        // input along.
        QPointer<QLineEdit> input = f->edit();
        delete f;
        QVERIFY(!input);
        QCOMPARE(finished.count(), 1); // it did report, to nobody
    }

    void valuesOfWrappedInputs()
    {
        QWidget window;
        auto *combo = new QComboBox;
        // The first text is what the user sees, the second is the item's data, and value() returns
        // the data.
        combo->addItem(QStringLiteral("Retail"), QStringLiteral("RETAIL"));
        combo->addItem(QStringLiteral("Hotel"), QStringLiteral("HOTEL"));
        // These fields are on the stack though the window is their parent. They are declared after
        // it and so destroyed first, each leaving the window's list of children; the other way
        // round the window would delete them too.
        FormField type(combo, QStringLiteral("type"), QStringLiteral("Type"), &window);
        auto *check = new QCheckBox(QStringLiteral("Active"));
        FormField active(check, QStringLiteral("active"), QStringLiteral("Active"), &window);
        auto *date = new QDateEdit(QDate(2026, 3, 14));
        FormField day(date, QStringLiteral("day"), QStringLiteral("Day"), &window);
        auto *price = new MoneyField;
        FormField money(price, QStringLiteral("price"), QStringLiteral("Price"), &window);

        QSignalSpy typeChanged(&type, &FormField::valueChanged);
        QCOMPARE(type.value(), QStringLiteral("RETAIL"));
        combo->setCurrentIndex(1);
        // value() is always text, whatever the input: item data for a combo box, "true" or "false"
        // for a check box, an ISO date for a date edit.
        QCOMPARE(type.value(), QStringLiteral("HOTEL"));
        QCOMPARE(typeChanged.count(), 1);
        QCOMPARE(active.value(), QStringLiteral("false"));
        check->setChecked(true);
        QCOMPARE(active.value(), QStringLiteral("true"));
        QCOMPARE(day.value(), QStringLiteral("2026-03-14"));
        price->setText(QStringLiteral("1,234.5"));
        // The number, not its spelling, so that "1234.50" typed over it is no change.
        QCOMPARE(money.value(), QStringLiteral("1234.50"));
        // edit() is null when the wrapped input is no line edit, so callers must check it for such
        // fields. For an amount it is the wrapped input itself.
        QCOMPARE(type.edit(), nullptr);
        QCOMPARE(money.edit(), price);
    }

    void dirtyFollowsTheValuesNotTheKeystrokes()
    {
        FormPage p;
        p.name->edit()->setText(QStringLiteral("Ama"));
        // Makes "Ama" the text that later values are compared with. The spy is created after this,
        // so it counts only changes from here on.
        p.form->markClean();
        QSignalSpy dirty(p.form, &Form::dirtyChanged);
        QVERIFY(!p.form->isDirty());
        // "Amas" differs from the clean "Ama" and makes the form dirty; Backspace restores "Ama"
        // and makes it clean, with no call to markClean.
        QTest::keyClicks(p.name->edit(), QStringLiteral("s"));
        QVERIFY(p.form->isDirty());
        QTest::keyClick(p.name->edit(), Qt::Key_Backspace);
        QVERIFY(!p.form->isDirty());
        // One signal for each flip of the state, first true and then false.
        QCOMPARE(dirty.count(), 2);
        QCOMPARE(dirty.at(0).at(0).toBool(), true);
        QCOMPARE(dirty.at(1).at(0).toBool(), false);
        delete p.page;
    }

    void saveChecksTheRulesFirst()
    {
        FormPage p;
        p.email->edit()->setText(QStringLiteral("not an email"));
        // Both fields are wrong and both must be marked, so checking does not stop at the first.
        // The action never starts, and the wait ends although nobody opens the gate.
        QCOMPARE(test::wait(p.form->save()), false);
        QCOMPARE(p.saves, 0);
        QCOMPARE(p.name->error(), std::optional<QString>(QStringLiteral("Name is required")));
        QCOMPARE(p.email->error(), std::optional<QString>(QStringLiteral("Enter a valid email")));
        delete p.page;
    }

    void saveIsBusyOnceAndEndsClean()
    {
        FormPage p;
        QSignalSpy saved(p.form, &Form::saved);
        p.name->edit()->setText(QStringLiteral("Ama"));
        QVERIFY(p.form->isDirty());
        p.save->click();
        // The save runs inside click() as far as the gate, so the busy state is there as soon as
        // click() returns.
        QVERIFY(p.save->isBusy());
        QVERIFY(!p.save->isEnabled());
        QVERIFY(!p.cancel->isEnabled());
        // A click on a disabled button does nothing, so this tests the button, and the direct call
        // below tests the form's own guard.
        p.save->click();
        QCOMPARE(test::wait(p.form->save()), false); // a second save while one runs does nothing
        QCOMPARE(p.saves, 1);
        p.gate.open();
        QTRY_COMPARE(saved.count(), 1);
        QVERIFY(!p.save->isBusy());
        QVERIFY(p.cancel->isEnabled());
        // A successful save makes the saved values the new clean state.
        QVERIFY(!p.form->isDirty());
        delete p.page;
    }

    void theServicesFieldErrorsGoToTheirFields()
    {
        FormPage p;
        p.page->show();
        p.name->edit()->setText(QStringLiteral("Ama"));
        p.email->edit()->setText(QStringLiteral("ama@shop.gh"));
        // Fails the gate once the save is waiting at it, so the error travels through the action
        // as a real refusal would.
        QTimer::singleShot(0, &p.gate, [&p] {
            p.gate.fail(std::make_exception_ptr(ApiException(
                422, QStringLiteral(
                         R"({"error":{"fieldErrors":{"emailAddress":["is taken"],"code":["bad"]}}})"))));
        });
        QCOMPARE(test::wait(p.form->save()), false);
        // The key "emailAddress" reaches the email field through the name given to addField, while
        // "code" belongs to no field and is left for the failure line.
        QCOMPARE(p.email->error(), std::optional<QString>(QStringLiteral("is taken")));
        QCOMPARE(p.name->error(), std::nullopt);
        // What no field takes shows on the form's line; the input stays.
        QCOMPARE(lineText(p.page, p.failure->objectName()), QStringLiteral("Could not save: code: bad"));
        QVERIFY(p.failure->isVisible());
        QCOMPARE(p.email->edit()->text(), QStringLiteral("ama@shop.gh"));
        // Nothing was stored, so the form stays dirty and leaving would still ask.
        QVERIFY(p.form->isDirty());
        QVERIFY(!p.save->isBusy());
        delete p.page;
    }

    void aFailureWithoutLineGoesToTheSnackBar()
    {
        QWidget window;
        window.resize(600, 400);
        window.show();
        auto *field = new FormField(QStringLiteral("name"), QStringLiteral("Name"), &window);
        Form form(&window);
        form.addField(field);
        // The co_return that is never reached makes this lambda a coroutine. The exception is thus
        // kept in the task and raised where it is awaited, not out of the call itself.
        form.setSaveAction([]() -> QCoro::Task<> {
            throw ApiException(409, QString());
            co_return;
        });
        QCOMPARE(test::wait(form.save()), false);
        QVERIFY(SnackBar::current(&window));
        // With no body there is only the status to go on, so the text names the number. No failure
        // line was set, so there is no phrase before it either.
        QCOMPARE(SnackBar::current(&window)->text(), QStringLiteral("Request failed (409)"));
    }

    void aPageClosedWhileSavingShowsNothing()
    {
        QWidget window;
        window.resize(600, 400);
        window.show();
        // On the heap, so that the struct with its gate can outlive the page it made.
        auto *p = new FormPage(&window);
        p->name->edit()->setText(QStringLiteral("Ama"));
        p->save->click();
        QPointer<QWidget> page(p->page);
        // Takes the form and its buttons away while the action still hangs at the gate.
        delete p->page;
        QVERIFY(!page);
        // Resumes the action after its form is gone. The failure must be dropped without touching
        // the deleted widgets.
        p->gate.fail(std::make_exception_ptr(ApiException(500, QStringLiteral("boom"))));
        QTest::qWait(10);
        QCOMPARE(SnackBar::current(&window), nullptr);
        // Frees only the struct; the page was deleted above.
        delete p;
    }

    void leavingUnsavedChangesAsksFirst_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("left");
        // With nothing changed no question comes up, so the answer in this row is not used.
        QTest::newRow("nothing changed: leaves at once") << false << false << true;
        QTest::newRow("changed, stays") << true << false << false;
        QTest::newRow("changed, leaves") << true << true << true;
    }

    void leavingUnsavedChangesAsksFirst()
    {
        QFETCH(bool, dirty);
        QFETCH(bool, answer);
        QFETCH(bool, left);
        QWidget window;
        window.resize(600, 400);
        auto *nav = new Navigator(&window);
        nav->resize(600, 400);
        // A first page below gives pop() somewhere to go back to, so depth 2 means still on the
        // form and depth 1 means left.
        nav->push(new QWidget);
        FormPage *p = new FormPage;
        nav->push(p->page);
        window.show();
        if (dirty)
            p->name->edit()->setText(QStringLiteral("Ama"));

        nav->pop();
        if (dirty) {
            QCOMPARE(nav->depth(), 2); // asked, not yet left
            QVERIFY(test::openConfirm(&window));
            // A second pop must neither leave the page nor get round the question that is still
            // open.
            nav->pop(); // a second back press while asking changes nothing
            QVERIFY(test::answerConfirm(&window, answer));
        }
        QTRY_COMPARE(nav->depth(), left ? 1 : 2);
        // Whichever answer was given, the dialog must be gone and no second one may follow.
        QVERIFY(!test::openConfirm(&window));
        delete p;
    }

    void cancelAsksThenLeaves()
    {
        QWidget window;
        window.resize(600, 400);
        auto *nav = new Navigator(&window);
        nav->push(new QWidget);
        FormPage *p = new FormPage;
        nav->push(p->page);
        window.show();
        QSignalSpy cancelled(p->form, &Form::cancelled);
        p->name->edit()->setText(QStringLiteral("Ama"));
        // Cancel on a dirty form asks before it reports anything; cancelled() is expected once the
        // answer is yes.
        p->cancel->click();
        QTRY_VERIFY(test::openConfirm(&window));
        QVERIFY(test::answerConfirm(&window, true));
        QTRY_COMPARE(cancelled.count(), 1);
        // Asked once: the navigator does not ask again.
        QCOMPARE(nav->depth(), 1);
        QVERIFY(!test::openConfirm(&window));
        delete p;
    }

    void confirmAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("result");
        QTest::newRow("confirmed") << "accept" << true;
        QTest::newRow("cancelled") << "cancel" << false;
        QTest::newRow("escape") << "escape" << false;
        // If the parent goes while the question is open, the answer counts as no, so nothing
        // destructive follows from closing a page.
        QTest::newRow("parent gone") << "gone" << false;
    }

    void confirmAnswers()
    {
        QFETCH(QString, how);
        QFETCH(bool, result);
        QWidget window;
        window.resize(600, 400);
        window.show();
        auto *page = new QWidget(&window);
        // Set up before the question is asked, because the wait below holds this function until it
        // is answered. The context is the window and not the page, as one row deletes the page
        // from in here.
        QTimer::singleShot(0, &window, [&window, page, how] {
            QDialog *d = test::openConfirm(&window);
            QVERIFY(d);
            QVERIFY(d->isModal());
            QCOMPARE(d->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(),
                     QStringLiteral("Stop <b>offer</b>?"));
            // The title can carry a name that contains markup; as plain text the tags are shown as
            // typed.
            QCOMPARE(d->findChild<QLabel *>(QStringLiteral("confirmTitle"))->textFormat(), Qt::PlainText);
            QCOMPARE(d->findChild<QPushButton *>(QStringLiteral("confirmAccept"))->text(),
                     QStringLiteral("Stop offer"));
            if (how == QLatin1String("accept") || how == QLatin1String("cancel"))
                QVERIFY(test::answerConfirm(&window, how == QLatin1String("accept")));
            else if (how == QLatin1String("escape"))
                QTest::keyClick(d, Qt::Key_Escape);
            else
                delete page;
        });
        const bool answer =
            test::wait(confirm(page, {.title = QStringLiteral("Stop <b>offer</b>?"),
                                      .message = QStringLiteral("It stops applying at the till."),
                                      .confirmLabel = QStringLiteral("Stop offer"),
                                      .destructive = true}));
        QCOMPARE(answer, result);
        // The dialog may be removed only on a later turn of the event loop, hence the retry. No
        // row may leave one behind.
        QTRY_VERIFY(window.findChildren<QDialog *>().isEmpty());
    }
};

// Also creates the application object, which has to exist before the first widget is built.
QTEST_MAIN(TestUiForms)
#include "tst_ui_forms.moc"

// The load stack (spinner, one failure panel, Retry), the list-with-actions
// page (actions on the chosen record, their keys, a confirmed action run once)
// and the settings page (no save before a
// successful load, Retry, what changed, a failed save keeping the form).
#include "confirm_answer.h"
#include "gate.h"
#include "task_wait.h"

#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/list_page.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/record_actions_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"
#include "shared/ui/settings_page.h"
#include "shared/ui/settings_rows.h"
#include "shared/ui/style_sheet.h"

#include "core/async.h"
#include "core/user_error.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/spinner.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace tandivo;
using namespace tandivo::ui;

namespace {

// A record for the list under test. Since stopped defaults to false, {"Old deal"} alone makes a
// running offer.
struct Offer
{
    QString name;
    bool stopped = false;
};

// A shown window holding an actions page over two offers, one running and one stopped. The tests
// act through the buttons, the keys and the table, then read opened, stops and loads to see which
// callbacks ran.
struct OffersPage
{
    // Declared first because members are built in order and page takes its address as parent. It
    // is also destroyed last, and takes page and the model below it along.
    QWidget window;
    RecordActionsPage *page = new RecordActionsPage(QStringLiteral("offersPage"), &window);
    RecordModel<Offer> *model = new RecordModel<Offer>(
        {{.title = QStringLiteral("Offer"), .text = [](const Offer &o) { return o.name; }}}, page);
    QPushButton *change = new QPushButton(QStringLiteral("Change"));
    QPushButton *stop = new QPushButton(QStringLiteral("Stop"));
    QPushButton *add = new QPushButton(QStringLiteral("New offer"));
    QStringList opened;
    // Counts stop actions that really began, not presses of the button: it goes up only once the
    // question has been answered with yes.
    int stops = 0;
    int loads = 0;
    // Holds a confirmed stop half way, so that a test can look at the page while the action runs
    // and then let it succeed or fail.
    test::Gate stopping;

    OffersPage()
    {
        page->setList(QStringLiteral("offersList"), model);
        // Without an applies test this action is on for whichever row is chosen, a stopped offer
        // included. The open key ties it to Enter and to a double click.
        page->addAction({.button = change,
                         .run = [this](int row) { opened << model->at(row).name; },
                         .key = ActionKey::open});
        // applies is asked about the chosen row and turns both the button and the Delete key off
        // for a stopped offer. run is a plain call, so the task that stopOffer returns is started
        // detached.
        page->addAction({.button = stop,
                         .applies = [this](int row) { return !model->at(row).stopped; },
                         .run = [this](int row) { startDetached(stopOffer(row)); },
                         .key = ActionKey::remove});
        page->setAddButton(add);
        // Only counts. The co_return is what makes the lambda a coroutine, and the records stay as
        // they were, so a reload leaves the same two offers.
        page->setLoader([this]() -> QCoro::Task<> {
            ++loads;
            co_return;
        });
        new QVBoxLayout(&window);
        window.layout()->addWidget(page);
        window.resize(600, 400);
        window.show();
        // Set directly and not through the loader, so loads stays at 0 until the page itself asks
        // for a load.
        model->setRecords({{QStringLiteral("Old deal")}, {QStringLiteral("Gone"), true}});
        page->list()->showRecords();
    }

    // Not a coroutine itself: the title is made from the row at once, before anything waits, and
    // the task of confirmAndRun is handed on to the caller.
    QCoro::Task<> stopOffer(int row)
    {
        return page->confirmAndRun(
            {.title = QStringLiteral("Stop %1?").arg(model->at(row).name), .destructive = true},
            [this]() -> QCoro::Task<> {
                // Counted before the wait, so stops reaching 1 tells a test that the action has
                // begun and is now held at the gate.
                ++stops;
                // Opening the gate lets the action finish; failing it throws the given exception
                // from here.
                co_await test::after(&stopping);
            });
    }

    QTableView *table() const { return page->list()->table(); }
    // The index must come from the table's own model. The list is not sorted or searched here, so
    // row 0 is "Old deal" and row 1 is "Gone".
    void choose(int row) { table()->setCurrentIndex(table()->model()->index(row, 0)); }
};

} // namespace

// Drives the pages through their widgets as a user would. Loads and actions are coroutines, and
// gates decide when they end, so the states in between can be checked. What follows a gate or an
// answered question arrives through the event loop, hence the QTRY checks there; a plain check
// right after a click asserts that the change is immediate.
class TestUiPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The row actions need a chosen record, while the add button does not. Choosing a row only
    // turns buttons on or off; opening takes the click.
    void actionsFollowTheChosenRecord()
    {
        OffersPage p;
        QVERIFY(!p.change->isEnabled() && !p.stop->isEnabled());
        QVERIFY(p.add->isEnabled());
        p.choose(1);
        QVERIFY(p.change->isEnabled());
        QVERIFY(!p.stop->isEnabled()); // a stopped offer cannot be stopped again
        p.choose(0);
        QVERIFY(p.stop->isEnabled());
        p.change->click();
        QCOMPARE(p.opened, QStringList{QStringLiteral("Old deal")});
        // A new list chooses nothing.
        p.model->setRecords({{QStringLiteral("Fresh")}});
        // The new list has a row 0 too, so the choice must be dropped and not passed on to
        // whatever record now stands in that row.
        QVERIFY(!p.change->isEnabled());
    }

    // The keys and the mouse must reach the same callbacks as the buttons, under the same
    // conditions.
    void enterAndDoubleClickOpenTheDeleteKeyAsks()
    {
        OffersPage p;
        p.table()->setFocus();
        p.choose(0);
        QTest::keyClick(p.table(), Qt::Key_Return);
        QCOMPARE(p.opened.size(), 1);
        // A double click: the first press chooses the row, the second opens it.
        const QPoint second = p.table()->visualRect(p.table()->model()->index(1, 0)).center();
        QTest::mouseClick(p.table()->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(p.table()->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(p.opened, (QStringList{QStringLiteral("Old deal"), QStringLiteral("Gone")}));
        // The stopped one: Delete does nothing, no question.
        QTest::keyClick(p.table(), Qt::Key_Delete);
        // The clicks above left "Gone" chosen, and its applies test says no, so the key must stop
        // short of the question.
        QVERIFY(!test::openConfirm(&p.window));
        p.choose(0);
        QTest::keyClick(p.table(), Qt::Key_Delete);
        // The question is opened by a detached task, so it is polled for and not expected at once.
        QTRY_VERIFY(test::openConfirm(&p.window));
        QVERIFY(test::answerConfirm(&p.window, false));
        // Gives the event loop time to run, so that a stop started in spite of the refusal would
        // be counted before the check.
        QTest::qWait(20);
        QCOMPARE(p.stops, 0);
    }

    // Follows one action through its whole course: question, answer, the action held at the gate,
    // then the reload once it has ended.
    void aConfirmedActionRunsOnceThenTheListLoadsAgain()
    {
        OffersPage p;
        p.choose(0);
        p.stop->click();
        QTRY_VERIFY(test::openConfirm(&p.window));
        QVERIFY(test::answerConfirm(&p.window, true));
        QTRY_COMPARE(p.stops, 1);
        // The gate is still closed, so the action has begun but cannot have ended.
        QVERIFY(p.page->isActing());
        // Every action is off meanwhile, whichever row is chosen.
        p.choose(1);
        QVERIFY(!p.change->isEnabled() && !p.stop->isEnabled());
        p.choose(0);
        QVERIFY(!p.stop->isEnabled());
        QTest::keyClick(p.table(), Qt::Key_Delete);
        // The key has to be blocked as well as the button, or a second question could start a
        // second stop beside the first.
        QVERIFY(!test::openConfirm(&p.window));
        // The reload waits for the end of the action; loading sooner could fetch records from
        // before the change.
        QCOMPARE(p.loads, 0);
        p.stopping.open();
        QTRY_COMPARE(p.loads, 1);
        QVERIFY(!p.page->isActing());
        // Row 0 is still chosen and the loader changed nothing, so its offer still counts as
        // running and the action applies again.
        QVERIFY(p.stop->isEnabled());
    }

    // The exception leaves the action's body, ends the acting state and skips the reload. The row
    // stays chosen, so the button comes back on.
    void aFailedActionIsReportedAndLoadsNothing()
    {
        OffersPage p;
        p.choose(0);
        p.stop->click();
        QTRY_VERIFY(test::openConfirm(&p.window));
        QVERIFY(test::answerConfirm(&p.window, true));
        QTRY_COMPARE(p.stops, 1);
        p.stopping.fail(std::make_exception_ptr(UserError(QStringLiteral("Offer is locked."))));
        QTRY_VERIFY(!p.page->isActing());
        QCOMPARE(p.loads, 0);
        QVERIFY(p.stop->isEnabled()); // for another try
    }

    // The failure is put up by hand, with no load before it. The press must then travel from the
    // panel through the list to the page's loader, which raises loads to 1.
    void retryLoadsAgain()
    {
        OffersPage p;
        p.page->list()->showFailure(std::make_exception_ptr(UserError(QStringLiteral("Down."))));
        auto *retry = p.page->findChild<QPushButton *>(QStringLiteral("emptyStateAction"));
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(p.loads, 1);
    }

    // Columns as wide as their texts in the rows a user sees: a long name far
    // down a long list is not measured on a reset, one in view is.
    void columnsFitTheRowsInView()
    {
        QWidget window;
        auto *page = new RecordActionsPage(QStringLiteral("offersPage"), &window);
        auto *model = new RecordModel<Offer>(
            {{.title = QStringLiteral("Offer"), .text = [](const Offer &o) { return o.name; }},
             {.title = QStringLiteral("State"),
              .text =
                  [](const Offer &o) {
                      return o.stopped ? QStringLiteral("Stopped") : QStringLiteral("Running");
                  }}},
            page);
        page->setList(QStringLiteral("offersList"), model);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(page);
        window.resize(700, 400);
        window.show();
        // Which rows are in view depends on the real size of the table, so the window must be up
        // before the records are set.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableView *table = page->list()->table();
        const QString longName(80, QLatin1Char('W'));
        // At 400 pixels high the window shows only the first few of the 5000 rows: row 300 is far
        // below them and row 1 is among them.
        QList<Offer> offers(5000, Offer{QStringLiteral("Short")});
        offers[300].name = longName;
        model->setRecords(offers);
        // The width of the text alone, without cell margins, which is why the later check asks for
        // at least this much.
        const int longWidth = table->fontMetrics().horizontalAdvance(longName);
        QVERIFY(table->columnWidth(0) < longWidth);
        offers[1].name = longName;
        // Columns are measured again on this reset. Row 1 is in view, so its long name now sets
        // the width.
        model->setRecords(offers);
        QVERIFY(table->columnWidth(0) >= longWidth);
    }

    // Two loads in turn, the first failing and the second succeeding, followed by one save. The
    // save must be refused until the second load has ended.
    void settingsSaveOnlyAfterASuccessfulLoad()
    {
        QWidget window;
        auto *page = new SettingsPage(QStringLiteral("messaging"), &window);
        auto *sender = new FormField(QStringLiteral("sender"), QStringLiteral("Sender name"));
        // Two separate steps: the form watches the field for changes, and the column puts it on
        // the page. The switch below goes only into the column.
        page->form()->addField(sender);
        page->column()->addWidget(sender);
        QCheckBox *receipts = switchRow(QStringLiteral("E-mail receipts"), QStringLiteral("emailReceipts"));
        page->column()->addWidget(receipts);
        test::Gate reading;
        bool fail = true;
        // fail is read after the wait, so its value when the gate opens decides the outcome. The
        // locals are captured by reference and must outlive the loads.
        page->setLoader([&]() -> QCoro::Task<> {
            co_await test::after(&reading);
            if (fail)
                throw UserError(QStringLiteral("The settings are resting."));
            sender->edit()->setText(QStringLiteral("Demo Shop"));
        });
        int saves = 0;
        page->setSaveAction([&]() -> QCoro::Task<> {
            ++saves;
            co_return;
        });
        new QVBoxLayout(&window);
        window.layout()->addWidget(page);
        window.show();

        // The page is passed as an argument because parameters are copied into the coroutine's
        // frame, while captures would die with the temporary lambda at the end of this statement.
        // The task runs at once up to the gate, so the loading state can be checked on the next
        // line.
        startDetached([](SettingsPage *p) -> QCoro::Task<> { co_await p->load(); }(page));
        QCOMPARE(page->state(), SettingsPage::State::loading);
        QVERIFY(page->findChild<Spinner *>(QStringLiteral("messagingSpinner"))->isVisible());
        QVERIFY(!sender->isVisible());
        QVERIFY(!page->saveButton()->isEnabled());
        reading.open();
        QTRY_COMPARE(page->state(), SettingsPage::State::failed);
        QVERIFY(!page->saveButton()->isVisible() && !page->saveButton()->isEnabled());
        // Hiding the button is not enough: save() called directly must refuse too, and answer
        // false without running the action.
        QCOMPARE(test::wait(page->save()), false); // nothing saves what was never read
        QCOMPARE(saves, 0);
        const QList<QLabel *> texts = page->findChildren<QLabel *>();
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](QLabel *l) {
            return l->isVisible() && l->text() == QLatin1String("The settings are resting.");
        }));

        fail = false;
        auto *retry = page->findChild<QPushButton *>(QStringLiteral("emptyStateAction"));
        QVERIFY(retry && retry->isVisible());
        retry->click();
        QCOMPARE(page->state(), SettingsPage::State::loading);
        reading.open();
        QTRY_COMPARE(page->state(), SettingsPage::State::ready);
        QVERIFY(sender->isVisible());
        QVERIFY(page->saveButton()->isEnabled());
        // What was read is clean; a change makes it dirty until saved.
        QVERIFY(!page->form()->isDirty());
        // The loader's own setText left the form clean, so a successful load makes what was read
        // the new starting point. Only this later change counts as one.
        sender->edit()->setText(QStringLiteral("Ama's"));
        QVERIFY(page->form()->isDirty());
        // Set up before the click, so that a signal sent early is not missed.
        QSignalSpy saved(page, &SettingsPage::saved);
        page->saveButton()->click();
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(saves, 1);
        QVERIFY(!page->form()->isDirty());
    }

    // In a scrolling column, a failed load shows where the user looks, not
    // in the middle of the height the rows would take.
    void aFailedLoadShowsInViewAboveLongRows()
    {
        // The page is made without a parent, as setWidget hands it over to the scroll area.
        QScrollArea scroll;
        scroll.setWidgetResizable(true);
        scroll.resize(600, 400);
        auto *page = new SettingsPage(QStringLiteral("long"));
        // Forty fields make the column far taller than the 400 pixels in view, so a panel centred
        // in that height would lie below the visible part.
        for (int i = 0; i < 40; ++i)
            page->column()->addWidget(new FormField(QStringLiteral("f%1").arg(i), QStringLiteral("Field")));
        // With no co_await or co_return this lambda is not a coroutine: it throws from the call
        // itself and not through a task. load() has to turn that into a failed load as well.
        page->setLoader([]() -> QCoro::Task<> { throw UserError(QStringLiteral("Down.")); });
        scroll.setWidget(page);
        scroll.show();
        QVERIFY(!test::wait(page->load()));
        auto *retry = page->findChild<QPushButton *>(QStringLiteral("emptyStateAction"));
        QTRY_VERIFY(retry->isVisible());
        // Both rectangles are in the viewport's coordinates, so contains() means the whole button
        // can be seen without scrolling.
        const QRect inView(QPoint(), scroll.viewport()->size());
        QTRY_VERIFY(inView.contains(QRect(retry->mapTo(scroll.viewport(), QPoint()), retry->size())));
    }

    void aFailedSaveKeepsWhatWasTyped()
    {
        QWidget window;
        auto *page = new SettingsPage(QStringLiteral("business"), &window);
        auto *name = new FormField(QStringLiteral("name"), QStringLiteral("Name"));
        page->form()->addField(name);
        page->column()->addWidget(name);
        test::Gate saving;
        page->setSaveAction([&]() -> QCoro::Task<> { co_await test::after(&saving); });
        window.show();
        // No loader is set, and such a load still succeeds. It has to come first, since a page
        // that has not been loaded refuses to save.
        QVERIFY(test::wait(page->load()));
        name->edit()->setText(QStringLiteral("Typed"));
        page->saveButton()->click();
        // The save is held at the gate, so the button must show as busy from the click until the
        // failure.
        QVERIFY(page->saveButton()->isBusy());
        page->saveButton()->click(); // one press, one save
        saving.fail(std::make_exception_ptr(UserError(QStringLiteral("No."))));
        QTRY_VERIFY(!page->saveButton()->isBusy());
        QVERIFY(page->saveButton()->isEnabled());
        QCOMPARE(name->edit()->text(), QStringLiteral("Typed"));
        // A failed save must not take the typed text as the new starting point, or the form would
        // look saved.
        QVERIFY(page->form()->isDirty());
    }

    // Two loads overlap and the one started later ends first. The earlier one then fails, which
    // must neither change the state nor count as a success.
    void aNewerLoadWins()
    {
        SettingsPage page(QStringLiteral("p"));
        test::Gate first;
        test::Gate second;
        int call = 0;
        QString shown;
        page.setLoader([&]() -> QCoro::Task<> {
            // Each call keeps its own number, so the first load waits on one gate and the second
            // on the other, and they can be ended in either order.
            const int mine = ++call;
            co_await test::after(mine == 1 ? &first : &second);
            shown = mine == 1 ? QStringLiteral("old") : QStringLiteral("new");
        });
        // Starts as true and the second flag as false, the opposite of what each load should
        // answer. A change of the flag therefore proves that the load returned.
        bool firstDone = true;
        startDetached([](SettingsPage *p, bool *done) -> QCoro::Task<> {
            *done = co_await p->load();
        }(&page, &firstDone));
        bool secondDone = false;
        startDetached([](SettingsPage *p, bool *done) -> QCoro::Task<> {
            *done = co_await p->load();
        }(&page, &secondDone));
        second.open();
        QTRY_VERIFY(secondDone);
        QCOMPARE(page.state(), SettingsPage::State::ready);
        first.fail(std::make_exception_ptr(UserError(QStringLiteral("late failure"))));
        QTRY_VERIFY(!firstDone);
        QCOMPARE(page.state(), SettingsPage::State::ready); // the stale failure is dropped
    }

    // With Saving::eachChange there is no button to ask for, so saveButton() is null and callers
    // must check it. Loading works as usual, but save() answers false even after a good load.
    void aPageSavedOnEachChangeHasNoSaveButton()
    {
        SettingsPage page(QStringLiteral("devices"), nullptr, Saving::eachChange);
        QVERIFY(!page.saveButton());
        QVERIFY(test::wait(page.load()));
        QCOMPARE(page.state(), SettingsPage::State::ready);
        QCOMPARE(test::wait(page.save()), false);
        QLineEdit *field = hintedField(QStringLiteral("Prefix to ignore"), QStringLiteral("]"),
                                       QStringLiteral("scannerPrefix"));
        QCOMPARE(field->placeholderText(), QStringLiteral("Prefix to ignore"));
        QCOMPARE(field->accessibleName(), QStringLiteral("Prefix to ignore"));
        QCOMPARE(field->text(), QStringLiteral("]"));
        // Made without a parent, so the test has to delete it.
        delete field;
    }

    // A screen failing again replaces its panel (no stack of old failures),
    // its text stays plain and one press of Retry asks for one load.
    void aLoadStackKeepsOneFailurePanel()
    {
        // Shows the loading state from the start. The second of the two names becomes the object
        // name of the failure panel, by which it is found below.
        ui::LoadStack stack({QStringLiteral("busy"), QStringLiteral("failed")});
        auto *content = new QWidget(&stack);
        stack.addWidget(content);
        QSignalSpy retries(&stack, &ui::LoadStack::retryRequested);
        QVERIFY(stack.isShowingLoading());
        stack.showFailure(QStringLiteral("Could not load"), QStringLiteral("first"));
        stack.showFailure(QStringLiteral("Could not load"), QStringLiteral("<b>second</b>"));
        QVERIFY(stack.isShowingFailure());
        // Carries out the deletions that deleteLater has queued. No event loop runs here, so a
        // replaced panel could otherwise still be found and counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<EmptyState *> panels = stack.findChildren<EmptyState *>(QStringLiteral("failed"));
        QCOMPARE(panels.size(), 1);
        auto *message = panels.first()->findChild<QLabel *>(QStringLiteral("emptyStateMessage"));
        // As rich text the tags would vanish and the word turn bold; as plain text they are shown
        // as they came.
        QCOMPARE(message->textFormat(), Qt::PlainText);
        QCOMPARE(message->text(), QStringLiteral("<b>second</b>"));
        panels.first()->findChild<QPushButton *>(QStringLiteral("emptyStateAction"))->click();
        // Two failures were shown, so a connection left over from the first would make this 2.
        QCOMPARE(retries.size(), 1);
        stack.showLoading();
        QVERIFY(!stack.isShowingFailure());
        stack.setCurrentWidget(content);
        QVERIFY(!stack.isShowingLoading());
    }

    // A floating button shows its whole text ("Start a count", not "Start a
    // c"), in the theme's padding, over the page's lower right corner; the
    // round add button of a list page keeps its 56 px.
    void aFloatingButtonShowsItsWholeText()
    {
        qApp->setStyleSheet(applicationStyleSheet());
        // The style sheet belongs to the whole application. The guard takes it off even when a
        // failed check returns early, so the other tests do not inherit it.
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        QWidget page;
        page.resize(1366, 700);
        QPushButton *start = button(ButtonRole::filled, QStringLiteral("startCount"),
                                    QStringLiteral("Start a count"), &page, Glyph::add);
        start->setMinimumHeight(48);
        keepFloating(start, &page);
        auto *list = new RecordListView(QStringLiteral("stocktakes"));
        auto *search = new QLineEdit;
        auto *other = new QWidget(&page);
        ListPageParts parts =
            layoutListPage(other, QStringLiteral("Stocktakes"), search, list, QStringLiteral("add"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Builds by hand what the style needs to know about the button. initFrom fills in only
        // what widgets have in common, so the text and the icon are added one by one.
        QStyleOptionButton option;
        option.initFrom(start);
        option.text = start->text();
        option.icon = start->icon();
        option.iconSize = start->iconSize();
        // expandedTo takes the larger of each dimension: a hint of 160 by 40 would give 160 by 48,
        // the width following the text.
        QCOMPARE(start->size(), start->sizeHint().expandedTo(QSize(0, 48)));
        // The area left for the text and icon once the style has taken off its padding and border.
        // A button that is merely wide enough in total could still cut its text here.
        const QRect inside = start->style()->subElementRect(QStyle::SE_PushButtonContents, &option, start);
        QVERIFY(start->fontMetrics().horizontalAdvance(start->text()) + start->iconSize().width() <=
                inside.width());
        QVERIFY(page.rect().contains(start->geometry()));
        // QRect::right() is the last pixel inside, one less than left plus width. With a 32 pixel
        // margin on a page 1366 wide that is 1366 - 32 - 1 = 1333.
        QCOMPARE(start->geometry().right(), page.width() - 32 - 1);
        QCOMPARE(parts.add->size(), QSize(56, 56));
    }
};

QTEST_MAIN(TestUiPages)
#include "tst_ui_pages.moc"

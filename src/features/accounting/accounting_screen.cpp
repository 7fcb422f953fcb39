/*
 * Shows the books one view at a time: statements, ledger, journal, expenses and the chart of
 * accounts. Choosing a view, range or ledger account only changes members and then starts load(),
 * which takes a snapshot of them, reads the data and stores it in m_answer. showAnswer() draws
 * from that answer, and bodyOf() builds the widget that suits its type. Loads may overlap, so each
 * holds a ticket and only the newest may change the screen. Long lists are handed to another
 * thread to be freed whenever an answer or a body is replaced.
 */
#include "features/accounting/accounting_screen.h"

#include "features/accounting/chart/account_dialog.h"
#include "features/accounting/chart/chart_list.h"
#include "features/accounting/expenses/expense_dialog.h"
#include "features/accounting/expenses/expense_columns.h"
#include "features/accounting/frame/range_bar.h"
#include "features/accounting/frame/view_glyphs.h"
#include "features/accounting/journal/entry_detail_dialog.h"
#include "features/accounting/journal/journal_columns.h"
#include "features/accounting/journal/manual_entry_dialog.h"
#include "features/accounting/journal/rebuild_progress_dialog.h"
#include "features/accounting/statements/ledger_picker.h"
#include "features/accounting/statements/sheet_lines_view.h"
#include "features/accounting/statements/statement_blocks.h"
#include "features/accounting/statements/statement_sheet.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/off_thread.h"
#include "core/outcome.h"
#include "core/user_error.h"
#include "services/accounting/statement_page.h"
#include "services/documents/document_printing.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/date_range_sheet.h"
#include "shared/empty_state.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/block_document.h"
#include "shared/ui/block_table.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/list_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"
#include "shared/ui/role_gate.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/user_message.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
#include <QPointer>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::accounting {

namespace {

// Joins several lambdas into one object whose call operator is overloaded, so that std::visit
// picks the lambda matching the type a variant holds.
template <class... F> struct Overload : F...
{
    using F::operator()...;
};
// Lets `Overload{a, b}` work out its base classes from the lambdas, whose types cannot be written
// down.
template <class... F> Overload(F...) -> Overload<F...>;

// An answer with code 1000 and name Cash gives "General Ledger — 1000 Cash". When the header has
// no account, the code that was asked for stands in.
QString ledgerTitle(const LedgerShown &ledger, const QString &askedCode)
{
    const QString account =
        ledger.header.hasAccount ? ledger.header.code + QLatin1Char(' ') + ledger.header.name : askedCode;
    return AccountingScreen::tr("General Ledger — %1").arg(account);
}

// The list's records go off the interface thread (the answer shares them and goes there too).
template <typename R> void releaseRecords(QWidget *body)
{
    // The search goes by the models' common base class, and the cast then keeps those that hold
    // records of type R. A body without such a model is left as it is.
    for (auto *records : body->findChildren<ui::RecordTableModel *>()) {
        if (auto *model = dynamic_cast<ui::RecordModel<R> *>(records)) {
            // This second reference keeps setRecords({}) from freeing the records on this thread;
            // it is then moved to the other one.
            QList<R> held = model->records();
            model->setRecords({});
            releaseOffThread(std::move(held));
        }
    }
}

// The first column as wide as `first`, the amount at the end as wide as a
// long sum, the details between them taking the rest.
void fitColumns(ui::RecordListView *list, int first)
{
    // Expects at least three columns. The stretch of the last section must be off, or it would
    // override the fixed 180. With `first` at 280 and a header 1000 pixels wide, the middle column
    // gets 1000 - 280 - 180 = 540.
    QHeaderView *columns = list->table()->horizontalHeader();
    columns->setStretchLastSection(false);
    columns->resizeSection(0, first);
    columns->setSectionResizeMode(1, QHeaderView::Stretch);
    columns->setSectionResizeMode(2, QHeaderView::Fixed);
    columns->resizeSection(2, 180);
}

SheetLinesView *linesView(const QString &name, QList<SheetLine> lines)
{
    auto *view = new SheetLinesView(name);
    view->setLines(std::move(lines));
    return view;
}

} // namespace

// Builds the frame once: title bar, view selector, and a stack with a loading page and a page for
// answers. The failure page is made when it is first needed. The first load starts at the very
// end, because load() switches pages and redraws the buttons at once and so needs all of these
// widgets.
AccountingScreen::AccountingScreen(AppScope &scope, QWidget *parent) : QWidget(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("accountingScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new AppBar(viewTitle(m_view), this);
    m_bar->addBackButton();
    layout->addWidget(m_bar);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("accountingPages"));
    if (!ui::admitRole(
            scope, m_pages,
            ui::RoleRule::managerOrAbove(tr("Only administrators and managers keep the books.")))) {
        layout->addWidget(m_pages, 1);
        // A null m_pages marks a screen whose user was not admitted. The actions, selector and
        // pages below are then never made, so load(), drawFrame() and the form methods test for it
        // before they use them.
        m_pages = nullptr;
        return;
    }

    m_recordExpense = m_bar->addAction(Glyph::add, QStringLiteral("recordExpense"), tr("Record expense"));
    m_newEntry = m_bar->addAction(Glyph::postAdd, QStringLiteral("newJournalEntry"), tr("New journal entry"));
    m_newAccount = m_bar->addAction(Glyph::add, QStringLiteral("newAccount"), tr("New account"));
    m_print = m_bar->addAction(Glyph::print, QStringLiteral("printStatement"), tr("Print / Save PDF"));
    m_rebuild = m_bar->addAction(Glyph::sync, QStringLiteral("rebuildLedger"), tr("Rebuild ledger"));
    m_refresh = m_bar->addAction(Glyph::refresh, QStringLiteral("refreshAccounting"), tr("Refresh"));
    // Nothing waits for these tasks, so a method that uses the screen again after a wait holds a
    // QPointer to it and gives up once the screen is gone.
    connect(m_recordExpense, &QToolButton::clicked, this, [this] { startDetached(recordExpense()); });
    connect(m_newEntry, &QToolButton::clicked, this, [this] { startDetached(newManualEntry()); });
    connect(m_newAccount, &QToolButton::clicked, this, [this] { startDetached(accountForm(std::nullopt)); });
    connect(m_print, &QToolButton::clicked, this, [this] { startDetached(print()); });
    connect(m_rebuild, &QToolButton::clicked, this, [this] { startDetached(rebuild()); });
    connect(m_refresh, &QToolButton::clicked, this, [this] { startDetached(load()); });

    m_views = new ui::SegmentedControl(QStringLiteral("accountingViews"), this);
    for (View v : allViews())
        m_views->addSegment(viewId(v), viewShortLabel(v), viewGlyph(v));
    m_views->setValue(viewId(m_view));
    connect(m_views, &ui::SegmentedControl::chosen, this, [this](const QString &id) {
        if (const std::optional<View> v = viewOfId(id))
            chooseView(*v);
    });
    auto *selector = new QWidget(this);
    auto *selectorRow = new QVBoxLayout(selector);
    selectorRow->setContentsMargins(12, 8, 12, 4);
    selectorRow->addWidget(m_views);
    layout->addWidget(selector);
    layout->addWidget(m_pages, 1);

    m_loadingPage = new QWidget(m_pages);
    m_loadingPage->setObjectName(QStringLiteral("accountingLoading"));
    (new QVBoxLayout(m_loadingPage))->addWidget(new Spinner(40, m_loadingPage), 0, Qt::AlignCenter);
    m_pages->addWidget(m_loadingPage);

    // The range bar, account picker and divider stay for the life of this page and are merely
    // shown or hidden. What changes with an answer is the one widget in m_bodySlot.
    m_shownPage = new QWidget(m_pages);
    m_shownPage->setObjectName(QStringLiteral("accountingShown"));
    auto *shown = new QVBoxLayout(m_shownPage);
    shown->setContentsMargins(0, 0, 0, 0);
    shown->setSpacing(0);
    m_rangeBar = new RangeBar(m_shownPage);
    connect(m_rangeBar, &RangeBar::rangePressed, this, &AccountingScreen::pressRange);
    shown->addWidget(m_rangeBar);
    m_picker = new LedgerPicker(m_shownPage);
    connect(m_picker, &LedgerPicker::accountChosen, this, &AccountingScreen::chooseLedgerAccount);
    shown->addWidget(m_picker);
    auto *divider = new QFrame(m_shownPage);
    divider->setFrameShape(QFrame::HLine);
    m_divider = divider;
    shown->addWidget(m_divider);
    m_bodySlot = new QVBoxLayout;
    m_bodySlot->setContentsMargins(0, 0, 0, 0);
    shown->addLayout(m_bodySlot, 1);
    m_pages->addWidget(m_shownPage);

    // The general ledger is left as it was drawn: bodyOf() has moved its table out of the answer,
    // so drawing it a second time would show the note for a period without movements.
    connect(&m_scope.settings(), &SettingsProvider::changed, this, [this] {
        // Money is written in the business's currency: the statements follow it.
        if (!m_loading && !m_error && m_answer && m_answer->ask.view != View::generalLedger)
            showAnswer();
    });
    drawFrame();
    startDetached(load());
}

AccountingScreen::~AccountingScreen()
{
    // A long ledger is let go off the interface thread.
    if (m_answer)
        releaseOffThread(std::exchange(m_answer, std::nullopt));
}

// Gives the answer only when it is what the user is looking at: no load running, no failure, and
// read for the view now chosen. The pointer leads into m_answer, so it must not be used after a
// later load has replaced that.
const LoadedView *AccountingScreen::shown() const
{
    return !m_loading && !m_error && m_answer && m_answer->ask.view == m_view ? &*m_answer : nullptr;
}

QString AccountingScreen::currency() const
{
    return m_scope.settings().settings().currency;
}

bool AccountingScreen::isAdmin() const
{
    return m_scope.session().user().isAdmin();
}

// A load that is still running is not cancelled; the new one overtakes it by its ticket.
void AccountingScreen::chooseView(View view)
{
    m_view = view;
    startDetached(load());
}

void AccountingScreen::pressRange(RangeKind kind)
{
    // The kind of range stays as it was until dates have been picked, so dismissing the dialog
    // leaves the earlier range in force.
    if (kind == RangeKind::custom) {
        startDetached(pickCustom());
        return;
    }
    m_rangeKind = kind;
    startDetached(load());
}

QCoro::Task<> AccountingScreen::pickCustom()
{
    QPointer<AccountingScreen> self(this);
    const CustomPick pick = customPick(m_custom, m_scope.clock().now());
    DateRangeRequest request;
    request.first = pick.first;
    request.initial = DateRange{pick.initial.start, pick.initial.end};
    request.last = pick.last;
    request.clock = &m_scope.clock();
    QCoro::Task<std::optional<DateRange>> picking = pickDateRange(this, std::move(request));
    const std::optional<DateRange> picked = co_await std::move(picking);
    if (!self)
        co_return;
    if (!picked) {
        // Dismissed: the chip of the range in use is on again, nothing loads.
        m_rangeBar->showRange(m_rangeKind, m_rangeBar->label());
        co_return;
    }
    // Both members must be set before load(), which works out the period from them. The dates also
    // stay in m_custom for the next time the dialog opens.
    m_custom = CustomRange{picked->start, picked->end};
    m_rangeKind = RangeKind::custom;
    co_await load();
}

void AccountingScreen::chooseLedgerAccount(const QString &code)
{
    m_ledgerCode = code;
    startDetached(load());
}

// Reads the chosen view in up to two steps, first the account list if none is held and then the
// view's own data. It ends in showAnswer() or showFailure(), or without a trace if it was
// overtaken.
QCoro::Task<> AccountingScreen::load()
{
    if (!m_pages)
        co_return;
    // Suppose a load with ticket 4 is still waiting when another takes ticket 5. When the answer
    // to 4 arrives, isCurrent(4) is false and it is dropped, so a slow early answer cannot cover a
    // later one.
    const int ticket = m_loads.next();
    m_loading = true;
    m_error.reset();
    showLoading();
    // A snapshot of what is asked for. The members can change during the waits below, so the
    // answer is stored together with this ask, and its title, label and ledger code are taken from
    // here.
    LoadAsk ask{m_view, rangeDates(m_rangeKind, m_custom, m_scope.clock().now()), QString(), m_ledgerCode};
    ask.label = rangeLabel(ask.view, m_rangeKind, ask.period);
    AccountingService books(m_scope.api(), m_scope.syncEngine());
    QPointer<AccountingScreen> self(this);
    QList<Account> accounts = m_accounts;
    std::optional<ui::Failure> failure;
    // The account list is kept between loads for the ledger picker and the dialogs, so it is
    // normally read once. Clearing m_accounts forces a new read. The accounts view is excepted
    // because its own answer is that list.
    if (accounts.isEmpty() && ask.view != View::accounts) {
        QCoro::Task<QList<Account>> readingAccounts = books.accounts();
        auto onFailure = ui::OnFailure::handle([&failure](const ui::Failure &f) { failure = f; });
        std::optional<QList<Account>> read =
            co_await ui::guarded(this, std::move(readingAccounts), std::move(onFailure));
        // Gone or overtaken: the view's own request is not sent.
        if (!self || !m_loads.isCurrent(ticket))
            co_return;
        if (read)
            accounts = std::move(*read);
    }
    std::optional<LoadedView> loaded;
    if (!failure) {
        // Awaited whatever became of the screen: a view read for one closed
        // meanwhile is let go off this thread, as an overtaken one is.
        QCoro::Task<ViewData> readingView = readView(books, ask);
        // A failed read comes back as an error in the outcome instead of an exception, so the
        // checks after it run in either case.
        Outcome<ViewData> data = co_await outcomeOf(std::move(readingView));
        if (data.value) {
            // The chart just read also becomes the kept list, so the other views and dialogs see
            // the same accounts.
            if (const auto *list = std::get_if<QList<Account>>(&*data.value))
                accounts = *list;
            loaded = LoadedView{ask, std::move(*data.value)};
        } else {
            failure = ui::failureFrom(data.error);
        }
    }
    // This test comes before any member is touched: the screen may be gone, and if a newer load is
    // running, m_loading and m_error now belong to that one.
    if (!self || !m_loads.isCurrent(ticket)) {
        // Overtaken by a newer load, or the screen closed: nothing of it is shown.
        if (loaded)
            releaseOffThread(std::move(*loaded));
        co_return;
    }
    m_loading = false;
    // After a failure the earlier answer stays in m_answer, but shown() hides it while m_error is
    // set. An account list read by this load is not kept either.
    if (failure) {
        m_error = ui::prefixed(*failure, tr("Could not load: "), ui::Prefix::exceptRefusals);
        showFailure();
        co_return;
    }
    m_accounts = std::move(accounts);
    if (m_answer)
        releaseOffThread(std::exchange(m_answer, std::nullopt));
    // Without a failure `loaded` holds a value, since the read above sets one or the other.
    // showAnswer() relies on that when it dereferences m_answer.
    m_answer = std::move(loaded);
    showAnswer();
}

// Brings the title, selector and buttons in line with the current view, role and state. It changes
// no state itself, so callers set m_loading, m_error and m_answer first.
void AccountingScreen::drawFrame()
{
    if (!m_pages)
        return;
    const bool admin = isAdmin();
    m_bar->setTitle(viewTitle(m_view));
    m_views->setValue(viewId(m_view));
    // Who sees what is asked at each draw: a role can change while the screen is open.
    m_recordExpense->setVisible(m_view == View::expenses);
    m_newEntry->setVisible(m_view == View::entries && admin);
    m_newAccount->setVisible(m_view == View::accounts && admin);
    m_print->setVisible(isStatement(m_view));
    // Printing is possible only while the statement of the chosen view is on screen; during a load
    // or after a failure the button is visible but disabled.
    m_print->setEnabled(shown() != nullptr);
    m_rebuild->setVisible(admin);
}

void AccountingScreen::showLoading()
{
    m_pages->setCurrentWidget(m_loadingPage);
    drawFrame();
}

// Needs m_error to be set, as its text goes on the page. A new page is made for each failure and
// takes the place of the one before.
void AccountingScreen::showFailure()
{
    auto *failed = new EmptyState(
        Glyph::errorOutline, tr("Could not load"), *m_error, tr("Retry"), [this] { startDetached(load()); },
        m_pages);
    failed->setObjectName(QStringLiteral("accountingFailed"));
    if (m_failedPage) {
        m_pages->removeWidget(m_failedPage);
        // Deleted later and not at once, because the load that failed may have been started by the
        // Retry button on this very page.
        m_failedPage->deleteLater();
    }
    m_failedPage = failed;
    m_pages->addWidget(failed);
    m_pages->setCurrentWidget(failed);
    drawFrame();
}

// Needs m_answer to be set. It draws from the stored ask, so the label and ledger account shown
// are those the data was read for.
void AccountingScreen::showAnswer()
{
    // Not const, because bodyOf() takes the ledger's table out of the answer.
    LoadedView &loaded = *m_answer;
    const View view = loaded.ask.view;
    // The chart of accounts has no period, so the range bar and the divider go away for it.
    m_rangeBar->setVisible(view != View::accounts);
    m_rangeBar->showRange(m_rangeKind, loaded.ask.label);
    m_picker->setVisible(view == View::generalLedger);
    if (view == View::generalLedger)
        m_picker->showAccounts(m_accounts, loaded.ask.ledgerCode);
    m_divider->setVisible(view != View::accounts);
    replaceBody(bodyOf(loaded));
    m_pages->setCurrentWidget(m_shownPage);
    m_pages->setCurrentWidget(m_shownPage);
    drawFrame();
}

// Takes the new body into the slot and disposes of the old one. The records are taken out of the
// old models first; otherwise deleting the widget would free a long list on this thread.
void AccountingScreen::replaceBody(QWidget *body)
{
    if (m_body) {
        // A long list is let go off the interface thread.
        releaseRecords<JournalSummary>(m_body);
        releaseRecords<Expense>(m_body);
        m_bodySlot->removeWidget(m_body);
        m_body->deleteLater();
    }
    m_body = body;
    // The lists keep their own names; the sheets and empty states go by the slot's.
    if (!qobject_cast<ui::RecordListView *>(m_body))
        m_body->setObjectName(QStringLiteral("accountingBody"));
    m_bodySlot->addWidget(m_body, 1);
}

// Turns an answer into the widget that shows it, one lambda for each type the answer can hold. The
// caller places the widget in the slot. Apart from the ledger, the answer is left unchanged and
// can be drawn again, as happens when the settings change.
QWidget *AccountingScreen::bodyOf(LoadedView &loaded)
{
    const QString cur = currency();
    const QString shop = m_scope.settings().settings().shopName;
    const LoadAsk &ask = loaded.ask;
    const auto heading = [&](const QString &title) { return sheetHeading(shop, title, ask.label); };
    // Each lambda names QWidget * as its result because std::visit needs one common return type
    // and they create different widgets. A type of answer without a matching lambda does not
    // compile.
    return std::visit(
        Overload{
            [&](const ProfitLoss &pl) -> QWidget * {
                return scrollingSheet(heading(viewTitle(ask.view)),
                                      {linesView(QStringLiteral("statementLines"), profitLossLines(pl, cur))},
                                      m_shownPage);
            },
            [&](const BalanceSheet &bs) -> QWidget * {
                return scrollingSheet(
                    heading(viewTitle(ask.view)),
                    {linesView(QStringLiteral("statementLines"), balanceSheetLines(bs, cur))}, m_shownPage);
            },
            [&](const TrialBalance &tb) -> QWidget * {
                auto *table = new ui::BlockDocument(QStringLiteral("trialBalanceTable"));
                table->setBlock(trialBalanceBlock(tb, cur));
                return scrollingSheet(heading(viewTitle(ask.view)), {table}, m_shownPage);
            },
            [&](LedgerShown &ledger) -> QWidget * {
                const QString title = ledgerTitle(ledger, ask.ledgerCode);
                // Used on both paths below: under the note when there are no movements, otherwise
                // in a small view of its own beside the table.
                const SheetLine closing = closingBalanceLine(ledger.header.balance, cur);
                if (ledger.lineCount == 0 || !ledger.lines) {
                    SheetLine none;
                    none.kind = SheetLineKind::note;
                    none.text = tr("No movements in this period.");
                    return scrollingSheet(heading(title),
                                          {linesView(QStringLiteral("ledgerLines"), {none, closing})},
                                          m_shownPage);
                }
                auto *table = new ui::BlockTable(QStringLiteral("ledgerTable"));
                table->setBlock(std::move(*ledger.lines));
                // Moving from the optional's value leaves the optional set, with a table that has
                // been emptied. Resetting it makes the test for `!ledger.lines` tell the truth
                // afterwards.
                ledger.lines.reset();
                return tableSheet(heading(title), table,
                                  linesView(QStringLiteral("ledgerClosing"), {closing}), m_shownPage);
            },
            [&](const QList<JournalSummary> &entries) -> QWidget * {
                if (entries.isEmpty())
                    return new EmptyState(
                        Glyph::receiptLong, tr("No journal entries"),
                        tr("Post sales, purchases and payroll, or use Rebuild ledger to backfill."),
                        std::nullopt, {}, m_shownPage);
                auto *list = new ui::RecordListView(QStringLiteral("journalList"), m_shownPage);
                auto *model = new ui::RecordModel<JournalSummary>(journalColumns(), list);
                list->setCurrency(cur);
                list->setModel(model);
                // Shared with the answer, not copied.
                model->setRecords(entries);
                fitColumns(list, 280);
                // Runs long after this method has returned, so it captures the model pointer by
                // value and none of the locals. An entry without an id cannot be asked for and
                // opens nothing.
                ui::onRecordChosen(list, this, [this, model](int row) {
                    if (row >= 0 && row < model->records().size())
                        if (const std::optional<QString> id = model->at(row).id)
                            startDetached(entryDetail(*id));
                });
                return list;
            },
            [&](const QList<Expense> &expenses) -> QWidget * {
                if (expenses.isEmpty())
                    return new EmptyState(
                        Glyph::payments, tr("No expenses in this period"),
                        tr("Tap + to record rent, utilities, transport and other business expenses."),
                        std::nullopt, {}, m_shownPage);
                auto *list = new ui::RecordListView(QStringLiteral("expenseList"), m_shownPage);
                auto *model = new ui::RecordModel<Expense>(expenseColumns(), list);
                list->setCurrency(cur);
                list->setModel(model);
                model->setRecords(expenses);
                fitColumns(list, 280);
                return list;
            },
            [&](const QList<Account> &accounts) -> QWidget * {
                QList<ChartLine> lines = chartLines(accounts, isAdmin());
                // No accounts: an empty view, without an empty-state panel.
                if (lines.isEmpty())
                    return new QWidget(m_shownPage);
                ui::RecordListView *list = chartList(std::move(lines), m_shownPage);
                ui::onRecordChosen(list, this, [this, list](int row) {
                    const ChartLine *line = chartLineAt(list, row);
                    // The role is asked again at the click, since it may have changed after the
                    // list was drawn with its editable lines.
                    if (line && line->editable && isAdmin())
                        startDetached(accountForm(line->account));
                });
                return list;
            }},
        loaded.data);
}

QCoro::Task<> AccountingScreen::recordExpense()
{
    if (!m_pages)
        co_return;
    const QList<Account> accounts = expenseAccounts(m_accounts);
    if (accounts.isEmpty()) {
        showErrorSnackBar(this,
                          tr("No expense accounts yet. Run Rebuild ledger, or add one under Accounts."));
        co_return;
    }
    QPointer<AccountingScreen> self(this);
    auto *dialog = new ExpenseDialog(this, AccountingService(m_scope.api(), m_scope.syncEngine()),
                                     m_expenseKey, accounts, currency(), m_scope.clock().now());
    const std::optional<int> result = co_await ui::showDialog(dialog);
    // An empty result differs from Accepted too, so a dialog that ended without an answer is
    // treated like a cancelled one. `self` is tested first because the screen may have closed
    // while the dialog was open.
    if (!self || result != QDialog::Accepted)
        co_return;
    SnackBar::show(this, tr("Expense recorded"));
    co_await load();
}

QCoro::Task<> AccountingScreen::newManualEntry()
{
    // The button is hidden from others, but its visibility dates from the last draw, so the role
    // is checked again here.
    if (!m_pages || !isAdmin())
        co_return;
    QPointer<AccountingScreen> self(this);
    auto *dialog = new ManualEntryDialog(this, AccountingService(m_scope.api(), m_scope.syncEngine()),
                                         m_entryKey, m_accounts, currency());
    const std::optional<int> result = co_await ui::showDialog(dialog);
    if (!self || result != QDialog::Accepted)
        co_return;
    SnackBar::show(this, tr("Entry posted"));
    co_await load();
}

// Without an account the dialog makes a new one; with one it edits that account. Both the toolbar
// button and a click on a chart line lead here.
QCoro::Task<> AccountingScreen::accountForm(std::optional<Account> account)
{
    // An account without an id has no path to be saved under.
    if (!m_pages || !isAdmin() || (account && !account->id))
        co_return;
    QPointer<AccountingScreen> self(this);
    auto *dialog =
        new AccountDialog(this, AccountingService(m_scope.api(), m_scope.syncEngine()), std::move(account));
    const std::optional<int> result = co_await ui::showDialog(dialog);
    if (!self || result != QDialog::Accepted)
        co_return;
    // Cleared before loading, so that even if this load fails, the next view that needs the
    // accounts reads them anew and does not offer the old list.
    m_accounts.clear();
    co_await load();
}

// Takes no ticket, as it does not change the view: the detail opens over whatever is shown when it
// arrives. If the read fails, no dialog opens.
QCoro::Task<> AccountingScreen::entryDetail(QString id)
{
    QPointer<AccountingScreen> self(this);
    AccountingService books(m_scope.api(), m_scope.syncEngine());
    const std::optional<JournalDetail> detail = co_await ui::guarded(this, books.journalEntry(id));
    if (!self || !detail)
        co_return;
    co_await ui::showDialog(new EntryDetailDialog(this, *detail, currency()));
}

// Asks for confirmation, runs the rebuild behind a progress dialog and then reloads, also when the
// wait ran out. m_rebuilding keeps a second run from starting while one is under way.
QCoro::Task<> AccountingScreen::rebuild()
{
    if (!m_pages || !isAdmin() || m_rebuilding)
        co_return;
    QPointer<AccountingScreen> self(this);
    const ui::Question question{
        .title = tr("Rebuild ledger"),
        .message = tr("This regenerates all automatic journal entries from your sales, "
                      "purchases, payments and payroll. Manual entries are kept. It can take "
                      "a little while on large histories."),
        .confirmLabel = tr("Rebuild")};
    const bool go = co_await ui::confirm(this, question);
    if (!self || !go)
        co_return;
    m_rebuilding = true;
    // Held weakly because the dialog may be gone by the time the rebuild ends. It is closed before
    // `self` is tested, so it goes away even if the screen has not survived.
    QPointer<RebuildProgressDialog> progress(new RebuildProgressDialog(this));
    progress->open();
    AccountingService books(m_scope.api(), m_scope.syncEngine());
    // Copied because the same value limits the request and is compared with the time waited
    // afterwards, when the screen may no longer exist.
    const std::chrono::milliseconds deadline = m_rebuildDeadline;
    QElapsedTimer waited;
    waited.start();
    QCoro::Task<QString> rebuilding = books.rebuild(deadline);
    std::optional<ui::Failure> failure;
    auto onFailure = ui::OnFailure::handle([&failure](const ui::Failure &f) { failure = f; });
    const std::optional<QString> written = co_await ui::guarded(this, std::move(rebuilding), std::move(onFailure));
    if (progress) {
        progress->finish();
        progress->deleteLater();
    }
    if (!self)
        co_return;
    // Reached after a failed rebuild as well, since the failure arrives through the handler. Left
    // set, the flag would block any further rebuild on this screen.
    m_rebuilding = false;
    if (written) {
        SnackBar::show(this, tr("Ledger rebuilt · %1 entries").arg(*written));
        // A rebuild can add accounts, so the kept list is dropped and the load reads it again.
        m_accounts.clear();
        co_await load();
        co_return;
    }
    if (!failure)
        co_return;
    // Past the long deadline the service may still be at it: show what it holds now.
    if (failure->offline && waited.elapsed() >= deadline.count() * 95 / 100) {
        // Offline failures count as a timeout from 95 percent of the deadline on. With a deadline
        // of 600000 ms that is 570000 ms: a failure after 575 seconds leads here, while one after
        // 3 seconds is an ordinary lost connection and shows its own message below.
        showErrorSnackBar(this, tr("The server did not answer in time — reloading to show what it holds"));
        m_accounts.clear();
        co_await load();
        co_return;
    }
    showErrorSnackBar(this, failure->message);
}

// Prints the statement on screen from the data already held, without asking the server again.
// During a load, after a failure or on a view that is no statement it does nothing.
QCoro::Task<> AccountingScreen::print()
{
    const LoadedView *loaded = shown();
    if (!loaded || !isStatement(loaded->ask.view))
        co_return;
    // The coroutine reads its captures from this lambda object, so the lambda is a local that
    // lasts until the await below is over. `loaded` is used only before the first wait, because a
    // reload during printing would replace the answer it points into.
    auto run = [this, loaded]() -> QCoro::Task<> {
        // The three statement types are copied into a Statement. Any other answer lands in the
        // last lambda, whose error surfaces at the await below and is shown after "Print failed:
        // ".
        const Statement statement =
            std::visit(Overload{[](const ProfitLoss &s) { return Statement(s); },
                                [](const BalanceSheet &s) { return Statement(s); },
                                [](const TrialBalance &s) { return Statement(s); },
                                [](const auto &) -> Statement {
                                    throw UserError(tr("There is no statement to print."));
                                }},
                       loaded->data);
        const PageHeading heading{viewTitle(loaded->ask.view), loaded->ask.label,
                                  m_scope.settings().settings().shopName};
        const QString html = statementPage(statement, heading);
        QCoro::Task<> printing = documents::printHtmlDocument(m_scope.devices(), html);
        co_await std::move(printing);
    };
    QCoro::Task<> running = run();
    co_await ui::guarded(this, std::move(running), ui::OnFailure::snackBar(tr("Print failed: ")));
}

} // namespace tandivo::accounting

/*
 * Shows the entries of one cash book under its balance and lets money be added, moved, edited or
 * corrected. A change of dates or category goes through load(), which asks the service again,
 * while type and search only re-filter the rows held in m_entries. Each load takes a number from
 * m_loads, and pages, results or failures of an overtaken load are dropped. Rows appear before the
 * books are read, so openSheet() waits for ledgerSettled while m_reading is up. A saved sheet ends
 * in a new load, which brings the fresh balance.
 */
#include "features/cash/cash_book_screen.h"

#include "features/cash/cash_entry_sheet.h"
#include "features/cash/category_pickers.h"
#include "features/cash/edit_or_correct_sheet.h"
#include "features/cash/owner_gate.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/format.h"
#include "platform/finished_or_gone.h"
#include "services/cash/cash_ledger.h"
#include "services/cash/cash_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/date_range_sheet.h"
#include "shared/empty_state.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/cash_route_types.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/layout_builder.h"
#include "shared/ui/list_page.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/notice.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"
#include "shared/ui/roles.h"
#include "shared/ui/search_field.h"
#include "shared/ui/segmented_control.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringList>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace tandivo::cash {

namespace {

// The transfer test comes first, so a move gets the info colour whatever isIn() says of it.
ui::ColorRole toneOf(const CashEntry &e)
{
    if (e.isTransfer())
        return ui::ColorRole::info;
    return e.isIn() ? ui::ColorRole::success : ui::ColorRole::error;
}

// Empty parts are left out rather than joined, so no separator stands alone. An entry with neither
// category nor party shows just its mode label.
QString entryDetails(const CashEntry &e)
{
    QStringList parts;
    if (const QString path = categoryPath(e); !path.isEmpty())
        parts << path;
    if (e.party && !e.party->isEmpty())
        parts << *e.party;
    parts << cashModeLabel(e.mode);
    return parts.join(QStringLiteral("  \u00b7  "));
}

// Cuts the first piece from entryLine(), so it depends on that text starting with the day and
// using exactly this separator, two spaces on each side of the dot. Where the separator is not
// found, section() returns the whole line.
QString entryDay(const CashEntry &e)
{
    return entryLine(e).section(QStringLiteral("  \u00b7  "), 0, 0);
}

} // namespace

// m_bar takes its title from m_book and not from the parameter, which has been moved from by then.
// This works because the class declares m_book before m_bar, and members are initialised in that
// order.
CashBookScreen::CashBookScreen(AppScope &scope, CashBook book, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_book(std::move(book)), m_bar(new AppBar(m_book.name, this)),
      m_pages(new ui::LoadStack({QStringLiteral("ledgerLoading"), QStringLiteral("ledgerFailed")}, this, 40))
{
    setObjectName(QStringLiteral("cashBookScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar->addBackButton();
    layout->addWidget(m_bar);
    layout->addWidget(m_pages, 1);
    m_pages->setObjectName(QStringLiteral("ledgerPages"));
    // Leaving here keeps m_permitted false and the content widgets null. load() then returns at
    // once, and the show functions test their widget before using it.
    if (!admitOwner(scope, m_pages, m_book.id.has_value()))
        return;
    m_permitted = true;
    connect(m_pages, &ui::LoadStack::retryRequested, this, [this] { startDetached(load()); });
    connect(m_bar->addAction(Glyph::barChart, QStringLiteral("bookReport"), tr("Report for this book")),
            &QToolButton::clicked, this, [this] { openRoute(this, m_scope, CashReportsRoute{m_book.id}); });

    m_content = new QWidget(m_pages);
    m_content->setObjectName(QStringLiteral("ledgerContent"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 12, 16, 8);
    column->setSpacing(8);
    m_pages->addWidget(m_content);

    auto *header = new ui::Card(m_content, QStringLiteral("balanceHeader"));
    header->add(ui::label(tr("Balance in this book"), ui::TextRole::label, header));
    m_balance = ui::label(QString(), ui::TextRole::figure, header, QStringLiteral("bookBalance"));
    header->add(m_balance);
    m_opened = ui::label(QString(), ui::TextRole::caption, header, QStringLiteral("bookOpened"));
    header->add(m_opened);

    buildFilters();
    m_limit = new ui::Notice(ui::Tone::info, QStringLiteral("ledgerLimit"), m_content);
    m_limit->setText(tr("Showing the latest %1 — narrow the dates").arg(ledgerTake));
    m_limit->hide();
    buildList();
    ui::VBox{header, ui::HBox{ui::stretched(m_search, 1), m_type},
             ui::HBox{m_dates, m_clearDates, ui::stretched(m_category, 1)}, m_limit, ui::stretched(m_list, 1)}
        .fill(column);
    // The actions sit below m_pages and not inside it, so they stay in reach while the loading or
    // failure page is up. That is why openSheet() has to handle a load that is still running.
    layout->addWidget(buildActions());

    // The currency can come from the settings, so the header and the amounts are written again
    // from the data already held, with no new load.
    connect(&m_scope.settings(), &SettingsProvider::changed, this, [this] {
        showHeader();
        showEntries();
    });
    // Fills the header from the book passed in. The first page of entries can bring the content
    // into view before load() has read the books, and the balance must have a text by then.
    showHeader();
    setCategoryOptions();
    startDetached(load());
}

void CashBookScreen::buildFilters()
{
    m_search = new ui::SearchField(QStringLiteral("ledgerSearch"), m_content);
    m_search->setPlaceholderText(tr("Search notes, people, category"));
    m_search->setClearButtonEnabled(true);
    // The search works on the loaded rows only, so typing does not start a load.
    connect(m_search, &QLineEdit::textChanged, this, [this] { showEntries(); });
    m_type = new ui::SegmentedControl(QStringLiteral("typeFilter"), m_content);
    m_type->addSegment(QStringLiteral("ALL"), tr("All"));
    m_type->addSegment(QStringLiteral("IN"), tr("In"));
    m_type->addSegment(QStringLiteral("OUT"), tr("Out"));
    m_type->setValue(m_typeFilter);
    connect(m_type, &ui::SegmentedControl::chosen, this, [this](const QString &v) {
        m_typeFilter = v;
        showEntries();
    });

    m_dates = ui::button(ui::ButtonRole::outlined, QStringLiteral("ledgerDates"), tr("All dates"), m_content,
                         Glyph::calendarToday);
    connect(m_dates, &QPushButton::clicked, this, [this] { startDetached(pickDates()); });
    m_clearDates = new QToolButton(m_content);
    m_clearDates->setObjectName(QStringLiteral("clearDates"));
    m_clearDates->setToolTip(tr("All dates"));
    m_clearDates->setIcon(icons::icon(Glyph::close, 18, ui::color(ui::ColorRole::mutedText)));
    m_clearDates->setAutoRaise(true);
    m_clearDates->hide();
    connect(m_clearDates, &QToolButton::clicked, this, [this] {
        // The range goes first because load() builds its query from it. load() also resets the
        // text of the date button and hides this one.
        m_range.reset();
        startDetached(load());
    });
    m_category = categoryPicker(QStringLiteral("ledgerCategory"), tr("All categories"), m_content);
}

void CashBookScreen::buildList()
{
    // The columns are kept out of the model's own search because visibleEntries() does the
    // matching before the records are set.
    m_model = new ui::RecordModel<CashEntry>(
        {{.title = tr("Date"), .text = entryDay, .searchable = false},
         {.title = tr("Entry"),
          .text = [](const CashEntry &e) { return entryTitle(e); },
          .searchable = false},
         {.title = tr("Details"), .text = entryDetails, .searchable = false},
         {.title = tr("Amount"),
          .text =
              [this](const CashEntry &e) {
                  // The currency is looked up when the text is asked for and not captured once, so
                  // a changed setting shows the next time the rows are filled.
                  return signedAmount(e, bookCurrency(m_book, m_scope.settings().settings().currency));
              },
          .alignment = Qt::AlignRight | Qt::AlignVCenter,
          .searchable = false,
          .tone = [](const CashEntry &e) -> std::optional<ui::ColorRole> { return toneOf(e); }}},
        this);
    m_list = new ui::RecordListView(QStringLiteral("ledgerList"), m_content);
    m_list->setModel(m_model);
    QHeaderView *columns = m_list->table()->horizontalHeader();
    // Amount is the last column and keeps a fixed width of 170. With the last section stretched it
    // would take the spare width that Entry and Details are meant to share.
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(0, QHeaderView::Fixed);
    columns->resizeSection(0, 120);
    columns->setSectionResizeMode(1, QHeaderView::Stretch);
    columns->setSectionResizeMode(2, QHeaderView::Stretch);
    columns->setSectionResizeMode(3, QHeaderView::Fixed);
    columns->resizeSection(3, 170);
    ui::onRecordChosen(m_list, this, [this](int row) {
        // The entry is handed over by value, so the coroutine keeps its own copy when a later load
        // replaces the records behind this row.
        if (row >= 0 && row < m_model->rowCount())
            startDetached(editEntry(m_model->at(row)));
    });
}

QWidget *CashBookScreen::buildActions()
{
    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("ledgerActions"));
    auto *actions = new QHBoxLayout(bottom);
    actions->setContentsMargins(16, 8, 16, 12);
    QPushButton *in = ui::button(ui::ButtonRole::filled, QStringLiteral("cashIn"), tr("Cash in"), bottom,
                                 Glyph::callReceived);
    ui::setTone(in, ui::Tone::success);
    QPushButton *out = ui::button(ui::ButtonRole::filled, QStringLiteral("cashOut"), tr("Cash out"), bottom,
                                  Glyph::callMade);
    ui::setTone(out, ui::Tone::error);
    m_move = ui::button(ui::ButtonRole::outlined, QStringLiteral("moveMoney"), QString(), bottom,
                        Glyph::swapHoriz);
    m_move->setToolTip(tr("Move to another book"));
    // A move needs a second book, and how many there are is known only when load() has read them.
    m_move->setEnabled(false);
    actions->addWidget(in, 1);
    actions->addWidget(out, 1);
    actions->addWidget(m_move);
    connect(in, &QPushButton::clicked, this, [this] { startDetached(addEntry(QStringLiteral("IN"))); });
    connect(out, &QPushButton::clicked, this, [this] { startDetached(addEntry(QStringLiteral("OUT"))); });
    connect(m_move, &QPushButton::clicked, this,
            [this] { startDetached(addEntry(QStringLiteral("TRANSFER"))); });
    return bottom;
}

CashBookScreen::~CashBookScreen() = default;

// Reads the entries, then the books and categories, and fills the screen from both. It is the one
// place that queries the ledger, so whoever changes m_range or m_categoryId must call it
// afterwards.
QCoro::Task<> CashBookScreen::load()
{
    if (!m_permitted)
        co_return;
    // Every step after a wait compares this number with the newest. If load 4 starts while load 3
    // is waiting, whatever load 3 still brings is dropped, and m_reading stays up until load 4
    // settles.
    const int load = m_loads.next();
    m_reading = true;
    m_pages->showLoading();
    m_dates->setText(m_range ? rangeLabel(m_range->first, m_range->second) : tr("All dates"));
    m_clearDates->setVisible(m_range.has_value());
    QPointer<CashBookScreen> self(this);
    const QString bookId = *m_book.id;
    CashService cash(m_scope.api(), m_scope.syncEngine());
    // The entries come first and show as they arrive, under the balance the
    // book was opened with; the books (its balance now) and the categories
    // are asked once they are in (the service reads the same entries for
    // the balances: asked together, they would hold each other up).
    std::function<void(QList<CashEntry>)> page = [self, load](QList<CashEntry> rows) {
        // The service keeps this callback while it reads, so it holds a guarded pointer and the
        // load number instead of relying on the screen still being there.
        if (self)
            self->showPage(load, std::move(rows));
    };
    // Serves both reads. A failure of an overtaken load must not cover the page of the newer one.
    // For the current load settle() has to run here too, or a sheet waiting for ledgerSettled
    // would go on waiting.
    const auto failed = [this, load](const ui::Failure &f) {
        if (!m_loads.isCurrent(load))
            return;
        m_pages->showFailure(tr("Could not load"), f.message);
        settle();
    };
    QCoro::Task<> entries = cash.entries(ledgerQuery(bookId, m_range, m_categoryId), std::move(page));
    const bool gotEntries = co_await ui::guarded(this, std::move(entries), ui::OnFailure::handle(failed));
    if (!gotEntries || !m_loads.isCurrent(load))
        co_return;
    auto reads = ui::allOf(cash.books(), cash.categories(bookId));
    auto got = co_await ui::guarded(this, std::move(reads), ui::OnFailure::handle(failed));
    if (!got || !m_loads.isCurrent(load))
        co_return;
    m_books = std::move(std::get<0>(*got));
    m_categories = std::move(std::get<1>(*got));
    // Takes over the fresh balance and totals for the header. If the book is not in the list, the
    // copy held so far stays.
    for (const CashBook &b : m_books)
        if (b.id == m_book.id)
            m_book = b;
    // True when no page arrived for this load, so m_entries still holds the rows of an earlier
    // one. If load 5 brings no page, m_pagesOf is still 4, and without the clear the old rows
    // would appear as the result of the new filters.
    if (m_pagesOf != load) {
        m_pagesOf = load;
        m_entries.clear();
    }
    m_move->setEnabled(m_books.size() >= 2);
    showHeader();
    setCategoryOptions();
    showEntries();
    m_pages->setCurrentWidget(m_content);
    // Comes last, so a sheet that was waiting finds m_book and m_books already replaced.
    settle();
}

// The flag drops before the signal, because a waiter may resume inside the emit. It then sees the
// load as over, and if a new load starts there, its flag is not wiped afterwards.
void CashBookScreen::settle()
{
    m_reading = false;
    Q_EMIT ledgerSettled();
}

// The first page of a load replaces the rows and later ones are added. With pages of 100 and 50
// rows the list shows 100, then 150. Until the first page comes, m_entries keeps the earlier rows.
void CashBookScreen::showPage(int load, QList<CashEntry> rows)
{
    if (!m_loads.isCurrent(load))
        return;
    if (m_pagesOf == load) {
        m_entries.append(std::move(rows));
    } else {
        m_pagesOf = load;
        m_entries = std::move(rows);
    }
    showEntries();
    m_pages->setCurrentWidget(m_content);
}

void CashBookScreen::showHeader()
{
    if (!m_balance)
        return;
    const QString currency = bookCurrency(m_book, m_scope.settings().settings().currency);
    m_bar->setTitle(m_book.name);
    m_balance->setText(format::signedMoney(currency, m_book.balance));
    // A balance of exactly 0 counts as success and is shown green.
    ui::setTextColour(m_balance, m_book.balance >= 0 ? ui::ColorRole::success : ui::ColorRole::error);
    // All three amounts go into one arg() call, which fills the places in a single pass. Chained
    // calls would search the amounts already put in for further place markers.
    m_opened->setText(tr("Opened with %1 · in %2 · out %3")
                          .arg(format::signedMoney(currency, m_book.openingBalance),
                               format::signedMoney(currency, m_book.totalIn),
                               format::signedMoney(currency, m_book.totalOut)));
}

// Covers the filters sent to the service as well as those applied on the screen. Blanks alone in
// the search field do not count.
bool CashBookScreen::narrowed() const
{
    return m_range || m_categoryId || m_typeFilter != u"ALL" || !m_search->text().trimmed().isEmpty();
}

void CashBookScreen::showEntries()
{
    if (!m_model)
        return;
    // A full batch means older entries may have been left out. With a ledgerTake of 300, 299 rows
    // hide the notice and 300 show it. The count is taken before type and search narrow the rows.
    const bool limited = m_entries.size() >= ledgerTake;
    m_limit->setVisible(limited);
    // The empty text depends on how much was read. After a full batch it may only speak of the
    // entries loaded, since a match could be among the older ones.
    if (narrowed()) {
        auto clear = [this] { clearFilters(); };
        if (limited)
            m_list->setEmptyState(
                Glyph::receiptLong, tr("Showing the latest %1 — narrow the dates").arg(ledgerTake),
                tr("None of the entries loaded matches those filters."), tr("Clear filters"), clear);
        else
            m_list->setEmptyState(
                Glyph::receiptLong, tr("No matches"),
                tr("Nothing in this book matches those filters. Widen the dates, or choose All "
                   "categories."),
                tr("Clear filters"), clear);
    } else {
        m_list->setEmptyState(Glyph::receiptLong, tr("Nothing recorded yet"),
                              tr("Use Cash in and Cash out below to record money as it moves."));
    }
    // m_entries stays whole and only the filtered result goes to the model, so widening the type
    // or search brings rows back without a load. The empty state is set beforehand, ready for a
    // result with no rows.
    m_model->setRecords(visibleEntries(m_entries, m_typeFilter, m_search->text()));
    m_list->showRecords();
}

void CashBookScreen::setCategoryOptions()
{
    if (!m_category)
        return;
    std::optional<CashCategory> current;
    // The test of m_categoryId matters: two empty optionals compare equal, so without it a
    // category that has no id would show as chosen when no filter is set.
    for (const CashCategory &c : m_categories)
        if (m_categoryId && c.id == m_categoryId)
            current = c;
    // The filter is kept as an id. Choosing a category without one would leave m_categoryId empty,
    // which means all categories.
    QList<CashCategory> choosable;
    for (const CashCategory &c : m_categories)
        if (c.id)
            choosable.append(c);
    m_category->setOptions<CashCategory>(choosable, current,
                                         {.labelOf = [](const CashCategory &c) { return c.name; },
                                          .onChanged =
                                              [this](std::optional<CashCategory> c) {
                                                  m_categoryId = c ? c->id : std::nullopt;
                                                  // Run again at once, so the field shows the new
                                                  // choice without waiting for the load.
                                                  setCategoryOptions();
                                                  startDetached(load());
                                              }});
}

// All filters are reset before the single load() at the end. Clearing the search may already
// refresh the list through textChanged, but that only re-filters the rows held. The category id
// must be empty before setCategoryOptions(), which derives the chosen option from it.
void CashBookScreen::clearFilters()
{
    m_search->clear();
    m_typeFilter = QStringLiteral("ALL");
    m_type->setValue(m_typeFilter);
    m_range.reset();
    m_categoryId.reset();
    setCategoryOptions();
    startDetached(load());
}

QCoro::Task<> CashBookScreen::pickDates()
{
    QPointer<CashBookScreen> self(this);
    QCoro::Task<std::optional<std::pair<QDate, QDate>>> picking =
        pickPastDays(this, m_range, m_scope.clock());
    const std::optional<std::pair<QDate, QDate>> picked = co_await std::move(picking);
    // No result means no dates were chosen, so the present range stays and nothing is loaded.
    if (!self || !picked)
        co_return;
    m_range = *picked;
    co_await load();
}

QCoro::Task<> CashBookScreen::addEntry(QString type)
{
    co_await openSheet(std::move(type), std::nullopt, false);
}

QCoro::Task<> CashBookScreen::editEntry(CashEntry entry)
{
    if (!entry.id)
        co_return; // a row the service sent without an id cannot be changed
    bool correcting = false;
    // Only an entry that can be corrected brings up the question; others go straight to a plain
    // edit. Leaving the question unanswered opens no sheet.
    if (entry.canCorrect()) {
        QPointer<CashBookScreen> self(this);
        const std::optional<EntryChange> change = co_await askEditOrCorrect(this);
        if (!self || !change)
            co_return;
        correcting = *change == EntryChange::correct;
    }
    // The type is copied out first because the next call moves entry. The order in which arguments
    // are evaluated is not fixed, so reading entry.type there could find it already moved from.
    const QString type = entry.type;
    co_await openSheet(type, std::move(entry), correcting);
}

QCoro::Task<> CashBookScreen::openSheet(QString type, std::optional<CashEntry> entry, bool correcting)
{
    QPointer<CashBookScreen> self(this);
    // The rows show before the books: a sheet opened meanwhile waits for them (a move names its other book).
    if (m_reading) {
        // Closing the screen meanwhile ends the wait, touching nothing of it.
        QCoro::Task<bool> settling = platform::emittedOrGone(this, &CashBookScreen::ledgerSettled);
        // The signal also follows a failed load, in which case the sheet opens with the books held
        // from before. self is checked before any member is read again.
        if (!co_await std::move(settling) || !self)
            co_return;
    }
    EntrySheetArgs args{.book = m_book,
                        .books = m_books,
                        .type = std::move(type),
                        .entry = std::move(entry),
                        .correcting = correcting};
    QCoro::Task<bool> running = runEntrySheet(this, m_scope, std::move(args));
    const bool saved = co_await std::move(running);
    // Nothing is reloaded when the sheet ends without a save. After one, the new load brings both
    // the rows and the balance up to date.
    if (self && saved)
        co_await load();
}

} // namespace tandivo::cash

/*
 * Shows the cash report for a set of filters and exports the same selection as CSV. The controls
 * write into m_filters and start load, which reads books, categories and report in that order, and
 * only the newest load may write its results back. showFilters and showReport then rebuild the
 * controls and the page from the members, so the widgets hold no state of their own that matters.
 * Loading and exporting each have a flag, and setBusy turns the two into the state of the export
 * button. The card builders read m_report and may run only while it is set.
 */
#include "features/cash/cash_reports_screen.h"

#include "features/cash/category_pickers.h"
#include "features/cash/owner_gate.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/format.h"
#include "services/cash/cash_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/charts/ranked_bar.h"
#include "shared/csv/csv.h"
#include "shared/date_range_sheet.h"
#include "shared/empty_state.h"
#include "shared/file_io_native.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/combo.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/theme.h"

#include <QCoro/QCoroFuture>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace tandivo::cash {

namespace {

// The true minus sign, wider than a hyphen, put before amounts of money out to match the plus
// before money in.
const QChar kMinus(0x2212);

QLabel *coloured(const QString &text, ui::ColorRole role, ui::TextRole textRole, QWidget *parent,
                 const QString &name)
{
    QLabel *l = ui::label(text, textRole, parent, name);
    ui::setTextColour(l, role);
    return l;
}

// The amount label carries the given name and its caption the same name with "Label" added, for
// example "totalIn" and "totalInLabel", so both can be found separately.
QWidget *stat(const QString &caption, const QString &amount, ui::ColorRole role, QWidget *parent,
              const QString &name)
{
    auto *box = new QWidget(parent);
    auto *c = new QVBoxLayout(box);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(2);
    c->addWidget(ui::label(caption, ui::TextRole::caption, box, name + QStringLiteral("Label")));
    c->addWidget(coloured(amount, role, ui::TextRole::figure, box, name));
    return box;
}

ui::Card *titledCard(const QString &title, QWidget *parent, const QString &name)
{
    auto *card = new ui::Card(parent, name);
    card->add(ui::label(title, ui::TextRole::title, card));
    return card;
}

// What a load reads, kept as far as it got: the books stay when a later read fails.
struct ReportRead
{
    QList<CashBook> books; // read only when none are known yet
    QList<CashCategory> categories;
    std::optional<CashReport> report;
};

// Fills out step by step, so that whatever was read before a failure is still there for the
// caller. The filters are a copy: dropping a category here changes the query but not the screen,
// and load has to repeat the check on its own filters. The service and out are references into the
// awaiting caller's frame and stay valid for that reason.
QCoro::Task<> readReport(CashService &cash, std::optional<QString> bookId, ReportFilters filters,
                         ReportRead &out)
{
    if (out.books.isEmpty())
        out.books = co_await cash.books();
    out.categories = co_await cash.categories(bookId);
    // A category the chosen book does not hold is no longer a filter.
    bool held = false;
    // Both ids are optional, and two empty optionals compare equal. Without the first test, a
    // category that has no id would count as the chosen one when none is chosen.
    for (const CashCategory &c : out.categories)
        held = held || (filters.categoryId && c.id == filters.categoryId);
    // Say category 7 was chosen and the book is then changed to one holding only 2 and 3: nothing
    // matches, category and subcategory are both dropped, and the report covers the whole book.
    // With no category chosen the reset changes nothing.
    if (!held) {
        filters.categoryId.reset();
        filters.subCategoryId.reset();
    }
    const ApiQuery query = reportQuery(filters);
    const json::bj::value answer = co_await cash.report(query);
    out.report = CashReport::fromJson(answer);
}

// The report as CSV, saved where the user picks; none when the picker was
// cancelled or the screen went away.
QCoro::Task<std::optional<QString>> exportReport(CashService &cash, QPointer<QWidget> screen, ApiQuery query,
                                                 QString name)
{
    const QString answered = co_await cash.reportCsv(std::move(query));
    // Written again with every cell inert (no cell a spreadsheet runs), off
    // the interface thread: a year of entries is long.
    QFuture<QString> rewriting = QtConcurrent::run(&inertCsv, answered);
    QString csv = co_await std::move(rewriting);
    // The screen may have closed during the download or the rewriting, and the file dialog needs
    // it as its parent, so the test comes after both waits.
    if (!screen)
        co_return std::nullopt;
    co_return co_await saveTextFile(screen, name, std::move(csv));
}

} // namespace

CashReportsScreen::CashReportsScreen(AppScope &scope, std::optional<QString> bookId, QWidget *parent)
    : QWidget(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("cashReportsScreen"));
    m_filters.bookId = std::move(bookId);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Cash reports"), this);
    bar->addBackButton();
    layout->addWidget(bar);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("reportPages"));
    // When the owner check fails, only the bar and the page stack are laid out, and no filters,
    // spinner or first load follow. load and exportCsv test for their widgets because of this
    // case.
    if (!admitOwner(scope, m_pages)) {
        layout->addWidget(m_pages, 1);
        return;
    }

    auto *filters = new QWidget(this);
    auto *column = new QVBoxLayout(filters);
    column->setContentsMargins(16, 12, 16, 4);
    column->setSpacing(8);
    // The three builders must run before the connections and the first load below, which use the
    // book box, the export button and the other controls they create.
    column->addLayout(buildBookAndDates(filters));
    column->addLayout(buildCategories(filters));
    column->addLayout(buildTypeAndExport(filters));
    layout->addWidget(filters);
    layout->addWidget(m_pages, 1);

    m_spinner = new QWidget(m_pages);
    m_spinner->setObjectName(QStringLiteral("reportLoading"));
    (new QVBoxLayout(m_spinner))->addWidget(new Spinner(40, m_spinner), 0, Qt::AlignCenter);
    m_pages->addWidget(m_spinner);

    // The activated signal comes only from a choice by the user. showFilters clears and refills
    // this box on each load, and with currentIndexChanged that refilling would start further loads
    // without end.
    connect(m_book, &QComboBox::activated, this, [this](int index) {
        const QString id = m_book->itemData(index).toString();
        m_filters.bookId = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
        startDetached(load());
    });
    // A changed setting, such as the currency, needs only a redraw of the report already held.
    // During a load the redraw is skipped, as it would replace the spinner, and the load draws
    // with the new settings when it ends.
    connect(&m_scope.settings(), &SettingsProvider::changed, this, [this] {
        if (!m_loading)
            showReport();
    });
    showFilters();
    startDetached(load());
}

QHBoxLayout *CashReportsScreen::buildBookAndDates(QWidget *filters)
{
    auto *first = new QHBoxLayout;
    m_book = ui::comboBox(QStringLiteral("reportBook"), ui::ComboWidth::content, filters);
    m_book->setToolTip(tr("Book"));
    first->addWidget(ui::label(tr("Book"), ui::TextRole::label, filters));
    first->addWidget(m_book, 1);
    m_dates = ui::button(ui::ButtonRole::outlined, QStringLiteral("reportDates"), tr("All time"), filters,
                         Glyph::dateRange);
    connect(m_dates, &QPushButton::clicked, this, [this] { startDetached(pickDates()); });
    first->addWidget(m_dates);
    m_clearDates = new QToolButton(filters);
    m_clearDates->setObjectName(QStringLiteral("clearReportDates"));
    m_clearDates->setToolTip(tr("Show all time"));
    m_clearDates->setIcon(icons::icon(Glyph::close, 18, ui::color(ui::ColorRole::mutedText)));
    m_clearDates->setAutoRaise(true);
    // The button needs no hiding here: load calls showFilters, which shows it only while a range
    // is set.
    connect(m_clearDates, &QToolButton::clicked, this, [this] {
        m_filters.range.reset();
        startDetached(load());
    });
    first->addWidget(m_clearDates);
    return first;
}

QHBoxLayout *CashReportsScreen::buildCategories(QWidget *filters)
{
    auto *second = new QHBoxLayout;
    m_category = categoryPicker(QStringLiteral("reportCategory"), tr("All categories"), filters);
    second->addWidget(m_category, 1);
    m_subCategory = subCategoryPicker(QStringLiteral("reportSubCategory"), tr("All in category"), filters);
    second->addWidget(m_subCategory, 1);
    return second;
}

QHBoxLayout *CashReportsScreen::buildTypeAndExport(QWidget *filters)
{
    auto *third = new QHBoxLayout;
    m_type = new ui::SegmentedControl(QStringLiteral("reportType"), filters);
    m_type->addSegment(QStringLiteral("ALL"), tr("All"));
    m_type->addSegment(QStringLiteral("IN"), tr("In"));
    m_type->addSegment(QStringLiteral("OUT"), tr("Out"));
    m_type->setValue(QStringLiteral("ALL"));
    connect(m_type, &ui::SegmentedControl::chosen, this, [this](const QString &v) {
        // "ALL" exists only in this control. The filter itself is left empty for it, and
        // showFilters turns an empty filter back into "ALL".
        m_filters.type = v == u"ALL" ? std::nullopt : std::optional<QString>(v);
        startDetached(load());
    });
    third->addWidget(m_type);
    third->addStretch(1);
    m_export =
        new ui::BusyButton(QStringLiteral("exportCsv"), tr("Export CSV"), filters, ui::ButtonRole::outlined);
    m_export->setBusyLabel(tr("Exporting…"));
    m_export->setIcon(icons::icon(Glyph::fileDownload, 18, ui::color(ui::ColorRole::primary)));
    connect(m_export, &QPushButton::clicked, this, [this] { startDetached(exportCsv()); });
    third->addWidget(m_export);
    return third;
}

// The currency is looked up on each call and not stored, so redrawing is enough after the setting
// changes.
QString CashReportsScreen::money(double amount) const
{
    return format::signedMoney(m_scope.settings().settings().currency, amount);
}

// Runs for the first display, for each changed filter and for Retry. Several may overlap, and each
// takes a number at the start. If load 1 is still waiting when a new book starts load 2, load 1
// finds itself outdated on return and leaves everything alone, including m_loading, which load 2
// still needs set.
QCoro::Task<> CashReportsScreen::load()
{
    if (!m_spinner)
        co_return;
    const int load = m_loads.next();
    m_loading = true;
    m_error.reset();
    setBusy();
    m_pages->setCurrentWidget(m_spinner);
    // Drawn before the wait as well, so that a new date range or category appears in the controls
    // at once and not only when the answer arrives.
    showFilters();
    QPointer<CashReportsScreen> self(this);
    CashService cash(m_scope.api(), m_scope.syncEngine());
    const std::optional<QString> bookId = m_filters.bookId;
    // Starting from the books already known spares reading them again on each change of filter;
    // readReport asks for them only when this list is empty.
    ReportRead read{.books = m_books};
    auto onFailure = ui::OnFailure::handle([this, load](const ui::Failure &f) {
        // An outdated load that fails must not put its message over the result of the newer one.
        if (m_loads.isCurrent(load))
            m_error = f.message;
    });
    const bool done =
        co_await ui::guarded(this, readReport(cash, bookId, m_filters, read), std::move(onFailure));
    // The screen is tested first, because the load counter is itself a member and is gone with it.
    if (!self || !m_loads.isCurrent(load))
        co_return;
    m_loading = false;
    // Done whether or not the load succeeded, so the book box can be filled even when the
    // categories or the report failed. An empty list never replaces a known one.
    if (!read.books.isEmpty())
        m_books = std::move(read.books);
    // After a failure the earlier categories and report stay in place; showReport looks at m_error
    // first and so does not pass the old report off as the new one.
    if (done) {
        m_categories = std::move(read.categories);
        // The same check as in readReport, which worked on a copy of the filters. Left out, the
        // picker state and the next export would still carry a category that the report on screen
        // was not limited to.
        bool held = false;
        for (const CashCategory &c : m_categories)
            held = held || (m_filters.categoryId && c.id == m_filters.categoryId);
        if (!held) {
            m_filters.categoryId.reset();
            m_filters.subCategoryId.reset();
        }
        m_report = std::move(read.report);
    }
    setBusy();
    showFilters();
    showReport();
}

// Must be called after either flag changes. During a load without an export the button is disabled
// but shows no progress; during an export it does both, even if a load ends meanwhile.
void CashReportsScreen::setBusy()
{
    m_export->setBusy(m_exporting);
    m_export->setEnabled(!m_loading && !m_exporting);
}

void CashReportsScreen::showFilters()
{
    m_book->clear();
    m_book->addItem(tr("All books"), QString());
    // A book without an id cannot be asked for in a query, so it is not offered.
    for (const CashBook &b : m_books)
        if (b.id)
            m_book->addItem(b.name, *b.id);
    // findData gives -1 for a book not in the list, and that falls back to row 0, "All books".
    // This happens when the screen is opened for one book before the books are read: the box says
    // "All books" for the moment, the filter keeps its id, and the next call selects the right
    // row.
    const int at = m_filters.bookId ? m_book->findData(*m_filters.bookId) : 0;
    m_book->setCurrentIndex(std::max(at, 0));

    m_dates->setText(m_filters.range ? reportRangeLabel(m_filters.range->first, m_filters.range->second)
                                     : tr("All time"));
    m_clearDates->setVisible(m_filters.range.has_value());

    std::optional<CashCategory> chosen;
    QList<CashCategory> tops;
    for (const CashCategory &c : m_categories) {
        if (!c.id)
            continue;
        tops.append(c);
        // Categories without an id were skipped above, so an empty filter cannot match here and
        // needs no test of its own.
        if (c.id == m_filters.categoryId)
            chosen = c;
    }
    m_category->setOptions<CashCategory>(tops, chosen,
                                         {.labelOf = [](const CashCategory &c) { return c.name; },
                                          .onChanged =
                                              [this](std::optional<CashCategory> c) {
                                                  m_filters.categoryId = c ? c->id : std::nullopt;
                                                  // A subcategory belongs to the category just left,
                                                  // so it goes before the new load builds its query.
                                                  m_filters.subCategoryId.reset();
                                                  startDetached(load());
                                              }});
    QList<CashCategory> subs;
    std::optional<CashCategory> chosenSub;
    if (chosen) {
        for (const CashCategory &s : chosen->children) {
            if (!s.id)
                continue;
            subs.append(s);
            if (s.id == m_filters.subCategoryId)
                chosenSub = s;
        }
    }
    // Hidden when no category is chosen or the chosen one has no usable children. The options are
    // set even then, so that none from an earlier category remain in the field.
    m_subCategory->setVisible(!subs.isEmpty());
    m_subCategory->setOptions<CashCategory>(subs, chosenSub,
                                            {.labelOf = [](const CashCategory &c) { return c.name; },
                                             .onChanged =
                                                 [this](std::optional<CashCategory> c) {
                                                     m_filters.subCategoryId = c ? c->id : std::nullopt;
                                                     startDetached(load());
                                                 }});
    m_type->setValue(m_filters.type.value_or(QStringLiteral("ALL")));
}

// Builds one of three pages, the failure, the empty notice or the cards, and puts it in place of
// the last one. The failure comes first because a failed load leaves the previous report in
// m_report.
void CashReportsScreen::showReport()
{
    QWidget *page = nullptr;
    if (m_error) {
        auto *failed = new EmptyState(
            Glyph::errorOutline, tr("Could not load"), *m_error, tr("Retry"),
            [this] { startDetached(load()); }, m_pages);
        failed->setObjectName(QStringLiteral("reportFailed"));
        page = failed;
    } else if (!m_report || m_report->isEmpty()) {
        auto *empty =
            new EmptyState(Glyph::insights, tr("Nothing in this period"),
                           tr("Record some cash, or widen the dates."), QString(), nullptr, m_pages);
        empty->setObjectName(QStringLiteral("reportEmpty"));
        page = empty;
    } else {
        auto *scroll = new QScrollArea(m_pages);
        scroll->setObjectName(QStringLiteral("reportBody"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(16, 8, 16, 16);
        column->setSpacing(12);
        scroll->setWidget(body);
        m_shown = scroll; // the cards are made under it
        column->addWidget(totalsCard());
        if (!m_report->byCategory.isEmpty())
            column->addWidget(categoryCard());
        if (!m_report->byMonth.isEmpty())
            column->addWidget(monthCard());
        if (!m_report->byMode.isEmpty())
            column->addWidget(modeCard());
        column->addWidget(
            ui::wrappedLabel(tr("Transfers between books are left out — the same money in another "
                                "book is not income or expense."),
                             ui::TextRole::caption, body, QStringLiteral("transfersNote")));
        column->addStretch(1);
        page = scroll;
    }
    // Runs from the end because removing a page moves the later ones down: going forward, removing
    // page 1 would turn page 2 into page 1 and skip it. The spinner is spared, since each load
    // returns to it. deleteLater lets an event still being handled by the old page finish first.
    for (int i = m_pages->count() - 1; i >= 0; --i) {
        QWidget *old = m_pages->widget(i);
        if (old != m_spinner && old != page) {
            m_pages->removeWidget(old);
            old->deleteLater();
        }
    }
    m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
    // Set for the failure and empty pages too, so that the pointer does not stay on a page that
    // was just given up for deletion.
    m_shown = page;
}

QWidget *CashReportsScreen::totalsCard()
{
    const CashReport &r = *m_report;
    auto *card = new ui::Card(m_shown, QStringLiteral("totalsCard"));
    auto *row1 = new QHBoxLayout;
    row1->addWidget(
        stat(tr("Money in"), money(r.totalIn), ui::ColorRole::success, card, QStringLiteral("totalIn")));
    row1->addWidget(
        stat(tr("Money out"), money(r.totalOut), ui::ColorRole::error, card, QStringLiteral("totalOut")));
    card->column()->addLayout(row1);
    auto *divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    card->add(divider);
    auto *row2 = new QHBoxLayout;
    // The caption carries the sign, so the amount is shown without it: a net of -120 reads
    // "Shortfall" with 120 in the error colour. A net of exactly zero counts as a surplus.
    const bool surplus = r.net >= 0;
    row2->addWidget(stat(surplus ? tr("Surplus") : tr("Shortfall"), money(std::abs(r.net)),
                         surplus ? ui::ColorRole::success : ui::ColorRole::error, card,
                         QStringLiteral("net")));
    row2->addWidget(
        stat(tr("Closing balance"), money(r.closing), ui::ColorRole::info, card, QStringLiteral("closing")));
    card->column()->addLayout(row2);
    return card;
}

QWidget *CashReportsScreen::categoryCard()
{
    ui::Card *card = titledCard(tr("By category"), m_shown, QStringLiteral("categoryCard"));
    // One scale is worked out over all the categories before the rows are made, so that the bars
    // can be compared with each other.
    const double scale = barScale(m_report->byCategory);
    for (const ReportCategory &c : m_report->byCategory) {
        auto *row = new QWidget(card);
        row->setObjectName(QStringLiteral("categoryRow"));
        auto *rc = new QVBoxLayout(row);
        rc->setContentsMargins(0, 4, 0, 4);
        rc->setSpacing(4);
        auto *line = new QHBoxLayout;
        QLabel *name = ui::label(c.name, ui::TextRole::body, row, QStringLiteral("categoryName"));
        // A label left to detect the format itself could take a name containing tags for rich
        // text; plain text shows it as written. The other names and labels below are handled
        // likewise.
        name->setTextFormat(Qt::PlainText);
        line->addWidget(name, 1);
        // A side without money is left out: a category with 0 in and 40 out shows only the minus
        // amount. The gap is added only when both sides are there.
        if (c.in > 0)
            line->addWidget(coloured(QStringLiteral("+") + money(c.in), ui::ColorRole::success,
                                     ui::TextRole::amount, row, QStringLiteral("categoryIn")));
        if (c.in > 0 && c.out > 0)
            line->addSpacing(8);
        if (c.out > 0)
            line->addWidget(coloured(kMinus + money(c.out), ui::ColorRole::error, ui::TextRole::amount, row,
                                     QStringLiteral("categoryOut")));
        rc->addLayout(line);
        auto *bar = new charts::ShareBar(barFill(c, scale),
                                         barIsRed(c) ? ui::ColorRole::error : ui::ColorRole::success, row);
        bar->setObjectName(QStringLiteral("categoryBar"));
        bar->setTrack(ui::ColorRole::outlineVariant, 8);
        rc->addWidget(bar);
        // Subcategory amounts get no plus or minus and no colour of their own, unlike the totals
        // on the line above.
        for (const auto &[sub, amount] : c.subs) {
            QLabel *s = ui::label(QStringLiteral("↳ ") + sub + QStringLiteral("  ") + money(amount),
                                  ui::TextRole::caption, row, QStringLiteral("subLine"));
            s->setTextFormat(Qt::PlainText);
            s->setIndent(16);
            rc->addWidget(s);
        }
        card->add(row);
    }
    return card;
}

QWidget *CashReportsScreen::monthCard()
{
    ui::Card *card = titledCard(tr("Month by month"), m_shown, QStringLiteral("monthCard"));
    for (const ReportMonth &m : m_report->byMonth) {
        auto *row = new QWidget(card);
        row->setObjectName(QStringLiteral("monthRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        QLabel *label =
            ui::label(reportMonthLabel(m.month), ui::TextRole::body, row, QStringLiteral("monthLabel"));
        label->setTextFormat(Qt::PlainText);
        // A common minimum width lets the amounts of the rows begin at the same place as long as
        // the labels fit into it.
        label->setMinimumWidth(90);
        line->addWidget(label);
        // Both sides appear even when zero, unlike in the category card, so that each month has
        // the same three figures.
        line->addWidget(coloured(QStringLiteral("+") + money(m.in), ui::ColorRole::success,
                                 ui::TextRole::body, row, QStringLiteral("monthIn")));
        line->addWidget(coloured(kMinus + money(m.out), ui::ColorRole::error, ui::TextRole::body, row,
                                 QStringLiteral("monthOut")));
        line->addStretch(1);
        // The net comes from the report and is not worked out here. It gets no sign added in
        // front, because it can go either way, and zero takes the success colour.
        line->addWidget(coloured(money(m.net), m.net >= 0 ? ui::ColorRole::success : ui::ColorRole::error,
                                 ui::TextRole::amount, row, QStringLiteral("monthNet")));
        card->add(row);
    }
    return card;
}

QWidget *CashReportsScreen::modeCard()
{
    ui::Card *card = titledCard(tr("How it moved"), m_shown, QStringLiteral("modeCard"));
    for (const ReportMode &m : m_report->byMode) {
        auto *row = new QWidget(card);
        row->setObjectName(QStringLiteral("modeRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        QLabel *name = ui::label(cashModeLabel(m.mode), ui::TextRole::body, row, QStringLiteral("modeName"));
        name->setTextFormat(Qt::PlainText);
        name->setMinimumWidth(110);
        line->addWidget(name);
        // The two spaces at the end widen the gap before the money out. These rows carry no net,
        // only the two sides.
        line->addWidget(coloured(QStringLiteral("+") + money(m.in) + QStringLiteral("  "),
                                 ui::ColorRole::success, ui::TextRole::body, row, QStringLiteral("modeIn")));
        line->addWidget(coloured(kMinus + money(m.out), ui::ColorRole::error, ui::TextRole::body, row,
                                 QStringLiteral("modeOut")));
        line->addStretch(1);
        card->add(row);
    }
    return card;
}

QCoro::Task<> CashReportsScreen::pickDates()
{
    QPointer<CashReportsScreen> self(this);
    QCoro::Task<std::optional<std::pair<QDate, QDate>>> picking =
        pickPastDays(this, m_filters.range, m_scope.clock());
    const std::optional<std::pair<QDate, QDate>> picked = co_await std::move(picking);
    // Cancelling the sheet leaves the current range, and the report on screen, untouched.
    if (!self || !picked)
        co_return;
    m_filters.range = *picked;
    co_await load();
}

QCoro::Task<> CashReportsScreen::exportCsv()
{
    // A second export cannot start during the first, and none starts during a load, when the
    // filters may still hold a category about to be dropped.
    if (m_loading || m_exporting || !m_export)
        co_return;
    m_exporting = true;
    setBusy();
    QPointer<CashReportsScreen> self(this);
    // Query and file name are fixed before the first wait, so a filter changed during the export
    // affects the page but not the file.
    const ApiQuery query = reportQuery(m_filters);
    const QString name = reportFileName(m_scope.clock().now().date());
    CashService cash(m_scope.api(), m_scope.syncEngine());
    // A file that could not be written reads as its own message.
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) {
        // Cleared here because the code after the wait returns at once on a failure; otherwise the
        // button would stay busy.
        m_exporting = false;
        setBusy();
        showErrorSnackBar(this, f.message);
    });
    // Two levels of "nothing" are kept apart: an empty outer value means the export did not
    // complete, an empty inner one that no file was saved, for example because the picker was
    // cancelled. The second frees the button without any message.
    const std::optional<std::optional<QString>> saved =
        co_await ui::guarded(this, exportReport(cash, this, query, name), std::move(onFailure));
    if (!saved)
        co_return;
    m_exporting = false;
    setBusy();
    if (*saved)
        SnackBar::show(this, tr("Exported the cash report as %1.").arg(**saved));
}

} // namespace tandivo::cash

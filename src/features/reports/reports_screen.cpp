/*
 * Lays out the reports screen and decides which one page it shows. Picks, refreshes and custom
 * periods go to the state, whose changed signal runs redraw(); that shows the assistant, the
 * spinner, an error, a blank page or the report page, and for the last starts showReport(). The
 * build runs off the interface thread and its result is kept in m_shown, from which showBuilt()
 * fills the graphical or the text view. The heavier parts are made one a turn in the order of the
 * Part enum, and those still to come are made at once before a report is shown.
 */
#include "features/reports/reports_screen.h"

#include "features/reports/assistant/assistant_panel.h"
#include "features/reports/blocks/report_builder.h"
#include "features/reports/catalogue/catalogue_drawer.h"
#include "features/reports/catalogue/catalogue_list.h"
#include "features/reports/catalogue/report_catalogue.h"
#include "features/reports/filters/filter_bar.h"
#include "features/reports/filters/report_range.h"
#include "features/reports/loading/reports_state.h"
#include "features/reports/output/report_letterhead.h"
#include "features/reports/output/report_sharing.h"
#include "features/reports/rules/report_reading.h"
#include "features/reports/summary/daily_summary_screen.h"
#include "features/reports/views/report_view.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/off_thread.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/date_range_sheet.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/audit_route_types.h"
#include "shared/spinner.h"
#include "shared/ui/menu.h"
#include "shared/ui/theme.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::reports {

namespace {

QFrame *rule(QFrame::Shape shape, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace

ReportsScreen::ReportsScreen(AppScope &scope, std::optional<QString> reportId, QWidget *parent)
    : QWidget(parent), m_scope(scope),
      m_state(new ReportsState(scope, reportId.value_or(firstReportId()), this))
{
    setObjectName(QStringLiteral("reportsScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(QString(), this);
    m_bar->addBackButton();
    m_menu = m_bar->addLeadingAction(Glyph::menu, QStringLiteral("reportsMenu"), tr("Reports"));
    m_viewSwitch =
        m_bar->addAction(Glyph::tableRows, QStringLiteral("reportViewSwitch"), tr("Text (official) view"));
    QToolButton *refresh = m_bar->addAction(Glyph::refresh, QStringLiteral("refreshReports"), tr("Refresh"));
    m_share = m_bar->addAction(Glyph::share, QStringLiteral("reportShare"), tr("Print or share"));
    m_share->setPopupMode(QToolButton::InstantPopup);
    // The lambda holds the state, not its inputs, so each call reads the report and filters set at
    // that moment.
    m_sharing = new ReportSharing(
        scope, [state = m_state] { return state->inputs(); }, this);
    column->addWidget(m_bar);

    auto *body = new QWidget(this);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Stays empty until the catalogue part is made; makePart() and placeCatalogue() add the list
    // to this layout, so it has to exist from the start.
    m_side = new QWidget(body);
    m_side->setFixedWidth(listWidth);
    (new QVBoxLayout(m_side))->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_side);
    m_sideRule = rule(QFrame::VLine, body);
    row->addWidget(m_sideRule);

    m_pages = new QStackedWidget(body);
    m_pages->setObjectName(QStringLiteral("reportPages"));
    m_loading = new QWidget(m_pages);
    m_loading->setObjectName(QStringLiteral("reportsLoading"));
    (new QVBoxLayout(m_loading))->addWidget(new Spinner(40, m_loading), 0, Qt::AlignCenter);
    m_pages->addWidget(m_loading);
    m_blank = new QWidget(m_pages);
    m_blank->setObjectName(QStringLiteral("reportsBlank"));
    m_pages->addWidget(m_blank);
    row->addWidget(m_pages, 1);
    column->addWidget(body, 1);

    m_drawer = new CatalogueDrawer(this);

    connect(m_menu, &QToolButton::clicked, this, [this] {
        // The drawer can be opened before the timed turns have reached the catalogue, and would
        // then hold no list.
        makeEveryPart();
        m_drawer->open();
    });
    connect(refresh, &QToolButton::clicked, m_state, &ReportsState::refresh);
    connect(m_viewSwitch, &QToolButton::clicked, this, &ReportsScreen::switchView);
    connect(m_state, &ReportsState::changed, this, &ReportsScreen::redraw);
    // Money is written in the business currency, read at each build.
    connect(&m_scope.settings(), &SettingsProvider::changed, this, &ReportsScreen::redraw);
    // The catalogue is placed by the screen's first size, not this one.
    redraw();
    // Started after the connections, so that a change signalled at once still reaches redraw().
    m_state->start();
    // The first build of the screen in one turn held the interface longer
    // than a frame may: the frame comes first, the catalogue on the next
    // turn, the parts out of sight a turn each after it while the answer is read.
    QTimer::singleShot(0, this, &ReportsScreen::makeNextPart);
}

void ReportsScreen::makeNextPart()
{
    // A turn already queued can fire after makeEveryPart() has made the rest; there is then
    // nothing to do.
    if (m_nextPart == Part::done)
        return;
    // The exchange moves m_nextPart on before the part is made, so a call that comes in while it
    // is being made goes on with the following one. The first turn passes catalogue and leaves
    // shareMenu.
    makePart(std::exchange(m_nextPart, Part(int(m_nextPart) + 1)));
    if (m_nextPart != Part::done)
        QTimer::singleShot(0, this, &ReportsScreen::makeNextPart);
}

void ReportsScreen::makeEveryPart()
{
    while (m_nextPart != Part::done)
        makePart(std::exchange(m_nextPart, Part(int(m_nextPart) + 1)));
}

// Relies on the enum's order: partyRow uses the m_filters that filterBar makes, and views puts its
// stack into filterBar's m_reportPage. A new part goes before done, after whatever it needs.
void ReportsScreen::makePart(Part part)
{
    switch (part) {
    case Part::catalogue: {
        m_list = new CatalogueList(m_side);
        m_side->layout()->addWidget(m_list);
        connect(m_list, &CatalogueList::picked, this, &ReportsScreen::pick);
        // redraw() has already run without a list, so the current entry is marked here.
        m_list->setCurrent(m_state->reportId());
        // Placed again, now with the list.
        m_placedWide.reset();
        placeCatalogue();
        return;
    }
    case Part::shareMenu: {
        auto *shareMenu = new ui::Menu(m_share);
        m_shareEntries = {
            shareMenu->addEntry(QStringLiteral("print"), tr("Print / Save PDF"), Glyph::print),
            shareMenu->addEntry(QStringLiteral("email"), tr("Send email"), Glyph::email),
            shareMenu->addEntry(QStringLiteral("whatsapp"), tr("Send via WhatsApp"), Glyph::chat)};
        connect(m_shareEntries.at(0), &QAction::triggered, m_sharing, &ReportSharing::print);
        connect(m_shareEntries.at(1), &QAction::triggered, m_sharing, &ReportSharing::email);
        connect(m_shareEntries.at(2), &QAction::triggered, m_sharing, &ReportSharing::whatsapp);
        m_share->setMenu(shareMenu);
        // redraw() may have set the button while there were no entries yet; they take over its
        // state now and follow redraw() from then on.
        for (QAction *entry : std::as_const(m_shareEntries))
            entry->setEnabled(m_share->isEnabled());
        return;
    }
    case Part::filterBar: {
        m_reportPage = new QWidget(m_pages);
        m_reportPage->setObjectName(QStringLiteral("reportPage"));
        auto *reportColumn = new QVBoxLayout(m_reportPage);
        reportColumn->setContentsMargins(0, 0, 0, 0);
        reportColumn->setSpacing(0);
        m_filters = new FilterBar(*m_state, m_reportPage);
        connect(m_filters, &FilterBar::customPeriodWanted, this,
                [this] { startDetached(pickCustomPeriod()); });
        reportColumn->addWidget(m_filters);
        reportColumn->addWidget(rule(QFrame::HLine, m_reportPage));
        m_pages->addWidget(m_reportPage);
        return;
    }
    case Part::partyRow:
        m_filters->addPartyRow();
        return;
    case Part::views:
        m_views = new QStackedWidget(m_reportPage);
        // Both views are made together, so showBuilt() can fill one and clear the other without a
        // null check.
        m_graphical = new ReportView(QStringLiteral("reportGraphical"), m_views);
        m_text = new ReportView(QStringLiteral("reportText"), m_views, ReportLook::text);
        m_views->addWidget(m_graphical);
        m_views->addWidget(m_text);
        // QWidget::layout() gives a plain QLayout, whose addWidget() takes no stretch. The cast
        // holds because the filterBar part gave this page a QVBoxLayout.
        static_cast<QVBoxLayout *>(m_reportPage->layout())->addWidget(m_views, 1);
        return;
    case Part::done:
        return;
    }
}

// The report is moved out of m_shown first, which leaves only an empty optional for the member's
// own destruction.
ReportsScreen::~ReportsScreen()
{
    // A long report takes a while to free.
    releaseOffThread(std::exchange(m_shown, std::nullopt));
}

bool ReportsScreen::isCatalogueInDrawer() const
{
    // Compared with false rather than negated: before the first placement the optional is empty,
    // and that does not count as in the drawer.
    return m_placedWide == false;
}

bool ReportsScreen::isReportShown() const
{
    // The views are null until their part is made, hence the guards. A finished build still does
    // not count as shown while a view is filling.
    return !m_building && !(m_graphical && m_graphical->isFilling()) && !(m_text && m_text->isFilling());
}

void ReportsScreen::switchView()
{
    m_textView = !m_textView;
    // Icon and tooltip name the view the next press leads to, not the one on show.
    m_viewSwitch->setIcon(icons::icon(m_textView ? Glyph::insertChart : Glyph::tableRows, 24,
                                      ui::color(ui::ColorRole::onAppBar)));
    m_viewSwitch->setToolTip(m_textView ? tr("Graphical view") : tr("Text (official) view"));
    // The report built is that of the filters of now and holds both looks:
    // the build under way shows in the view chosen when it is done, and the
    // report shown goes over as it is. Built again, a long report's build,
    // and the free of the one it replaces, would hold up the view it is
    // waiting for.
    if (m_building)
        return;
    // On the spinner, an error or the assistant's page there is no report in sight to turn over,
    // so redraw() decides again what to show.
    if (m_shown && m_pages->currentWidget() == m_reportPage) {
        showBuilt();
        return;
    }
    redraw();
}

void ReportsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCatalogue();
}

// Called on every resize but acts only when the width crosses wideFrom: 760 stands the list beside
// the report, 759 puts it in the drawer. An empty m_placedWide equals neither, so the first call
// places the catalogue whatever the width. Without a list yet, only the side column, its rule and
// the menu button are set.
void ReportsScreen::placeCatalogue()
{
    const bool wide = width() >= wideFrom;
    if (m_placedWide == wide)
        return;
    m_placedWide = wide;
    if (wide)
        m_drawer->close();
    if (m_list) {
        m_list->setInDrawer(!wide);
        if (!wide) {
            m_drawer->hold(m_list);
        } else if (m_list->parentWidget() != m_side) {
            // setParent() hides a widget, so the list has to be shown again once it is back in the
            // side column.
            m_list->setParent(m_side);
            m_side->layout()->addWidget(m_list);
            m_list->show();
        }
    }
    m_side->setVisible(wide);
    m_sideRule->setVisible(wide);
    m_menu->setVisible(!wide);
}

// Entries with a page of their own open it over this screen and return before the state is
// touched, so the report picked earlier is still current on coming back. An id findEntry() does
// not know goes on to the state like an ordinary report.
void ReportsScreen::pick(const QString &reportId)
{
    m_drawer->close();
    const ReportEntry *entry = findEntry(reportId);
    if (entry && entry->page == OwnPage::activityLog) {
        openRoute(this, m_scope, ActivityLogRoute{});
        return;
    }
    if (entry && entry->page == OwnPage::dailySummary) {
        // Without a navigator around this widget no summary is made, since nothing would take it.
        if (Navigator *nav = Navigator::of(this))
            nav->push(new DailySummaryScreen(m_scope));
        return;
    }
    m_state->pick(reportId);
}

// Runs on each change of the state or the settings and shows the first page that applies. The
// assistant comes first because it does not wait for the report's answer; loading comes before an
// error, so that a retry shows the spinner and not the old message.
void ReportsScreen::redraw()
{
    const QString &id = m_state->reportId();
    m_bar->setTitle(currentEntry(id).title);
    // Nothing to print or send until the report's own figures for these
    // filters are in (a press then would print an empty report), nor on the
    // assistant's page, which holds a conversation. Its entries too, so that
    // no shortcut reaches them.
    const bool ready = m_state->isReportReady();
    m_share->setEnabled(ready);
    for (QAction *entry : std::as_const(m_shareEntries))
        entry->setEnabled(ready);
    if (m_list)
        m_list->setCurrent(id);
    if (id == u"ai_assistant") {
        // A panel lives while its entry is current: coming back starts afresh.
        if (!m_ai) {
            m_ai = new AssistantPanel(m_scope, m_pages);
            m_pages->addWidget(m_ai);
        }
        m_pages->setCurrentWidget(m_ai);
        return;
    }
    if (m_ai) {
        // removeWidget() takes the panel out of the stack but does not delete it. deleteLater()
        // waits for the event loop, while the pointer is cleared at once so that the next visit
        // makes a new panel.
        m_pages->removeWidget(m_ai);
        m_ai->deleteLater();
        m_ai = nullptr;
    }
    if (m_state->isLoading()) {
        m_pages->setCurrentWidget(m_loading);
        return;
    }
    if (const std::optional<QString> &error = m_state->error()) {
        // The page of the last error goes before the new one is made, so the stack holds one at
        // most. On the first error the pointer is null and the delete does nothing.
        delete m_failed;
        m_failed = new EmptyState(
            Glyph::errorOutline, tr("Could not load reports"), *error, tr("Retry"),
            [this] { m_state->refresh(); }, m_pages);
        m_failed->setObjectName(QStringLiteral("reportsFailed"));
        m_pages->addWidget(m_failed);
        m_pages->setCurrentWidget(m_failed);
        return;
    }
    // Not loading and not failed, yet with no analytics answer there is nothing to build from.
    if (!m_state->answers().analytics) {
        m_pages->setCurrentWidget(m_blank);
        return;
    }
    // The answer can arrive before all the turns have run. The lines below use m_filters and
    // m_reportPage, and showBuilt() uses the views, so whatever is left is made now.
    makeEveryPart();
    m_filters->sync();
    m_pages->setCurrentWidget(m_reportPage);
    startDetached(showReport());
}

// Each call takes a number, and only the holder of the newest may show its result. If a filter
// changes during build 1, build 2 starts; when 1 returns it is no longer current, so its report is
// freed and m_building stays true until 2 is done.
QCoro::Task<> ReportsScreen::showReport()
{
    QPointer<ReportsScreen> self(this);
    const int build = m_builds.next();
    m_building = true;
    ++m_reportsBuilt;
    // The inputs are captured by value on the interface thread, so the work touches no member of
    // the screen while it runs elsewhere.
    auto work = [inputs = m_state->inputs()] {
        ReportWithHero built = buildReportWithHero(inputs);
        ReadReport read = readReport(std::move(built.report), inputs.reportId, inputs.currency);
        // The hero goes in before allBlocks() is called, so both looks are planned from the
        // finished report.
        read.hero = std::move(built.hero);
        auto [graphical, text] = planBothLooks(read.allBlocks());
        return Shown{std::move(read), std::move(graphical), std::move(text)};
    };
    Shown report = co_await runOffThread(std::move(work));
    // The screen may be closed while the build runs. self is tested first because reading m_builds
    // through a deleted screen would be invalid.
    if (!self || !m_builds.isCurrent(build)) {
        // A long report takes a while to free.
        releaseOffThread(std::move(report));
        co_return;
    }
    m_building = false;
    // The new report takes the old one's place before showBuilt() reads m_shown; the old one is
    // moved out and freed off the interface thread.
    if (std::optional<Shown> old = std::exchange(m_shown, std::move(report)))
        releaseOffThread(std::move(*old));
    showBuilt();
}

// Needs a report in m_shown and both views made. showReport() calls it just after storing a
// report, switchView() only with one held and the report page in front.
void ReportsScreen::showBuilt()
{
    ReportView *view = m_textView ? m_text : m_graphical;
    m_views->setCurrentWidget(view);
    // The view out of sight lets its cards go; the report stays held here.
    (view == m_text ? m_graphical : m_text)->clear();
    if (view == m_text) {
        // Letterhead, period and time are read at each showing, so switching to the text view
        // dates the document anew without a build.
        const DocumentHead head{letterheadOf(m_scope.settings().settings()), m_state->rangeLabel(),
                                m_scope.clock().now()};
        m_text->showDocument(m_shown->report, head, &m_shown->text);
    } else {
        m_graphical->showReport(m_shown->report, &m_shown->graphical);
    }
}

// Waits for the date sheet. The screen may be gone by the time it closes, and an empty range means
// no dates were chosen; in both cases the filters stay as they are.
QCoro::Task<> ReportsScreen::pickCustomPeriod()
{
    QPointer<ReportsScreen> self(this);
    const CustomRangeBounds bounds = customRangeBounds(m_state->filters(), m_scope.clock().now());
    DateRangeRequest request{bounds.first, bounds.initial, bounds.last, tr("Which dates for this report?"),
                             &m_scope.clock()};
    std::optional<DateRange> range = co_await pickDateRange(this, std::move(request));
    if (!self || !range)
        co_return;
    m_state->setCustomRange(*range);
}

} // namespace tandivo::reports

/*
 * Builds the reports page and keeps it in step with its filters. Each change of period or grouping
 * is stored in a member first, then load() reads those members, fetches a report and hands it to
 * showReport, which fills the tiles and has showView build the page of the chosen view. Pages are
 * built when first opened and kept in m_viewPages until the next report replaces them. Loads may
 * overlap and may outlast the screen, so after each wait the code checks that the screen still
 * exists, and load() also that its ticket is still the latest.
 */
#include "features/hotel/reports/hotel_reports_screen.h"

#include "features/hotel/reports/report_period.h"
#include "features/hotel/reports/report_request.h"
#include "features/hotel/reports/report_views.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "core/outcome.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/date_range_sheet.h"
#include "shared/icons.h"
#include "shared/ui/labels.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/roles.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/stat_card.h"
#include "shared/ui/user_message.h"
#include "shared/ui/wrap_grid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::hotel {

namespace {

constexpr int kpiWidth = 160;
constexpr int kpiHeight = 84;

// `label` is only marked for translation in the table; buildBody passes it through tr() when it
// makes the tile.
struct Kpi
{
    const char *name;
    const char *label;
    Glyph glyph;
};

// Must stay in the order and number of HotelReport::kpis: showReport pairs tiles and figures by
// index alone.
const Kpi kKpis[] = {
    {"kpiOccupancy", QT_TRANSLATE_NOOP("HotelReportsScreen", "Occupancy"), Glyph::hotel},
    {"kpiAdr", QT_TRANSLATE_NOOP("HotelReportsScreen", "ADR"), Glyph::bed},
    {"kpiRevpar", QT_TRANSLATE_NOOP("HotelReportsScreen", "RevPAR"), Glyph::trendingUp},
    {"kpiRoomRevenue", QT_TRANSLATE_NOOP("HotelReportsScreen", "Room revenue"), Glyph::payments},
    {"kpiExtras", QT_TRANSLATE_NOOP("HotelReportsScreen", "Extras"), Glyph::roomService},
    {"kpiOutstanding", QT_TRANSLATE_NOOP("HotelReportsScreen", "Outstanding"), Glyph::wallet},
};

// The first text of each pair is the key kept in m_range and given to reportPeriod; the second is
// the chip's label. "month" is also the starting value of m_range, so that chip is on when the
// screen opens. "custom" is not listed because its chip opens a picker instead.
const char *const kRanges[][2] = {
    {"month", QT_TRANSLATE_NOOP("HotelReportsScreen", "This month")},
    {"lastMonth", QT_TRANSLATE_NOOP("HotelReportsScreen", "Last month")},
    {"last7", QT_TRANSLATE_NOOP("HotelReportsScreen", "Last 7 days")},
    {"last30", QT_TRANSLATE_NOOP("HotelReportsScreen", "Last 30 days")},
};

} // namespace

HotelReportsScreen::HotelReportsScreen(AppScope &scope, QWidget *parent) : QWidget(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("hotelReportsScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Report & Analytics"), this);
    bar->addBackButton();
    QToolButton *refresh = bar->addAction(Glyph::refresh, QStringLiteral("refreshReports"), tr("Refresh"));
    connect(refresh, &QToolButton::clicked, this, [this] { startDetached(load()); });
    layout->addWidget(bar);
    layout->addWidget(buildFilters());
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);

    m_stack = new ui::LoadStack({QStringLiteral("reportsLoading"), QStringLiteral("reportsFailed")}, this);
    m_stack->addWidget(buildBody());
    connect(m_stack, &ui::LoadStack::retryRequested, this, [this] { startDetached(load()); });
    layout->addWidget(m_stack, 1);
    // Both calls need the widgets made above: drawFilters sets the chips and the grouping, and
    // load() switches m_stack at once.
    drawFilters();
    startDetached(load());
}

// std::exchange empties m_report as it hands the report over; a plain move would leave the
// optional holding a moved-from report.
HotelReportsScreen::~HotelReportsScreen()
{
    // A long ledger is let go off the interface thread.
    if (m_report)
        releaseOffThread(std::exchange(m_report, std::nullopt));
}

QWidget *HotelReportsScreen::buildFilters()
{
    auto *filters = new QWidget(this);
    filters->setObjectName(QStringLiteral("reportFilters"));
    auto *row = new QHBoxLayout(filters);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    for (const auto &range : kRanges) {
        const QString value = QString::fromLatin1(range[0]);
        auto *chip = new QPushButton(tr(range[1]), filters);
        chip->setObjectName(QStringLiteral("reportRange_") + value);
        // The chips are checkable but in no exclusive group: a click toggles one, then drawFilters
        // sets them all from m_range. setChecked does not emit clicked, so that redraw starts no
        // load.
        chip->setCheckable(true);
        chip->setAutoDefault(true); // Enter on a focused chip chooses it, as a click does
        ui::setRole(chip, ui::ButtonRole::chip);
        // Also the chip already on: the period moves with the clock.
        connect(chip, &QPushButton::clicked, this, [this, value] { chooseRange(value); });
        m_rangeChips.insert(value, chip);
        row->addWidget(chip);
    }
    m_customChip = new QPushButton(icons::icon(Glyph::dateRange, 18), tr("Custom"), filters);
    m_customChip->setObjectName(QStringLiteral("reportCustom"));
    m_customChip->setCheckable(true);
    m_customChip->setAutoDefault(true);
    ui::setRole(m_customChip, ui::ButtonRole::chip);
    connect(m_customChip, &QPushButton::clicked, this, [this] { startDetached(pickCustom()); });
    row->addWidget(m_customChip);
    row->addStretch(1);

    m_grouping = new ui::SegmentedControl(QStringLiteral("reportGroupBy"), filters);
    m_grouping->addSegment(QStringLiteral("day"), tr("Day"));
    m_grouping->addSegment(QStringLiteral("week"), tr("Week"));
    m_grouping->addSegment(QStringLiteral("month"), tr("Month"));
    connect(m_grouping, &ui::SegmentedControl::chosen, this, [this](const QString &groupBy) {
        // Stored before load(), which reads it for the query.
        m_groupBy = groupBy;
        startDetached(load());
    });
    row->addWidget(m_grouping);
    return filters;
}

QWidget *HotelReportsScreen::buildBody()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("reportBody"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *tiles = new ui::WrapGrid({kpiWidth, kpiHeight, 12}, column);
    tiles->setObjectName(QStringLiteral("reportKpis"));
    // Tiles are appended in table order, which is the index showReport relies on.
    for (const Kpi &kpi : kKpis) {
        auto *card = new ui::StatCard(QString::fromLatin1(kpi.name), tr(kpi.label), nullptr, kpi.glyph);
        card->setFigureFits(true);
        tiles->addWidget(card);
        m_kpis.append(card);
    }
    layout->addWidget(tiles);
    m_summary = ui::wrappedLabel(QString(), ui::TextRole::helper, column, QStringLiteral("reportSummary"));
    layout->addWidget(m_summary);

    m_views = new ui::SegmentedControl(QStringLiteral("reportView"), column);
    m_views->addSegment(QStringLiteral("trend"), tr("Trend"), Glyph::showChart);
    m_views->addSegment(QStringLiteral("movements"), tr("Arrivals & Departures"));
    m_views->addSegment(QStringLiteral("roomTypes"), tr("Room Types"));
    m_views->addSegment(QStringLiteral("ledger"), tr("Guest Ledger"));
    m_views->setValue(m_view);
    connect(m_views, &ui::SegmentedControl::chosen, this, &HotelReportsScreen::showView);
    layout->addWidget(m_views, 0, Qt::AlignLeft);

    // Empty until showView puts the first page in; later pages join it here, and only the one in
    // use is visible.
    m_viewSlot = new QVBoxLayout;
    m_viewSlot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_viewSlot);
    layout->addStretch(1);
    // The column goes in once its layout is set, as QScrollArea requires; the scroll area then
    // owns it.
    scroll->setWidget(column);
    m_body = scroll;
    return scroll;
}

// m_custom is left alone, so the last custom range is still there for customChoice when the picker
// is opened again.
void HotelReportsScreen::chooseRange(const QString &range)
{
    m_range = range;
    drawFilters();
    startDetached(load());
}

QCoro::Task<> HotelReportsScreen::pickCustom()
{
    // The screen can be closed while the picker is open; no member may be touched after the wait
    // until this has been checked.
    QPointer<HotelReportsScreen> self(this);
    drawFilters(); // the click toggled the chip: it shows the range in use until one is chosen
    const CustomChoice choice = customChoice(m_custom, m_scope.clock().now());
    DateRangeRequest request;
    request.first = choice.first;
    request.initial = choice.initial;
    request.last = choice.last;
    request.clock = &m_scope.clock();
    QCoro::Task<std::optional<DateRange>> picking = pickDateRange(this, std::move(request));
    const std::optional<DateRange> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return; // dismissed: nothing changes, nothing loads
    m_custom = picked;
    m_range = QStringLiteral("custom");
    drawFilters();
    // Nothing follows this wait, so the screen needs no second check here.
    co_await load();
}

void HotelReportsScreen::drawFilters()
{
    for (auto it = m_rangeChips.cbegin(); it != m_rangeChips.cend(); ++it)
        it.value()->setChecked(it.key() == m_range);
    // With m_range at "last7" the custom chip goes off and reads "Custom" again, even while
    // m_custom still holds an earlier range.
    const bool custom = m_range == QLatin1String("custom") && m_custom;
    m_customChip->setChecked(custom);
    m_customChip->setText(custom ? customRangeText(*m_custom) : tr("Custom"));
    m_grouping->setValue(m_groupBy);
}

QCoro::Task<> HotelReportsScreen::load()
{
    // Taking a ticket makes the earlier ones out of date. After two quick clicks on different
    // chips, the first answer finds its ticket overtaken and is dropped, whichever of the two
    // arrives first.
    const int ticket = m_loads.next();
    // report() gives null from here on, though m_report still holds the previous answer until a
    // new one replaces it.
    m_shown = false;
    m_stack->showLoading();
    // Worked out afresh on every load, so a refresh after midnight can ask for different days
    // under the same chip.
    const ReportPeriod period = reportPeriod(m_range, m_custom, m_scope.clock().now());
    QCoro::Task<HotelReport> reading = fetchHotelReport(m_scope.api(), reportQuery(period, m_groupBy),
                                                        m_scope.settings().settings().currency);
    QPointer<HotelReportsScreen> self(this);
    Outcome<HotelReport> got = co_await outcomeOf(std::move(reading));
    // The order of the tests matters: m_loads belongs to the screen, so it may be read only once
    // `self` is known to be alive.
    if (!self || !m_loads.isCurrent(ticket)) {
        // Closed, or overtaken by a newer request: nothing of it shows.
        if (got.value)
            releaseOffThread(std::move(*got.value));
        co_return;
    }
    // The filters keep their values after a failure, so a retry asks for the same choice again.
    if (!got) {
        m_stack->showFailure(
            tr("Could not load"),
            ui::prefixed(ui::failureFrom(got.error), tr("Could not load: "), ui::Prefix::exceptRefusals));
        co_return;
    }
    showReport(std::move(*got.value));
}

void HotelReportsScreen::showReport(HotelReport report)
{
    // Pages show the old report, so they go before it does. They are hidden at once because
    // deleteLater waits for the event loop, and until then an old page would stand beside the new
    // one.
    for (QPointer<QWidget> &page : m_viewPages)
        if (page) {
            page->hide();
            page->deleteLater();
        }
    m_viewPages.clear();
    if (m_report)
        releaseOffThread(std::exchange(m_report, std::nullopt));
    m_report = std::move(report);
    // Set only after m_report is filled, since report() dereferences it whenever this is true.
    m_shown = true;
    for (int i = 0; i < m_kpis.size(); ++i)
        m_kpis.at(i)->setFigure(m_report->kpis.at(size_t(i)));
    m_summary->setText(m_report->summaryLine);
    m_stack->setCurrentWidget(m_body);
    // Builds only the view in use; the others wait until they are opened, as m_viewPages is now
    // empty.
    showView(m_view);
}

void HotelReportsScreen::showView(const QString &view)
{
    m_view = view;
    m_views->setValue(view);
    // Before the first answer only the choice is recorded; showReport calls this again with it.
    if (!m_report)
        return;
    for (auto it = m_viewPages.cbegin(); it != m_viewPages.cend(); ++it)
        if (it.value())
            it.value()->setVisible(it.key() == view);
    // A page built earlier for this report is simply shown again. The map holds QPointers, so a
    // page that has been destroyed reads as null and is rebuilt.
    if (m_viewPages.value(view))
        return;
    QWidget *page = nullptr;
    if (view == QLatin1String("movements"))
        page = movementsView(*m_report);
    else if (view == QLatin1String("roomTypes"))
        page = roomTypesView(*m_report);
    else if (view == QLatin1String("ledger"))
        page = ledgerView(*m_report);
    else
        page = trendView(*m_report);
    m_viewSlot->addWidget(page);
    page->setVisible(true); // now, not once the layout gets to it
    m_viewPages.insert(view, page);
    // The table is left to the next turn of the event loop, so the page need not wait for it. With
    // `this` as context, the call is dropped if the screen is destroyed first.
    if (view == QLatin1String("trend"))
        QTimer::singleShot(0, this, [this, built = QPointer<QWidget>(page)] { addTrendTable(built); });
}

// The view in use is not checked: if the user has moved to another view meanwhile, the table still
// joins the hidden trend page and is there on return.
void HotelReportsScreen::addTrendTable(QPointer<QWidget> page)
{
    // Only to the trend page of the report still held: a newer answer replaced it.
    if (!page || !m_report || m_viewPages.value(QStringLiteral("trend")) != page || !page->layout())
        return;
    if (QWidget *table = trendTable(*m_report))
        page->layout()->addWidget(table);
}

} // namespace tandivo::hotel

// The hotel's reports on the in-process stand-in, under a zone without and
// one with summer time: the request of each period with an injected clock,
// what reloads and what does not, the chart's axes and its dots either side
// of their limit, the views read from fixture answers, failures, and a slow
// earlier answer that arrives after a newer one.
#include "features/hotel/reports/hotel_reports_screen.h"
#include "features/hotel/reports/occupancy_axis.h"
#include "features/hotel/reports/report_card_model.h"
#include "features/hotel/reports/report_period.h"

#include "shared/bottom_sheet.h"
#include "shared/charts/line_chart.h"
#include "shared/empty_state.h"
#include "shared/ui/block_table.h"
#include "shared/ui/notice.h"
#include "shared/ui/row_texts.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/stat_card.h"
#include "shared/ui/theme.h"

#include "hotel_rig.h"
#include "screen_shot.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <ctime>

using namespace tandivo;
using namespace tandivo::hotel;
using namespace tandivo::test;

namespace {

// The time is local, so the same call means another instant in each zone main sets: midnight on 15
// July is 00:00 UTC in Accra and 23:00 UTC the day before in London.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime);
}

// The answer the views are read from. Three arrivals: one owing exactly
// the threshold, one whose balance is text, one whose balance does not
// read; no departures; "sellableRooms" only inside the summary; a ledger
// with an entry that is no object.
const std::string kReport = R"({
 "summary":{"occupancyPct":72.5,"adr":"350","revpar":253.75,"roomRevenue":1234.5,"outstanding":-20,
            "roomNights":12,"arrivals":3,"departures":1,"sellableRooms":9},
 "series":[{"label":"Dec 1","occupancyPct":80,"adr":300,"revpar":240,"roomNights":4,"roomRevenue":1200},
           {"label":"Dec 2","occupancyPct":"72.5","adr":"x","revpar":0,"roomNights":"3","roomRevenue":-5}],
 "byRoomType":[{"name":"Deluxe","roomNights":7,"adr":550,"roomRevenue":3850,"sharePct":61.5},
               {"name":"Standard","roomNights":"5","adr":"350.5","roomRevenue":1752.5,"sharePct":38.5}],
 "arrivals":[
  {"guestName":"Yaa Asantewaa","roomType":"Standard","room":"101","resNo":"RES-2","checkIn":"2026-12-05T14:00:00Z",
   "checkOut":"2026-12-07T11:00:00Z","nights":2,"balance":0.009,"total":700},
  {"guestName":"Kofi Boateng","roomType":"Deluxe","resNo":"RES-3","checkIn":"2026-12-06T14:00:00Z",
   "checkOut":"2026-12-08T11:00:00Z","nights":"2","balance":"120.5","total":1100},
  {"guestName":"Efua Sarpong","roomType":"Suite","resNo":"RES-4","checkIn":"not a date",
   "checkOut":"2026-12-09T11:00:00Z","nights":1,"balance":"plenty","total":"900"}],
 "departures":[],
 "ledger":[
  {"guestName":"Kwame Mensah","roomType":"Standard","room":"104","resNo":"RES-1","status":"CHECKED_IN",
   "checkIn":"2026-12-03T14:00:00Z","checkOut":"2026-12-05T11:00:00Z","balance":100,"total":300},
  {"guestName":"Ama Serwaa","roomType":"Deluxe","resNo":"RES-7","status":"CHECKED_OUT",
   "checkIn":"2026-11-20T14:00:00Z","checkOut":"2026-11-22T11:00:00Z","balance":"50.25","total":"1100"},
  42,
  {"guestName":"Grace Adjei","roomType":"Deluxe","resNo":"RES-9","status":"NO_SHOW",
   "checkIn":"2026-11-25T14:00:00Z","checkOut":"2026-11-26T11:00:00Z","balance":"n/a","total":550}]})";

// A flat series of `n` days at 50 %.
std::string flatSeries(int n)
{
    // For n = 2 this gives
    // {"series":[{"label":"D1","occupancyPct":50},{"label":"D2","occupancyPct":50}]}. The equal
    // values keep the line level, which the pixel check in chartDots relies on.
    std::string series;
    for (int i = 0; i < n; ++i)
        series += (i ? "," : "") + std::string(R"({"label":"D)") + std::to_string(i + 1) +
                  R"(","occupancyPct":50})";
    return R"({"series":[)" + series + "]}";
}

// The clock is fixed in the constructor, before a screen can open, because the first load already
// works out its period from it.
struct ReportsRig : HotelRig
{
    explicit ReportsRig(QDateTime now = at(2026, 12, 16, 10, 30)) { clock.fixed = std::move(now); }

    // Returns after the first load has ended, so tests count on from one request. Tests that need
    // a load still under way call open directly.
    HotelReportsScreen *openReports()
    {
        auto *screen = open<HotelReportsScreen>();
        loaded(screen);
        return screen;
    }
    // Waits until the last load ended, shown or failed.
    static void loaded(HotelReportsScreen *screen)
    {
        auto *loading = screen->findChild<QWidget *>(QStringLiteral("reportsLoading"));
        // A QVERIFY would only return from this helper and let the calling test run on against a
        // half-loaded screen; qFatal stops the program instead.
        if (!QTest::qWaitFor([loading] { return !loading->isVisible(); }, 10000))
            qFatal("ReportsRig: the report did not load");
    }
    // Counts requests received by the server, whether or not they have been answered.
    int reportLoads() const { return server.countOf("GET", "/hotel/reports"); }
    // The query is the text as sent, still percent-encoded. At least one report request must have
    // come in before this is called.
    std::string lastQuery() const { return server.requestsTo("GET", "/hotel/reports").back().rawQuery; }
    QString kpi(const char *name) const { return child<ui::StatCard>(name)->figure(); }
};

// Gives the display text of one column from top to bottom, so a whole column is checked in one
// comparison.
QStringList column(QAbstractItemModel *model, int col)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, col).data().toString();
    return out;
}

// The member pointer picks which text of the card is read, so one helper serves titles, subtitles,
// figures and captions.
QStringList cardTexts(QAbstractItemModel *model, QString ui::RowTexts::*text)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << ui::rowTextsAt(model->index(r, 0)).*text;
    return out;
}

// "true" for each card whose figure shows in red.
QStringList owedCards(QAbstractItemModel *model)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << QVariant(ui::rowTextsAt(model->index(r, 0)).figureTone == ui::ColorRole::error).toString();
    return out;
}

// isVisibleTo asks whether the widget would show if the screen did, so the result does not depend
// on a window being open. A name that is not found counts as not shown.
bool shownIn(QWidget *screen, const char *name)
{
    auto *w = screen->findChild<QWidget *>(QLatin1String(name));
    return w && w->isVisibleTo(screen);
}

} // namespace

// Test tables carry their values through Qt's meta-type system, which needs this type declared
// before addColumn and QFETCH use it. The macro has to stand outside any namespace, hence the full
// name.
Q_DECLARE_METATYPE(std::optional<tandivo::DateRange>)

class TestHotelReports : public QObject
{
    Q_OBJECT
public:
    // The object only remembers the zone to choose the expected values; main has to have set the
    // same zone for the process before the test runs.
    explicit TestHotelReports(QString zone) : m_zone(std::move(zone)) {}

private:
    bool summerZone() const { return m_zone == QLatin1String("Europe/London"); }
    QString m_zone;

private Q_SLOTS:
    // The encoded "from" and "to" of each period, worked out from the
    // injected clock: whole local days, the last one today, ending at the
    // midnight after it. London keeps summer time from 29 March to
    // 25 October 2026.
    void periodQuery_data()
    {
        // Each row holds the expected query for both zones, and periodQuery compares with the one
        // for the zone it runs under.
        QTest::addColumn<QString>("range");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<std::optional<DateRange>>("custom");
        QTest::addColumn<QString>("accra");
        QTest::addColumn<QString>("london");
        // The rows need a value of the column's exact type; a bare std::nullopt would not match
        // the optional declared above.
        const std::optional<DateRange> none;
        // London is an hour ahead of UTC in July, so its midnight on 1 July is 23:00 UTC on 30
        // June. Accra is on UTC all year, and its times read as the plain dates.
        QTest::newRow("this month in summer")
            << "month" << at(2026, 7, 15, 10, 30) << none
            << "from=2026-07-01T00%3A00%3A00.000Z&to=2026-07-16T00%3A00%3A00.000Z"
            << "from=2026-06-30T23%3A00%3A00.000Z&to=2026-07-15T23%3A00%3A00.000Z";
        // Five minutes into the month the period is already one full day, 1 to 2 December, not the
        // five minutes passed.
        QTest::newRow("this month just after midnight: today whole")
            << "month" << at(2026, 12, 1, 0, 5) << none
            << "from=2026-12-01T00%3A00%3A00.000Z&to=2026-12-02T00%3A00%3A00.000Z"
            << "from=2026-12-01T00%3A00%3A00.000Z&to=2026-12-02T00%3A00%3A00.000Z";
        // The two ends have different offsets in London: 1 March is still in winter time, 30 March
        // in summer time. The offset must be worked out for each end, and the period is an hour
        // short of 29 full days.
        QTest::newRow("this month on the day the clocks go forward")
            << "month" << at(2026, 3, 29, 12) << none
            << "from=2026-03-01T00%3A00%3A00.000Z&to=2026-03-30T00%3A00%3A00.000Z"
            << "from=2026-03-01T00%3A00%3A00.000Z&to=2026-03-29T23%3A00%3A00.000Z";
        // Going back a month from January has to change the year as well.
        QTest::newRow("last month in January")
            << "lastMonth" << at(2026, 1, 20, 9) << none
            << "from=2025-12-01T00%3A00%3A00.000Z&to=2026-01-01T00%3A00%3A00.000Z"
            << "from=2025-12-01T00%3A00%3A00.000Z&to=2026-01-01T00%3A00%3A00.000Z";
        QTest::newRow("last month across the spring change")
            << "lastMonth" << at(2026, 4, 10, 9) << none
            << "from=2026-03-01T00%3A00%3A00.000Z&to=2026-04-01T00%3A00%3A00.000Z"
            << "from=2026-03-01T00%3A00%3A00.000Z&to=2026-03-31T23%3A00%3A00.000Z";
        // Seven days with today counted: 25 to 31 March. Taking 168 hours off the end would start
        // the London period at 23:00 on 24 March, so the days have to be counted on the calendar.
        QTest::newRow("last 7 days across the spring change")
            << "last7" << at(2026, 3, 31, 12) << none
            << "from=2026-03-25T00%3A00%3A00.000Z&to=2026-04-01T00%3A00%3A00.000Z"
            << "from=2026-03-25T00%3A00%3A00.000Z&to=2026-03-31T23%3A00%3A00.000Z";
        // The last second of the day still belongs to the 16th, so the period runs from the 10th
        // to the midnight that begins the 17th.
        QTest::newRow("last 7 days a second before midnight")
            << "last7" << at(2026, 12, 16, 23, 59, 59) << none
            << "from=2026-12-10T00%3A00%3A00.000Z&to=2026-12-17T00%3A00%3A00.000Z"
            << "from=2026-12-10T00%3A00%3A00.000Z&to=2026-12-17T00%3A00%3A00.000Z";
        // Thirty days with today counted: 20 in October from the 12th and 10 in November. In
        // London the start falls in summer time and the end in winter time.
        QTest::newRow("last 30 days across the autumn change")
            << "last30" << at(2026, 11, 10, 18, 45) << none
            << "from=2026-10-12T00%3A00%3A00.000Z&to=2026-11-11T00%3A00%3A00.000Z"
            << "from=2026-10-11T23%3A00%3A00.000Z&to=2026-11-11T00%3A00%3A00.000Z";
        // The sheet gives 23:59:59 of the last day; the period ends at the next midnight.
        QTest::newRow("custom across the autumn change")
            << "custom" << at(2026, 12, 16, 10)
            << std::optional<DateRange>(DateRange{at(2026, 10, 20), at(2026, 10, 25, 23, 59, 59)})
            << "from=2026-10-20T00%3A00%3A00.000Z&to=2026-10-26T00%3A00%3A00.000Z"
            << "from=2026-10-19T23%3A00%3A00.000Z&to=2026-10-26T00%3A00%3A00.000Z";
        // First and last day are the same, yet the period is a full day long and not empty.
        QTest::newRow("custom of one day")
            << "custom" << at(2026, 12, 16, 10)
            << std::optional<DateRange>(DateRange{at(2026, 12, 1), at(2026, 12, 1, 23, 59, 59)})
            << "from=2026-12-01T00%3A00%3A00.000Z&to=2026-12-02T00%3A00%3A00.000Z"
            << "from=2026-12-01T00%3A00%3A00.000Z&to=2026-12-02T00%3A00%3A00.000Z";
        QTest::newRow("custom without a range is this month")
            << "custom" << at(2026, 12, 16, 10) << none
            << "from=2026-12-01T00%3A00%3A00.000Z&to=2026-12-17T00%3A00%3A00.000Z"
            << "from=2026-12-01T00%3A00%3A00.000Z&to=2026-12-17T00%3A00%3A00.000Z";
        // "year" is no range the code knows; it falls back as a custom range without dates does,
        // instead of failing.
        QTest::newRow("an unknown range is this month")
            << "year" << at(2026, 12, 16, 10) << none
            << "from=2026-12-01T00%3A00%3A00.000Z&to=2026-12-17T00%3A00%3A00.000Z"
            << "from=2026-12-01T00%3A00%3A00.000Z&to=2026-12-17T00%3A00%3A00.000Z";
    }
    void periodQuery()
    {
        QFETCH(QString, range);
        QFETCH(QDateTime, now);
        QFETCH(std::optional<DateRange>, custom);
        QFETCH(QString, accra);
        QFETCH(QString, london);
        // No rig or screen is needed, since the clock reading is passed in as a value. The
        // grouping is the same for all rows and only has to come through unchanged after the two
        // dates.
        const ApiQuery query = reportQuery(reportPeriod(range, custom, now), QStringLiteral("week"));
        QCOMPARE(encodeQuery(query), (summerZone() ? london : accra) + QStringLiteral("&groupBy=week"));
    }

    // The chips and the grouping send what they show; a chip already on
    // loads again; the view never loads; a dismissed custom sheet sends nothing.
    void whatLoads()
    {
        // On 20 January last month lies in the year before, which the query after the lastMonth
        // chip shows.
        ReportsRig rig(at(2026, 1, 20, 9));
        auto *screen = rig.openReports();
        QCOMPARE(rig.reportLoads(), 1);
        QCOMPARE(
            QString::fromStdString(rig.lastQuery()),
            QStringLiteral("from=2026-01-01T00%3A00%3A00.000Z&to=2026-01-21T00%3A00%3A00.000Z&groupBy=day"));
        QVERIFY(rig.child<QPushButton>("reportRange_month")->isChecked());

        QTest::mouseClick(rig.child<QPushButton>("reportRange_lastMonth"), Qt::LeftButton);
        // Each load is waited for before the next click, so the counts below stand for finished
        // loads and none overlap.
        ReportsRig::loaded(screen);
        QTest::mouseClick(rig.child<QPushButton>("reportGroupBy_month"), Qt::LeftButton);
        ReportsRig::loaded(screen);
        // One load for opening, one for the chip and one for the grouping. The query that follows
        // holds both choices: changing the grouping keeps the range picked before.
        QCOMPARE(rig.reportLoads(), 3);
        QCOMPARE(
            rig.lastQuery(),
            std::string("from=2025-12-01T00%3A00%3A00.000Z&to=2026-01-01T00%3A00%3A00.000Z&groupBy=month"));
        QVERIFY(rig.child<QPushButton>("reportRange_lastMonth")->isChecked());
        QVERIFY(!rig.child<QPushButton>("reportRange_month")->isChecked());

        // A checked button would normally be switched off by a second click. Here the chip has to
        // stay on and the report is asked for again.
        QTest::mouseClick(rig.child<QPushButton>("reportRange_lastMonth"), Qt::LeftButton);
        ReportsRig::loaded(screen);
        QCOMPARE(rig.reportLoads(), 4);
        QVERIFY(rig.child<QPushButton>("reportRange_lastMonth")->isChecked());

        // Switching views only redraws the report already held. The count is taken after the
        // refresh below and is up by just one, which is the refresh itself.
        for (const char *view :
             {"reportView_movements", "reportView_roomTypes", "reportView_ledger", "reportView_trend"})
            QTest::mouseClick(rig.child<QPushButton>(view), Qt::LeftButton);
        QTest::mouseClick(rig.child<QToolButton>("refreshReports"), Qt::LeftButton);
        ReportsRig::loaded(screen);
        QCOMPARE(rig.reportLoads(), 5);

        QTest::mouseClick(rig.child<QPushButton>("reportCustom"), Qt::LeftButton);
        BottomSheet *sheet = nullptr;
        // The sheet may open after the click has returned, so it is polled; the lambda stores the
        // pointer it finds for use afterwards.
        QVERIFY(QTest::qWaitFor([&] { return (sheet = BottomSheet::current(screen)) != nullptr; }, 5000));
        sheet->reject();
        // A request that must not happen cannot be waited for, so one sent by mistake gets 50 ms
        // to reach the server before the count is read.
        QTest::qWait(50);
        QCOMPARE(rig.reportLoads(), 5);
        QCOMPARE(screen->range(), QStringLiteral("lastMonth"));
        // Clicking the custom chip must not leave it on. After a dismissed sheet, the chip, its
        // text and the range are as they were.
        QVERIFY(!rig.child<QPushButton>("reportCustom")->isChecked());
        QCOMPARE(rig.child<QPushButton>("reportCustom")->text(), QStringLiteral("Custom"));
        QVERIFY(rig.child<QPushButton>("reportRange_lastMonth")->isChecked());
    }

    // The chips are reached by Tab and chosen by Enter; Escape leaves the custom sheet.
    void keyboard()
    {
        ReportsRig rig(at(2026, 1, 20, 9));
        // A widget takes keyboard focus only in a window that is shown.
        rig.navigator.show();
        auto *screen = rig.openReports();
        auto *last7 = rig.child<QPushButton>("reportRange_last7");
        // Focus is set directly below, so this line is what checks that Tab can reach the chip.
        QVERIFY(last7->focusPolicy() & Qt::TabFocus);
        last7->setFocus();
        QTest::keyClick(last7, Qt::Key_Return);
        ReportsRig::loaded(screen);
        QCOMPARE(rig.reportLoads(), 2);
        QCOMPARE(screen->range(), QStringLiteral("last7"));

        auto *custom = rig.child<QPushButton>("reportCustom");
        custom->setFocus();
        // Key_Enter is the keypad's key, while Key_Return above is the main one; both have to work
        // on the chips.
        QTest::keyClick(custom, Qt::Key_Enter);
        BottomSheet *sheet = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (sheet = BottomSheet::current(screen)) != nullptr; }, 5000));
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return BottomSheet::current(screen) == nullptr; }, 5000));
        QCOMPARE(rig.reportLoads(), 2);
        QCOMPARE(screen->range(), QStringLiteral("last7"));
    }

    // The top is the highest occupancy rounded up to a multiple of 20: 72.5 gives 80, 0.1 gives
    // 20, 101 gives 120, while 60 and 100 stay as they are. With no value above zero there is
    // nothing to scale by, and the axis runs to 100.
    void axisTop_data()
    {
        QTest::addColumn<QList<double>>("occupancies");
        QTest::addColumn<double>("top");
        QTest::newRow("72.5") << QList<double>{40, 72.5} << 80.0;
        QTest::newRow("100") << QList<double>{100, 12} << 100.0;
        QTest::newRow("0.1") << QList<double>{0.1} << 20.0;
        QTest::newRow("a multiple of 20") << QList<double>{60} << 60.0;
        QTest::newRow("above 100") << QList<double>{101} << 120.0;
        QTest::newRow("all 0") << QList<double>{0, 0} << 100.0;
        QTest::newRow("negative") << QList<double>{-5, -0.5} << 100.0;
        QTest::newRow("none") << QList<double>{} << 100.0;
    }
    void axisTop()
    {
        QFETCH(QList<double>, occupancies);
        QFETCH(double, top);
        QCOMPARE(occupancyAxisTop(occupancies), top);
    }

    // The rows fit a step of periods / 6 rounded up, which keeps the labels to six at most: 7
    // periods step by 2, 13 by 3 and 31 by 6. The first period is labelled in each row.
    void labelSteps_data()
    {
        QTest::addColumn<int>("periods");
        QTest::addColumn<QList<int>>("labelled");
        QTest::newRow("1") << 1 << QList<int>{0};
        QTest::newRow("6") << 6 << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("7") << 7 << QList<int>{0, 2, 4, 6};
        QTest::newRow("12") << 12 << QList<int>{0, 2, 4, 6, 8, 10};
        QTest::newRow("13") << 13 << QList<int>{0, 3, 6, 9, 12};
        QTest::newRow("31") << 31 << QList<int>{0, 6, 12, 18, 24, 30};
    }
    void labelSteps()
    {
        QFETCH(int, periods);
        QFETCH(QList<int>, labelled);
        QList<int> shown;
        // The loop goes one past each end. With 12 periods, index 12 is a multiple of the step 2,
        // so only a bounds check keeps it from being labelled.
        for (int i = -1; i <= periods; ++i)
            if (periodLabelShown(i, periods))
                shown << i;
        QCOMPARE(shown, labelled);
    }

    // 31 periods draw a dot at each point, 32 only the line: a pixel just
    // above a point of the flat line is the line's colour only with dots.
    void chartDots_data()
    {
        QTest::addColumn<int>("periods");
        QTest::addColumn<bool>("dots");
        QTest::newRow("31") << 31 << true;
        QTest::newRow("32") << 32 << false;
    }
    void chartDots()
    {
        QFETCH(int, periods);
        QFETCH(bool, dots);
        ReportsRig rig;
        // The reply is set before the screen opens, since opening sends the request. The count is
        // captured by value and stays valid however late the handler runs.
        rig.desk.setReports([periods](const RecordedRequest &) { return Reply::json(flatSeries(periods)); });
        // The test looks at drawn pixels, so the window gets a fixed size and is shown before the
        // chart is laid out.
        rig.navigator.resize(1366, 768);
        rig.navigator.show();
        rig.openReports();
        auto *chart = rig.child<charts::LineChart>("occupancyChart");
        QCOMPARE(chart->points().size(), periods);
        const QColor primary = ui::color(ui::ColorRole::primary);
        QImage shot;
        const auto isLine = [&](QPointF p) {
            // A pixel counts as the line's colour when its three channels together differ from it
            // by less than 60, which leaves room for smoothed edges: differences of 10, 20 and 25
            // pass, 20 each do not.
            const QColor c = shot.pixelColor(p.toPoint());
            return std::abs(c.red() - primary.red()) + std::abs(c.green() - primary.green()) +
                       std::abs(c.blue() - primary.blue()) <
                   60;
        };
        // The points probed are 1, 15 and 29 of 31, or 1, 16 and 30 of 32; the first and last are
        // left out.
        const QList<int> probes{1, periods / 2, periods - 2};
        // Once the line's animation has drawn it through its points.
        const auto drawn = [&] {
            // Each poll takes a new picture. The last one stays in `shot`, so the dot check below
            // looks at the very picture in which the line was complete.
            shot = chart->grab().toImage();
            return std::all_of(probes.begin(), probes.end(),
                               [&](int i) { return isLine(chart->pointAt(i)); });
        };
        QVERIFY(QTest::qWaitFor(drawn, 5000));
        // The y axis runs downwards, so -3 is three pixels above the point: beyond the thickness
        // of the line, but still inside a dot.
        for (int i : probes)
            QCOMPARE(isLine(chart->pointAt(i) + QPointF(0, -3)), dots);
    }

    // Everything read from one answer: key figures, the summary line, and
    // each view, with lenient numbers and the status words.
    void viewsFromAnAnswer()
    {
        ReportsRig rig;
        rig.desk.setReports([](const RecordedRequest &) { return Reply::json(kReport); });
        auto *screen = rig.openReports();
        // The figures come as numbers or as text: the "350" sent as a string reads as EUR 350.00.
        QCOMPARE(rig.kpi("kpiOccupancy"), QStringLiteral("72.5%"));
        QCOMPARE(rig.kpi("kpiAdr"), QStringLiteral("EUR 350.00"));
        QCOMPARE(rig.kpi("kpiRevpar"), QStringLiteral("EUR 253.75"));
        QCOMPARE(rig.kpi("kpiRoomRevenue"), QStringLiteral("EUR 1234.50"));
        // Nothing in the fixture's summary gives extras, so the figure falls back to zero. A
        // negative amount, as in the outstanding one below, keeps its sign.
        QCOMPARE(rig.kpi("kpiExtras"), QStringLiteral("EUR 0.00"));
        QCOMPARE(rig.kpi("kpiOutstanding"), QStringLiteral("EUR -20.00"));
        // "sellableRooms" is read from the answer itself, not from its summary.
        QCOMPARE(rig.child<QLabel>("reportSummary")->text(),
                 QStringLiteral("12 room-nights sold • 3 arrivals • 1 departures • 0 sellable rooms"));
        QCOMPARE(rig.child<QLabel>("reportSummary")->textFormat(), Qt::PlainText);

        // The trend view is the one shown after loading; its table is polled, as it may be built
        // after the loading panel has gone.
        QTRY_VERIFY(rig.maybeChild<ui::BlockTable>("trendTable"));
        auto *trend = rig.child<ui::BlockTable>("trendTable")->view()->model();
        QCOMPARE(column(trend, 0), (QStringList{"Dec 1", "Dec 2"}));
        // Whole percentages show no decimals, and "72.5" sent as text reads like a number. In the
        // next column "x" cannot be read and becomes zero.
        QCOMPARE(column(trend, 1), (QStringList{"80%", "72.5%"}));
        QCOMPARE(column(trend, 2), (QStringList{"EUR 300.00", "EUR 0.00"}));
        QCOMPARE(column(trend, 4), (QStringList{"4", "3"}));
        QCOMPARE(column(trend, 5), (QStringList{"EUR 1200.00", "EUR -5.00"}));
        // The chart reads the text value as leniently as the table does, so the two agree.
        QCOMPARE(rig.child<charts::LineChart>("occupancyChart")->points().at(1).value, 72.5);

        screen->showView(QStringLiteral("movements"));
        auto *arrivals = rig.child<QListView>("arrivalsList")->model();
        QCOMPARE(cardTexts(arrivals, &ui::RowTexts::title),
                 (QStringList{"Yaa Asantewaa • Standard • Room 101", "Kofi Boateng • Deluxe",
                              "Efua Sarpong • Suite"}));
        // Dates show as day/month/year without leading zeros, so 5/12/2026 is 5 December. A
        // check-in that is not a date leaves its place empty, hence the two spaces before the
        // arrow. Both zones are on UTC in December, so the days are the same in each run.
        QCOMPARE(
            cardTexts(arrivals, &ui::RowTexts::subtitle),
            (QStringList{"RES-2 • 5/12/2026 → 7/12/2026 • 2 night(s)",
                         "RES-3 • 6/12/2026 → 8/12/2026 • 2 night(s)", "RES-4 •  → 9/12/2026 • 1 night(s)"}));
        // Exactly the threshold is not owing; text that reads owes; text that does not, does not.
        QCOMPARE(cardTexts(arrivals, &ui::RowTexts::figure),
                 (QStringList{"EUR 700.00", "owes EUR 120.50", "EUR 900.00"}));
        QCOMPARE(owedCards(arrivals), (QStringList{"false", "true", "false"}));
        QCOMPARE(rig.child<QLabel>("arrivalsHeading")->text(), QStringLiteral("Arrivals (3)"));
        // An empty side of the movements view gets no list at all, so it is looked up with
        // maybeChild.
        QVERIFY(!rig.maybeChild<QListView>("departuresList"));
        test::shootScreen(rig.navigator.window(), QStringLiteral("hotel-report-arrivals"));

        screen->showView(QStringLiteral("roomTypes"));
        auto *types = rig.child<ui::BlockTable>("roomTypesTable")->view()->model();
        QCOMPARE(column(types, 0), (QStringList{"Deluxe", "Standard"}));
        QCOMPARE(column(types, 2), (QStringList{"EUR 550.00", "EUR 350.50"}));
        QCOMPARE(column(types, 4), (QStringList{"61.5%", "38.5%"}));

        screen->showView(QStringLiteral("ledger"));
        // The sum is 100 + 50.25 + 0, as "n/a" counts as zero. The entry 42 is no object and is
        // left out, so there are three guests and not four.
        QCOMPARE(rig.child<ui::Notice>("ledgerTotal")->text(),
                 QStringLiteral("Total outstanding: EUR 150.25  •  3 guest(s)"));
        auto *ledger = rig.child<QListView>("ledgerList")->model();
        // Known statuses have their own wording: CHECKED_IN reads "In house". One without wording,
        // NO_SHOW, is put in lower case with its underscore turned into a space.
        QCOMPARE(cardTexts(ledger, &ui::RowTexts::subtitle),
                 (QStringList{"RES-1 • In house • 3/12/2026 → 5/12/2026",
                              "RES-7 • Checked out • 20/11/2026 → 22/11/2026",
                              "RES-9 • no show • 25/11/2026 → 26/11/2026"}));
        // Unlike the arrivals, the ledger writes "owes" even when the balance comes to zero.
        QCOMPARE(cardTexts(ledger, &ui::RowTexts::figure),
                 (QStringList{"owes EUR 100.00", "owes EUR 50.25", "owes EUR 0.00"}));
        QCOMPARE(cardTexts(ledger, &ui::RowTexts::caption),
                 (QStringList{"of EUR 300.00", "of EUR 1100.00", "of EUR 550.00"}));
        test::shootScreen(rig.navigator.window(), QStringLiteral("hotel-report-ledger"));
        // Three views were opened after the load, and still only one request was sent.
        QCOMPARE(rig.reportLoads(), 1);
    }

    // An answer without lists shows each view's empty panel.
    void emptyViews()
    {
        ReportsRig rig;
        auto *screen = rig.openReports();
        QCOMPARE(rig.kpi("kpiOccupancy"), QStringLiteral("0%"));
        QCOMPARE(rig.child<QLabel>("reportSummary")->text(),
                 QStringLiteral("0 room-nights sold • 0 arrivals • 0 departures • 0 sellable rooms"));
        const std::pair<const char *, const char *> views[] = {{"trend", "trendEmpty"},
                                                               {"movements", "movementsEmpty"},
                                                               {"roomTypes", "roomTypesEmpty"},
                                                               {"ledger", "ledgerEmpty"}};
        for (const auto &[view, empty] : views) {
            screen->showView(QString::fromLatin1(view));
            // The panel's name is given as the message, so a failure says which of the four views
            // it was.
            QVERIFY2(shownIn(screen, empty), empty);
        }
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("shown");
        // A refusal shows the service's own words with nothing in front, and its markup has to
        // appear as typed. The other two rows get the "Could not load:" prefix.
        QTest::newRow("refused") << 403 << R"({"error":"<b>Managers only</b>"})"
                                 << "<b>Managers only</b>";
        QTest::newRow("not an object") << 200 << "[1,2]"
                                       << "Could not load: The report sent is not a JSON object.";
        // Status 0 is no HTTP status; the handler below takes it as the sign to drop the
        // connection without answering.
        QTest::newRow("no answer") << 0 << ""
                                   << "Could not load: No connection to the server.";
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, shown);
        ReportsRig rig;
        // The reply handler reads this flag while the test changes it; being atomic, it may be
        // read from another thread.
        std::atomic<bool> fail = true;
        const std::string text = body.toStdString();
        rig.desk.setReports([&fail, status, text](const RecordedRequest &) {
            if (!fail)
                return Reply::json(kReport);
            return status ? Reply::json(text, status) : Reply::drop();
        });
        auto *screen = rig.openReports();
        auto *failed = rig.child<QWidget>("reportsFailed");
        QVERIFY(failed->isVisibleTo(screen));
        QStringList texts;
        for (QLabel *l : failed->findChildren<QLabel *>()) {
            texts << l->text();
            // Plain text is what makes "<b>" show as characters. Every label in the panel is
            // checked, not just the one with the reason.
            QCOMPARE(l->textFormat(), Qt::PlainText);
        }
        QVERIFY2(texts.contains(QStringLiteral("Could not load")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(shown), qPrintable(texts.join(u'|')));
        // The filters stay in reach after a failure, so another period can be chosen without
        // retrying this one.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("reportFilters"))->isVisibleTo(screen));

        fail = false;
        QPushButton *retry = nullptr;
        // The retry button is found by type and not by name, taking the last push button in the
        // panel; null means the panel has none.
        for (QPushButton *b : failed->findChildren<QPushButton *>())
            retry = b;
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(rig.kpi("kpiOccupancy"), QStringLiteral("72.5%"));
        // A report is held only after a good answer, so this checks that the retry filled the
        // screen's data as well as the figure.
        QVERIFY(screen->report());
    }

    // The first request answers after the second: only the second shows.
    void slowEarlierAnswerIsDropped()
    {
        ReportsRig rig;
        rig.desk.setReports([](const RecordedRequest &r) {
            // The screen opens grouped by day, so the first request is held back 800 ms while the
            // one by week is answered at once.
            if (r.param("groupBy") == "day")
                return Reply::json(R"({"summary":{"occupancyPct":11}})").delayed(800);
            return Reply::json(R"({"summary":{"occupancyPct":22}})");
        });
        // openReports would wait for the slow answer to be shown; open returns while it is still
        // under way.
        auto *screen = rig.open<HotelReportsScreen>();
        // The first request has to have reached the server before the click, or the order of the
        // two would not be certain.
        QTRY_COMPARE(rig.reportLoads(), 1);
        QTest::mouseClick(rig.child<QPushButton>("reportGroupBy_week"), Qt::LeftButton);
        QTRY_COMPARE(rig.kpi("kpiOccupancy"), QStringLiteral("22%"));
        // The figure is already right at this point. Waiting until no request is unfinished lets
        // the late answer of 11 arrive and have its chance to overwrite it; the 50 ms after that
        // cover work still queued in the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(rig.client.unfinished(), 0, 5000);
        QTest::qWait(50);
        QCOMPARE(rig.kpi("kpiOccupancy"), QStringLiteral("22%"));
        QCOMPARE(screen->groupBy(), QStringLiteral("week"));
    }

    // Closed while its request hangs: nothing shown, nothing more sent, no crash.
    void closedWhileItsRequestHangs()
    {
        ReportsRig rig;
        // Hanging is set before opening, because the screen sends its request as it opens.
        rig.desk.setHanging("GET /hotel/reports", true);
        rig.open<HotelReportsScreen>();
        QTRY_COMPARE(rig.reportLoads(), 1);
        rig.closeTop();
        // The answer is released only after the screen has closed, so whatever handles it has to
        // cope with the screen being gone.
        rig.server.answerHung(Reply::json(kReport));
        // The request still has to end on the client's side; closing the screen must not leave it
        // open for good.
        QTRY_COMPARE(rig.client.unfinished(), 0);
        QCOMPARE(rig.reportLoads(), 1);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // qExec gives the number of failed tests, so the sum is zero only when the runs in both zones
    // pass.
    int failed = 0;
    for (const char *zone : {"Africa/Accra", "Europe/London"}) {
        // The zone is set before the test object is made and run, because at() and the periods use
        // the process's local time; tzset makes the C library read TZ again. The data functions
        // run inside qExec, so their dates are built anew under each zone. One QApplication serves
        // both runs.
        qputenv("TZ", zone);
        tzset();
        qInfo("time zone %s", zone);
        TestHotelReports test{QString::fromLatin1(zone)};
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}

#include "tst_hotel_reports.moc"

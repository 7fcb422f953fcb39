// The date-range presets and the sheet, under a zone without daylight saving
// (Africa/Accra) and one with it (Europe/Berlin, clocks change on 29 March
// 2026 and 26 October 2025).
#include "shared/date_range_sheet.h"

#include "core/clock.h"

#include "task_wait.h"
#include "zone_runs.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace tandivo;

namespace {

// Builds the moment from wall-clock parts in the process's current zone, so the same arguments
// name different instants in Accra and Berlin. With the time left out it is midnight, which is
// what the expected range starts rely on.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

// Compares moments by their local wall clock, down to the second. Milliseconds are dropped, so a
// range end of 23:59:59 matches whatever fraction of that second it carries.
QString text(const QDateTime &t)
{
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString text(const DateRange &r)
{
    return text(r.start) + QStringLiteral(" .. ") + text(r.end);
}

// Gives an empty choice a word of its own, so one string comparison covers both a picked range and
// a sheet closed without one.
QString text(const std::optional<DateRange> &r)
{
    return r ? text(*r) : QStringLiteral("none");
}

// The window a sheet opens in, and the sheet's controls.
struct Rig
{
    QWidget window;
    // Monday 30 March 2026 is the day after Berlin's spring change, so "this month" spans a
    // 23-hour day there and should still count 30 days.
    ManualClock clock{local(2026, 3, 30, 9)};

    Rig()
    {
        window.resize(800, 700);
        window.show();
    }
    // Looks the sheet up afresh on each call and gives nullptr while none is open. The helpers
    // below dereference it, so they need an open sheet.
    DateRangeSheet *sheet() const { return window.findChild<DateRangeSheet *>(); }
    template <typename T> T *child(const char *name) const
    {
        return sheet()->findChild<T *>(QLatin1String(name));
    }
    QString from() const { return child<QPushButton>("fromBox")->text(); }
    QString to() const { return child<QPushButton>("toBox")->text(); }
    QString span() const { return child<QLabel>("span")->text(); }
    // The preset buttons share one object name, so the label is what tells them apart. A label
    // that matches none gives nullptr, and the caller's click would then crash.
    QPushButton *preset(const QString &label) const
    {
        for (QPushButton *b : sheet()->findChildren<QPushButton *>(QStringLiteral("preset")))
            if (b->text() == label)
                return b;
        return nullptr;
    }
    // Opens the day picker of a box; the picker shown, or nullptr.
    QDialog *openPicker(const char *box) const
    {
        child<QPushButton>(box)->click();
        // Checks visibility as well as the name, because a picker closed earlier may still be a
        // child of the sheet, and the first match could be that old one.
        for (QDialog *d : sheet()->findChildren<QDialog *>(QStringLiteral("dayPicker")))
            if (d->isVisible())
                return d;
        return nullptr;
    }
};

// Takes the result of openPicker directly. A missing picker gives false, so the QVERIFY around the
// call reports it instead of the test crashing on a null pointer.
bool pickIn(QDialog *picker, QDate day)
{
    if (!picker)
        return false;
    picker->findChild<QCalendarWidget *>()->setSelectedDate(day);
    picker->findChild<QPushButton *>(QStringLiteral("dayPickerOk"))->click();
    return true;
}

} // namespace

class TestDateRange : public QObject
{
    Q_OBJECT
public:
    // The name only selects the expected values. It does not change the process's zone, which has
    // to be in effect before the slots run.
    explicit TestDateRange(QString zone) : m_zone(std::move(zone)) {}

private:
    QString m_zone;
    bool berlin() const { return m_zone == QLatin1String("Europe/Berlin"); }

private Q_SLOTS:
    // Guards the rest of the run. The other expectations are wall-clock texts that are equal in
    // both zones, so they would still pass if the zone had not been applied. Berlin is one hour
    // ahead of UTC on 28 March (3600 s) and two on 30 March (7200 s), while Accra stays at 0.
    void zoneInEffect()
    {
        QCOMPARE(local(2026, 3, 30, 9).offsetFromUtc(), berlin() ? 7200 : 0);
        QCOMPARE(local(2026, 3, 28, 9).offsetFromUtc(), berlin() ? 3600 : 0);
    }

    // Presets count calendar days: the same local times in both zones, also
    // the days after the clocks changed.
    void presets_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("ranges");
        const auto day = [](const char *d) { return QString::fromLatin1(d); };
        // Turns the bare dates of a row into the seven expected ranges. Five of them end today;
        // yesterday and last month have ends of their own. The order has to match the labels
        // checked in presets(), since the lists are compared position by position.
        const auto row = [&](const char *name, QDateTime now, const char *today, const char *yesterday,
                             const char *week, const char *month30, const char *monthStart,
                             const char *lastMonth, const char *lastMonthEnd, const char *yearStart) {
            // A range covers whole local days, from the first midnight to the last second of the
            // end day, whatever the time in "now".
            const auto span = [&](const char *a, const char *b) -> QString {
                return day(a) + QStringLiteral(" 00:00:00 .. ") + day(b) + QStringLiteral(" 23:59:59");
            };
            QTest::newRow(name) << now << QStringList{span(today, today),      span(yesterday, yesterday),
                                                      span(week, today),       span(month30, today),
                                                      span(monthStart, today), span(lastMonth, lastMonthEnd),
                                                      span(yearStart, today)};
        };
        // "Last 7 days" includes today: 11 to 17 June is seven dates. The 30 days are 19 to 31 May
        // (13 dates) and 1 to 17 June (17 dates).
        row("ordinary day", local(2026, 6, 17, 10, 30), "2026-06-17", "2026-06-16", "2026-06-11",
            "2026-05-19", "2026-06-01", "2026-05-01", "2026-05-31", "2026-01-01");
        // With a 28-day February the 30 days reach into January: 31 January, 28 days of February
        // and 1 March. "This month" is a single day here.
        row("first of March", local(2026, 3, 1, 8), "2026-03-01", "2026-02-28", "2026-02-23", "2026-01-31",
            "2026-03-01", "2026-02-01", "2026-02-28", "2026-01-01");
        // The 29th of February shifts the count by one: 29 days and 1 March make 30, so the range
        // starts on 1 February instead of 31 January.
        row("first of March in a leap year", local(2024, 3, 1, 8), "2024-03-01", "2024-02-29", "2024-02-24",
            "2024-02-01", "2024-03-01", "2024-02-01", "2024-02-29", "2024-01-01");
        // Last month falls in the previous year, so the year has to step back together with the
        // month.
        row("January", local(2026, 1, 15, 12), "2026-01-15", "2026-01-14", "2026-01-09", "2025-12-17",
            "2026-01-01", "2025-12-01", "2025-12-31", "2026-01-01");
        // This day has 23 hours in Berlin. An end worked out as midnight plus 24 hours less a
        // second would land on 00:59:59 of 30 March instead of 23:59:59 of the 29th.
        row("day of the spring change", local(2026, 3, 29, 12), "2026-03-29", "2026-03-28", "2026-03-23",
            "2026-02-28", "2026-03-01", "2026-02-01", "2026-02-28", "2026-01-01");
        // Half past midnight is chosen to catch hour arithmetic: in Berlin, 24 hours before 00:30
        // on 30 March is 23:30 on the 28th, which would make "yesterday" the wrong day.
        row("day after the spring change", local(2026, 3, 30, 0, 30), "2026-03-30", "2026-03-29",
            "2026-03-24", "2026-03-01", "2026-03-01", "2026-02-01", "2026-02-28", "2026-01-01");
        // The last minute of a day, with the change inside both the 7-day range (27 March to 2
        // April) and the 30-day range (4 March to 2 April).
        row("days after the spring change", local(2026, 4, 2, 23, 59), "2026-04-02", "2026-04-01",
            "2026-03-27", "2026-03-04", "2026-04-01", "2026-03-01", "2026-03-31", "2026-01-01");
        // 26 October has 25 hours in Berlin, so 24 hours before midnight of the 27th is 01:00 on
        // the 26th, not its midnight.
        row("day after the autumn change", local(2025, 10, 27, 7), "2025-10-27", "2025-10-26", "2025-10-21",
            "2025-09-28", "2025-10-01", "2025-09-01", "2025-09-30", "2025-01-01");
    }

    void presets()
    {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, ranges);
        const QList<DatePreset> presets = datePresets(now);
        QStringList labels;
        QStringList got;
        for (const DatePreset &p : presets) {
            labels << p.label;
            got << text(p.range);
        }
        // The extra parentheses keep the commas inside the braces from being read by the
        // preprocessor as further macro arguments.
        QCOMPARE(labels, (QStringList{QStringLiteral("Today"), QStringLiteral("Yesterday"),
                                      QStringLiteral("Last 7 days"), QStringLiteral("Last 30 days"),
                                      QStringLiteral("This month"), QStringLiteral("Last month"),
                                      QStringLiteral("This year")}));
        QCOMPARE(got, ranges);
        // Each name picks its own preset.
        QStringList named;
        // The names are listed in the order of the expected ranges, so a name mapped to the wrong
        // preset shows up as a difference at its position.
        for (PresetDays which :
             {PresetDays::today, PresetDays::yesterday, PresetDays::last7Days, PresetDays::last30Days,
              PresetDays::thisMonth, PresetDays::lastMonth, PresetDays::thisYear})
            named << text(presetDays(which, now));
        QCOMPARE(named, ranges);
    }

    void spanText_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QString>("span");
        // The count is of calendar dates with both ends included, so two times on one date make
        // one day.
        QTest::newRow("same day") << local(2026, 3, 5, 8) << local(2026, 3, 5, 23, 59, 59) << "One day";
        QTest::newRow("a week") << local(2026, 3, 1) << local(2026, 3, 7) << "7 days";
        // In Berlin these two midnights are 23 hours apart. Whole 24-hour periods would give 0
        // between them, and the text would come out a day short.
        QTest::newRow("over the spring change") << local(2026, 3, 29) << local(2026, 3, 30) << "2 days";
        // Just two hours lie between the ends, but they touch two dates, and dates are what is
        // counted.
        QTest::newRow("late to early") << local(2026, 3, 28, 23) << local(2026, 3, 29, 1) << "2 days";
        // 20 to 31 October is 12 dates, although in Berlin one of them has 25 hours.
        QTest::newRow("over the autumn change")
            << local(2025, 10, 20) << local(2025, 10, 31, 12) << "12 days";
    }

    void spanText()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QString, span);
        // The qualified name is needed because this slot is also called spanText and hides the
        // function under test.
        QCOMPARE(tandivo::spanText(from, to), span);
    }

    void opensOnThisMonthAndTodayEndsAtLast()
    {
        Rig rig;
        // The sheet is looked up right after this call and before anything waits on the task, so
        // the call itself has to open it. No initial range is given, which makes the sheet start
        // on the month so far.
        auto task = pickDateRange(&rig.window,
                                  {.first = local(2000, 1, 1), .last = rig.clock.now(), .clock = &rig.clock});
        QVERIFY(rig.sheet());
        QCOMPARE(rig.child<QLabel>("title")->text(), QStringLiteral("Which dates?"));
        QCOMPARE(rig.from(), QStringLiteral("1 Mar 2026"));
        QCOMPARE(rig.to(), QStringLiteral("30 Mar 2026"));
        QCOMPARE(rig.span(), QStringLiteral("30 days"));
        // The Today preset would run to 23:59:59, but "last" is the clock's 09:00, so the end is
        // cut to 09:00:00. The click on a preset also finishes the sheet; no further button is
        // needed.
        rig.preset(QStringLiteral("Today"))->click();
        QCOMPARE(text(test::wait(std::move(task))),
                 QStringLiteral("2026-03-30 00:00:00 .. 2026-03-30 09:00:00"));
    }

    void presetsAreClampedToFirstAndLast_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("range");
        // The preset starts on 1 January, before "first", so its start moves to 10 February 12:00,
        // time of day included. Its end lies well before "last" and stays.
        QTest::newRow("this year starts at first") << "This year"
                                                   << "2026-02-10 12:00:00 .. 2026-03-30 23:59:59";
        QTest::newRow("yesterday untouched") << "Yesterday"
                                             << "2026-03-29 00:00:00 .. 2026-03-29 23:59:59";
        // The preset runs from 1 to 28 February. Its start is moved up to 10 February 12:00, while
        // its end is later than that and stays.
        QTest::newRow("last month ends before first") << "Last month"
                                                      << "2026-02-10 12:00:00 .. 2026-02-28 23:59:59";
    }

    void presetsAreClampedToFirstAndLast()
    {
        QFETCH(QString, preset);
        QFETCH(QString, range);
        Rig rig;
        // "last" lies far past the ranges tested, so "first" is the one limit that changes a
        // result here.
        auto task = pickDateRange(&rig.window, {.first = local(2026, 2, 10, 12),
                                                .last = local(2027, 1, 1),
                                                .title = QStringLiteral("Which dates for this report?"),
                                                .clock = &rig.clock});
        QCOMPARE(rig.child<QLabel>("title")->text(), QStringLiteral("Which dates for this report?"));
        // The tap works from the moment of the tap: a sheet left open over midnight offers the new day.
        rig.clock.set(local(2026, 3, 30, 23, 59));
        rig.preset(preset)->click();
        QCOMPARE(text(test::wait(std::move(task))), range);
    }

    void showKeepsTheStartAndEndsOnTheLastSecond()
    {
        Rig rig;
        // Both ends carry a time of day, to show that they are treated differently: the start
        // keeps 14:30, while the end's 10:00 gives way to 23:59:59 when the range is shown.
        const DateRange initial{local(2026, 3, 5, 14, 30), local(2026, 3, 7, 10)};
        auto task = pickDateRange(
            &rig.window,
            {.first = local(2000, 1, 1), .initial = initial, .last = local(2027, 1, 1), .clock = &rig.clock});
        QCOMPARE(rig.span(), QStringLiteral("3 days"));
        rig.child<QPushButton>("show")->click();
        QCOMPARE(text(test::wait(std::move(task))),
                 QStringLiteral("2026-03-05 14:30:00 .. 2026-03-07 23:59:59"));
    }

    void dayPickersKeepFromNotAfterTo()
    {
        Rig rig;
        // The limits carry over to the picker's calendar as dates: 15 January 08:00 becomes its
        // minimum 15 January, and 20 April its maximum.
        auto task = pickDateRange(&rig.window, {.first = local(2026, 1, 15, 8),
                                                .initial = DateRange{local(2026, 3, 1), local(2026, 3, 7)},
                                                .last = local(2026, 4, 20),
                                                .clock = &rig.clock});
        QCOMPARE(rig.span(), QStringLiteral("7 days"));

        QDialog *picker = rig.openPicker("fromBox");
        QVERIFY(picker);
        QCOMPARE(picker->findChild<QLabel *>(QStringLiteral("dayPickerHeading"))->text(),
                 QStringLiteral("From"));
        auto *calendar = picker->findChild<QCalendarWidget *>();
        QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 1));
        QCOMPARE(calendar->minimumDate(), QDate(2026, 1, 15));
        QCOMPARE(calendar->maximumDate(), QDate(2026, 4, 20));
        picker->findChild<QPushButton *>(QStringLiteral("dayPickerCancel"))->click();
        // No change is expected, so there is no condition to wait for. A short fixed spin gives a
        // wrong update the time to appear before the check.
        test::spin(20);
        QCOMPARE(rig.from(), QStringLiteral("1 Mar 2026")); // closed without a day: nothing changes

        // 10 March is after the current end, 7 March, so the end has to follow to the same day.
        QVERIFY(pickIn(rig.openPicker("fromBox"), QDate(2026, 3, 10)));
        // The picked day may reach the sheet through the event loop, hence the retry. The checks
        // after it do not retry, so the other box and the span have to change in the same step.
        QTRY_COMPARE(rig.from(), QStringLiteral("10 Mar 2026"));
        QCOMPARE(rig.to(), QStringLiteral("10 Mar 2026"));
        QCOMPARE(rig.span(), QStringLiteral("One day"));

        QVERIFY(pickIn(rig.openPicker("toBox"), QDate(2026, 3, 31)));
        QTRY_COMPARE(rig.to(), QStringLiteral("31 Mar 2026"));
        // 10 to 31 March, both included, is 22 dates.
        QCOMPARE(rig.span(), QStringLiteral("22 days"));

        // The opposite case: an end before the start of 10 March pulls the start back to the 5th.
        QVERIFY(pickIn(rig.openPicker("toBox"), QDate(2026, 3, 5)));
        QTRY_COMPARE(rig.from(), QStringLiteral("5 Mar 2026"));
        QCOMPARE(rig.to(), QStringLiteral("5 Mar 2026"));

        rig.child<QPushButton>("show")->click();
        QCOMPARE(text(test::wait(std::move(task))),
                 QStringLiteral("2026-03-05 00:00:00 .. 2026-03-05 23:59:59"));
    }

    void closedWithoutAChoiceYieldsNone()
    {
        Rig rig;
        // One request serves both sheets. The first has to be finished before the second opens,
        // since sheet() returns a single match and two open sheets could not be told apart.
        const DateRangeRequest request{
            .first = local(2000, 1, 1), .last = local(2027, 1, 1), .clock = &rig.clock};
        auto cancelled = pickDateRange(&rig.window, request);
        rig.child<QPushButton>("cancel")->click();
        QCOMPARE(text(test::wait(std::move(cancelled))), QStringLiteral("none"));

        auto escaped = pickDateRange(&rig.window, request);
        QTest::keyClick(rig.sheet(), Qt::Key_Escape);
        QCOMPARE(text(test::wait(std::move(escaped))), QStringLiteral("none"));
    }
};

// QTEST_MAIN would not do here: it builds the test class without arguments, while this one takes
// the zone and has to run once for each.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return test::runInEachZone<TestDateRange>(argc, argv);
}

#include "tst_date_range.moc"

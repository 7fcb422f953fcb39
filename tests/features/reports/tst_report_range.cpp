// The reports' period as sent and as read: each period kind from a fixed
// "now", its query times and its label, the custom period's last second, a
// location the branch list does not hold; and the custom picker's bounds.
// Under a zone without summer time and one with it, on the day Berlin moves
// its clocks forward: the 7 and 30 day windows are whole 24-hour days back
// from now, so there the start shows an hour later on the clock.
#include "features/reports/filters/report_range.h"

#include "core/iso_text.h"

#include "zone_runs.h"

#include <QApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::reports;

Q_DECLARE_METATYPE(tandivo::reports::PeriodKind)

class TestReportRange : public QObject
{
    Q_OBJECT
public:
    explicit TestReportRange(QString zone) : m_summerTime(zone == u"Europe/Berlin") {}

private:
    bool m_summerTime;

private Q_SLOTS:
    void periods_data()
    {
        QTest::addColumn<PeriodKind>("kind");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("label");
        const QDateTime mid(QDate(2024, 3, 15), QTime(10, 0));
        QTest::newRow("month") << PeriodKind::month << mid << "2024-03-01T00:00:00.000"
                               << "2024-03-15T10:00:00.000"
                               << "This month (1 Mar 2024 \u2013 15 Mar 2024) \u00b7 All locations";
        QTest::newRow("today") << PeriodKind::today << mid << "2024-03-15T00:00:00.000"
                               << "2024-03-15T10:00:00.000"
                               << "Today (15 Mar 2024) \u00b7 All locations";
        QTest::newRow("7 days") << PeriodKind::last7Days << mid << "2024-03-08T10:00:00.000"
                                << "2024-03-15T10:00:00.000"
                                << "Last 7 days (8 Mar 2024 \u2013 15 Mar 2024) \u00b7 All locations";
        QTest::newRow("30 days") << PeriodKind::last30Days << mid << "2024-02-14T10:00:00.000"
                                 << "2024-03-15T10:00:00.000"
                                 << "Last 30 days (14 Feb 2024 \u2013 15 Mar 2024) \u00b7 All locations";
        QTest::newRow("custom without a range") << PeriodKind::custom << mid << "2024-03-01T00:00:00.000"
                                                << "2024-03-15T10:00:00.000"
                                                << "1 Mar 2024 \u2013 15 Mar 2024 \u00b7 All locations";
        // Berlin moves its clocks from 02:00 to 03:00 on 31 March 2024.
        const QDateTime afterChange(QDate(2024, 3, 31), QTime(10, 0));
        QTest::newRow("7 days over the change")
            << PeriodKind::last7Days << afterChange
            << (m_summerTime ? "2024-03-24T09:00:00.000" : "2024-03-24T10:00:00.000")
            << "2024-03-31T10:00:00.000"
            << "Last 7 days (24 Mar 2024 \u2013 31 Mar 2024) \u00b7 All locations";
        QTest::newRow("today of the change") << PeriodKind::today << afterChange << "2024-03-31T00:00:00.000"
                                             << "2024-03-31T10:00:00.000"
                                             << "Today (31 Mar 2024) \u00b7 All locations";
        QTest::newRow("a month starting in winter")
            << PeriodKind::month << QDateTime(QDate(2024, 4, 2), QTime(8, 30, 5, 250))
            << "2024-04-01T00:00:00.000"
            << "2024-04-02T08:30:05.250"
            << "This month (1 Apr 2024 \u2013 2 Apr 2024) \u00b7 All locations";
    }
    void periods()
    {
        QFETCH(PeriodKind, kind);
        QFETCH(QDateTime, now);
        ReportFilters filters;
        filters.period = kind;
        const ReportPeriod p = reportPeriod(filters, now);
        QTEST(isoLocalText(p.from), "from");
        QTEST(isoLocalText(p.to), "to");
        QTEST(rangeLabel(filters, p, {}), "label");
    }

    void customPeriodAndLocation()
    {
        ReportFilters filters;
        filters.period = PeriodKind::custom;
        filters.custom = DateRange{startOfDay(QDate(2024, 3, 3)), endOfDay(QDate(2024, 3, 9))};
        const QDateTime now(QDate(2024, 3, 15), QTime(10, 0));
        const ReportPeriod p = reportPeriod(filters, now);
        QCOMPARE(isoLocalText(p.from), QStringLiteral("2024-03-03T00:00:00.000"));
        QCOMPARE(isoLocalText(p.to), QStringLiteral("2024-03-09T23:59:59.000"));
        const QList<Branch> branches{
            {QStringLiteral("b1"), QStringLiteral("Accra Central"), QStringLiteral("ACC")}};
        filters.branchId = QStringLiteral("b1");
        QCOMPARE(rangeLabel(filters, p, branches),
                 QStringLiteral("3 Mar 2024 \u2013 9 Mar 2024 \u00b7 Accra Central"));
        filters.branchId = QStringLiteral("gone");
        QCOMPARE(rangeLabel(filters, p, branches),
                 QStringLiteral("3 Mar 2024 \u2013 9 Mar 2024 \u00b7 Location"));

        // The picker: from 1 January five years back to 1 January next year, on the range held.
        const CustomRangeBounds bounds = customRangeBounds(filters, now);
        QCOMPARE(bounds.first, QDateTime(QDate(2019, 1, 1), QTime(0, 0)));
        QCOMPARE(bounds.last, QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
        QCOMPARE(bounds.initial, *filters.custom);
        filters.custom.reset();
        QCOMPARE(customRangeBounds(filters, now).initial,
                 (DateRange{QDateTime(QDate(2024, 3, 1), QTime(0, 0)), now}));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return tandivo::test::runInEachZone<TestReportRange>(argc, argv);
}

#include "tst_report_range.moc"

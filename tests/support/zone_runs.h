#pragma once

// Runs a test object once under a time zone without daylight saving and once
// under one with it; the object is made with the zone's name. For rules that
// turn local days into instants.
//
//     int main(int argc, char **argv)
//     {
//         QApplication app(argc, argv);
//         return tandivo::test::runInEachZone<TestOffers>(argc, argv);
//     }
//
// A table whose rows name their zone sets it for one row with InZone; the
// three zones of dateZones() are UTC all year, one with summer time, and one
// far east, where a local midnight is the day before in UTC.
//
//     for (const char *zone : test::dateZones())
//         QTest::addRow("%s", zone) << QString::fromLatin1(zone) << ...;
//     ...
//     test::InZone inZone(zone);

#include <QByteArray>
#include <QString>
#include <QTest>

#include <array>
#include <ctime>

namespace tandivo::test {

template <typename Test> int runInEachZone(int argc, char **argv)
{
    int failed = 0;
    for (const char *zone : {"Africa/Accra", "Europe/Berlin"}) {
        qputenv("TZ", zone);
        tzset();
        qInfo("time zone %s", zone);
        Test test{QString::fromLatin1(zone)};
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}

inline constexpr std::array<const char *, 3> dateZones()
{
    return {"Africa/Accra", "Europe/Berlin", "Asia/Tokyo"};
}

// The process's time zone while it lives; the one before comes back after.
class InZone
{
public:
    explicit InZone(const QString &zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone.toLatin1());
        tzset();
    }
    ~InZone()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    InZone(const InZone &) = delete;
    InZone &operator=(const InZone &) = delete;

private:
    bool m_had;
    QByteArray m_before;
};

} // namespace tandivo::test

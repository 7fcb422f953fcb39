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

#include <QString>
#include <QTest>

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

} // namespace tandivo::test

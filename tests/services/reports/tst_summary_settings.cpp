// The close-of-business summary's settings as read from the service's
// answer (each key's rule, as a table) and the ten keys written back, in
// order, with the contacts trimmed or null and the device's offset from UTC
// at the closing time in three zones (whole hours, a half hour, a
// Newfoundland half hour with summer time).
#include "services/reports/summary_settings.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <QTest>
#include <QTimeZone>

using namespace tandivo;
using namespace tandivo::reports;

namespace {

// The settings as one line: on/off flags, the time, then the texts.
QString shown(const SummarySettings &s)
{
    return QStringLiteral("on=%1 %2:%3 app=%4 email=%5 wa=%6 skip=%7 [%8] [%9] [%10] [%11]")
        .arg(s.enabled)
        .arg(s.hour)
        .arg(s.minute, 2, 10, QLatin1Char('0'))
        .arg(s.viaApp)
        .arg(s.viaEmail)
        .arg(s.viaWhatsapp)
        .arg(s.skipIfNoSales)
        .arg(s.email, s.whatsapp, s.fallbackEmail, s.fallbackPhone);
}

} // namespace

class TestSummarySettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readRules_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("settings");
        QTest::newRow("empty: the defaults") << "{}" << "on=1 20:00 app=1 email=0 wa=0 skip=1 [] [] [] []";
        QTest::newRow("all off") << R"({"enabled":false,"viaApp":false,"skipIfNoSales":false,"hour":7,"minute":5})"
                                 << "on=0 7:05 app=0 email=0 wa=0 skip=0 [] [] [] []";
        // Only the JSON value false switches these off, only true these on.
        QTest::newRow("texts are no flags")
            << R"({"enabled":"false","viaApp":0,"viaEmail":"true","viaWhatsapp":1,"skipIfNoSales":null})"
            << "on=1 20:00 app=1 email=0 wa=0 skip=1 [] [] [] []";
        QTest::newRow("both ways on") << R"({"viaEmail":true,"viaWhatsapp":true})"
                                      << "on=1 20:00 app=1 email=1 wa=1 skip=1 [] [] [] []";
        QTest::newRow("fractions cut") << R"({"hour":21.9,"minute":30.5})"
                                       << "on=1 21:30 app=1 email=0 wa=0 skip=1 [] [] [] []";
        QTest::newRow("null time: the default") << R"({"hour":null,"minute":null})"
                                                << "on=1 20:00 app=1 email=0 wa=0 skip=1 [] [] [] []";
        QTest::newRow("contacts and fallbacks")
            << R"({"email":"me@shop.gh","whatsapp":" 233241234567 ","fallbackEmail":"shop@x.gh","fallbackPhone":"0244"})"
            << "on=1 20:00 app=1 email=0 wa=0 skip=1 [me@shop.gh] [ 233241234567 ] [shop@x.gh] [0244]";
        QTest::newRow("null contacts") << R"({"email":null,"whatsapp":null,"fallbackEmail":null})"
                                       << "on=1 20:00 app=1 email=0 wa=0 skip=1 [] [] [] []";
    }
    void readRules()
    {
        QFETCH(QString, answer);
        QFETCH(QString, settings);
        QCOMPARE(shown(SummarySettings::fromJson(json::parse(answer))), settings);
    }

    // A time off the clock cannot be armed or shown: the read fails.
    void unreadable_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("not an object") << "[]";
        QTest::newRow("hour 24") << R"({"hour":24})";
        QTest::newRow("minute -1") << R"({"minute":-1})";
        QTest::newRow("hour as text") << R"({"hour":"20"})";
    }
    void unreadable()
    {
        QFETCH(QString, answer);
        QVERIFY_THROWS_EXCEPTION(json::FormatError, SummarySettings::fromJson(json::parse(answer)));
    }

    void theTenKeys_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("whatsapp");
        QTest::addColumn<QString>("body");
        const QString head = QStringLiteral(R"({"enabled":false,"hour":6,"minute":45,"viaApp":false,"viaEmail":true,)"
                                            R"("viaWhatsapp":true,"skipIfNoSales":false,)");
        QTest::newRow("empty: null") << "" << "" << head + R"("email":null,"whatsapp":null,"utcOffsetMinutes":330})";
        QTest::newRow("blank: null") << "   " << "\t" << head + R"("email":null,"whatsapp":null,"utcOffsetMinutes":330})";
        QTest::newRow("trimmed") << " me@shop.gh " << " 233241234567  "
                                 << head + R"("email":"me@shop.gh","whatsapp":"233241234567","utcOffsetMinutes":330})";
    }
    void theTenKeys()
    {
        QFETCH(QString, email);
        QFETCH(QString, whatsapp);
        QFETCH(QString, body);
        SummarySettings s;
        s.enabled = false;
        s.hour = 6;
        s.minute = 45;
        s.viaApp = false;
        s.viaEmail = true;
        s.viaWhatsapp = true;
        s.skipIfNoSales = false;
        s.email = email;
        s.whatsapp = whatsapp;
        s.fallbackEmail = QStringLiteral("never@sent.gh");
        QCOMPARE(QString::fromStdString(json::writeJson(s.toBody(330))), body);
    }

    // The offset the clock has at the next closing time, east positive.
    void offsetAtTheClosingTime_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("offset");
        QTest::newRow("Accra") << QByteArray("Africa/Accra") << "2026-03-07T12:00:00Z" << 0;
        QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata") << "2026-03-07T12:00:00Z" << 330;
        QTest::newRow("St John's in winter") << QByteArray("America/St_Johns") << "2026-01-10T12:00:00Z" << -210;
        QTest::newRow("St John's in summer") << QByteArray("America/St_Johns") << "2026-07-10T12:00:00Z" << -150;
        // Saved on the evening before the clocks go forward, after 20:00: the
        // next closing time already has summer time.
        QTest::newRow("St John's, the night before summer time")
            << QByteArray("America/St_Johns") << "2026-03-08T01:00:00Z" << -150;
    }
    void offsetAtTheClosingTime()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(int, offset);
        SummarySettings s;
        QCOMPARE(s.utcOffsetMinutesAtNext(QDateTime::fromString(now, Qt::ISODate), QTimeZone(zone)), offset);
    }
};

QTEST_GUILESS_MAIN(TestSummarySettings)
#include "tst_summary_settings.moc"

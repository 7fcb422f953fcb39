// What the diary and the directory read and send: an entry's date read in
// the zone its text names and never overdue when it does not read, the
// bodies of new and edited entries with a picked or a kept date, a picked
// day read back as that day in three time zones, contacts
// in key order with a category of their own kept, and the telephone links
// a phone gives, as the URL launcher takes them.
#include "services/diary/contact.h"
#include "services/diary/diary_entry.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "platform/url_launcher.h"

#include "zone_runs.h"

#include <QTest>

using namespace tandivo;
namespace bj = boost::json;

namespace {

DiaryEntry entryOf(const char *json)
{
    return DiaryEntry::fromJson(json::parse(std::string_view(json)).as_object());
}

QString bodyText(const bj::object &body)
{
    return QString::fromStdString(json::writeJson(body));
}

} // namespace

class TestDiaryRecords : public QObject
{
    Q_OBJECT
public:
    explicit TestDiaryRecords(QString zone) : m_zone(std::move(zone)) {}

private:
    QString m_zone;

private Q_SLOTS:
    // Overdue: open, with a date that reads, before now. Midnight today is
    // already past; a done entry and one whose date does not read never are.
    void overdue_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("overdue");
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QTest::newRow("midnight today") << QStringLiteral(R"({"id":"1","date":"%1T00:00:00.000"})").arg(today)
                                        << true;
        QTest::newRow("done last year") << R"({"id":"1","done":true,"date":"2025-01-01T00:00:00Z"})" << false;
        QTest::newRow("tomorrow") << QStringLiteral(R"({"id":"1","date":"%1T00:00:00.000"})")
                                         .arg(QDate::currentDate().addDays(1).toString(Qt::ISODate))
                                  << false;
        QTest::newRow("unreadable") << R"({"id":"1","date":"soon"})" << false;
        QTest::newRow("no date") << R"({"id":"1","date":null})" << false;
        QTest::newRow("done is text") << R"({"id":"1","done":"true","date":"2025-01-01T00:00:00Z"})" << true;
    }
    void overdue()
    {
        QFETCH(QString, json);
        QFETCH(bool, overdue);
        const QByteArray text = json.toUtf8();
        QCOMPARE(entryOf(text.constData()).isOverdue(QDateTime::currentDateTime()), overdue);
    }

    // Dates are shown in the zone their text names, not converted to local time.
    void aDateKeepsItsOwnZone()
    {
        const DiaryEntry e = entryOf(R"({"id":"1","date":"2026-03-05T23:30:00-05:00"})");
        QVERIFY(e.date);
        QCOMPARE(e.date->date(), QDate(2026, 3, 5));
        QCOMPARE(*e.dateText, QStringLiteral("2026-03-05T23:30:00-05:00"));
    }

    // A picked day goes as its local midnight without a zone, and the entry
    // the service keeps reads as that day again, east of UTC too.
    void aPickedDayComesBackAsPicked_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDate>("day");
        for (const char *zone : test::dateZones()) {
            QTest::addRow("%s, day of the change to summer time", zone)
                << QString::fromLatin1(zone) << QDate(2027, 3, 28);
            QTest::addRow("%s, new year's eve", zone) << QString::fromLatin1(zone) << QDate(2026, 12, 31);
        }
    }
    void aPickedDayComesBackAsPicked()
    {
        QFETCH(QString, zone);
        QFETCH(QDate, day);
        test::InZone inZone(zone);
        const bj::object sent = diaryEntryBody({.title = QStringLiteral("Call the bank"), .pickedDay = day});
        bj::object kept = sent;
        kept["id"] = "d-1";
        const DiaryEntry read = DiaryEntry::fromJson(kept);
        QVERIFY(read.date);
        QCOMPARE(read.date->date(), day);
    }

    void openThenDoneKeepsTheServiceOrder()
    {
        const QList<DiaryEntry> ordered = openThenDone(
            {entryOf(R"({"id":"A"})"), entryOf(R"({"id":"B","done":true})"), entryOf(R"({"id":"C"})"),
             entryOf(R"({"id":"D","done":true})")});
        QStringList ids;
        for (const DiaryEntry &e : ordered)
            ids << *e.id;
        QCOMPARE(ids, QStringList({"A", "C", "B", "D"}));
    }

    // A picked day goes as local midnight without a zone; a kept date as it
    // came, even when it lies before the picker's first day; else null.
    void entryBody_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("body");
        QTest::newRow("new, no date") << QString() << QDate()
                                      << R"({"title":"Call the bank","notes":"","date":null,"priority":"normal"})";
        QTest::newRow("picked") << QString() << QDate(2026, 3, 5)
                                << R"({"title":"Call the bank","notes":"","date":"2026-03-05T00:00:00.000",)"
                                   R"("priority":"normal"})";
        QTest::newRow("picked over a kept one")
            << "2026-01-01T09:00:00Z" << QDate(2026, 3, 29)
            << R"({"title":"Call the bank","notes":"","date":"2026-03-29T00:00:00.000","priority":"normal"})";
        QTest::newRow("kept with a zone") << "2019-06-01T10:00:00+02:00" << QDate()
                                          << R"({"title":"Call the bank","notes":"",)"
                                             R"("date":"2019-06-01T10:00:00+02:00","priority":"normal"})";
    }
    void entryBody()
    {
        QFETCH(QString, kept);
        QFETCH(QDate, picked);
        QFETCH(QString, body);
        DiaryEntryDraft d;
        d.title = QStringLiteral("  Call the bank ");
        d.notes = QStringLiteral("   ");
        if (!kept.isEmpty())
            d.keptDateText = kept;
        if (picked.isValid())
            d.pickedDay = picked;
        d.priority = QStringLiteral("urgent"); // not one of the three: "normal"
        QCOMPARE(bodyText(diaryEntryBody(d)), body);
    }

    void contactBodyInKeyOrder()
    {
        ContactDraft d;
        d.name = QStringLiteral(" Ama ");
        QCOMPARE(bodyText(contactBody(d)),
                 QStringLiteral(R"({"name":"Ama","phone":"","altPhone":"","email":"","company":"","role":"",)"
                                R"("address":"","notes":"","category":"Other"})"));
    }

    // A stored category that is none of the six is offered as it is and kept.
    void categoryChoices_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<int>("choices");
        QTest::newRow("one of six") << "Bank" << "Bank" << 6;
        QTest::newRow("none") << "" << "Other" << 6;
        QTest::newRow("its own") << "Landlord" << "Landlord" << 7;
    }
    void categoryChoices()
    {
        QFETCH(QString, stored);
        QFETCH(QString, opening);
        QFETCH(int, choices);
        QCOMPARE(openingCategory(stored), opening);
        QCOMPARE(tandivo::categoryChoices(stored).size(), choices);
        QVERIFY(tandivo::categoryChoices(stored).contains(opening));
    }

    void contactRow()
    {
        const Contact c = Contact::fromJson(
            json::parse(std::string_view(R"({"id":7,"name":"ama","phone":"024 1","company":"Owusu Ltd",)"
                                         R"("role":null,"category":"Landlord"})"))
                .as_object());
        QCOMPARE(*c.id, QStringLiteral("7"));
        QCOMPARE(c.badge(), QStringLiteral("A"));
        QCOMPARE(c.subtitle(), QStringLiteral("024 1  ·  Owusu Ltd · Landlord"));
        QCOMPARE(Contact{}.badge(), QStringLiteral("?"));
    }

    // What a phone dials, through the recording launcher: only dialled
    // characters after the blanks go; anything else launches nothing.
    void telephoneLinks_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("dialled"); // empty: nothing launched
        QTest::newRow("blanks between groups") << "+233 24 123 4567" << "+233241234567";
        QTest::newRow("hyphen and brackets") << "(024) 123-45.67" << "(024)123-45.67";
        QTest::newRow("star and hash") << "*170#" << "*170#";
        QTest::newRow("a letter") << "024 123 x" << "";
        QTest::newRow("a slash") << "024/123" << "";
        QTest::newRow("query") << "024?x=1" << "";
        QTest::newRow("only blanks") << "   " << "";
        QTest::newRow("Arabic-Indic digits") << "٠٢٤" << "";
    }
    void telephoneLinks()
    {
        QFETCH(QString, phone);
        QFETCH(QString, dialled);
        platform::RecordingUrlLauncher launcher;
        const std::optional<QUrl> link = telephoneLink(phone);
        const bool launched = link && launcher.open(*link, platform::UrlLauncher::Mode::External);
        QCOMPARE(launched, !dialled.isEmpty());
        if (!launched) {
            QVERIFY(launcher.opened.isEmpty());
            return;
        }
        QCOMPARE(launcher.opened.size(), 1);
        QCOMPARE(launcher.opened[0].url.scheme(), QStringLiteral("tel"));
        QCOMPARE(launcher.opened[0].url.path(QUrl::FullyDecoded), dialled);
        // Only handed to an outside application.
        QVERIFY(!launcher.open(*link, platform::UrlLauncher::Mode::Default));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return tandivo::test::runInEachZone<TestDiaryRecords>(argc, argv);
}

#include "tst_diary_records.moc"

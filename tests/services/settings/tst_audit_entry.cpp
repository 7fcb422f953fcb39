// The activity log's entries as read from the service: the subtitle with
// and without role and time, lenient reading of what is missing, the look
// of each kind of action, the filter's query and the kinds' labels.
#include "services/settings/audit_entry.h"
#include "services/settings/audit_service.h"

#include "core/json.h"

#include "zone_runs.h"

#include <QTest>

using namespace tandivo;

namespace {

// Parses JSON literals into entries and action kinds, builds filters by hand, and compares the
// texts, looks and queries they give with expected ones. Table tests take their rows from the
// method of the same name ending in _data, which Qt Test calls first. The main function hands the
// class to a runner for time zones, and the zone name given to the constructor decides which hour
// the subtitles must show.
AuditEntry entry(const std::string &text)
{
    return AuditEntry::fromJson(json::asObject(json::parse(std::string_view(text))));
}

} // namespace

class TestAuditEntry : public QObject
{
    Q_OBJECT
public:
    // For any name but this one the hours are expected as in UTC.
    explicit TestAuditEntry(QString zone) : m_berlin(zone == QStringLiteral("Europe/Berlin")) {}

private:
    // Berlin is an hour ahead of UTC in winter; Accra keeps UTC.
    QString hour(int utc) const { return QStringLiteral("%1").arg(utc + (m_berlin ? 1 : 0), 2, 10, QLatin1Char('0')); }
    // One fixed offset is enough because the readable times in the rows fall on 5 March and 25
    // December, outside Berlin's summer time. A row in July would be two hours ahead, and hour(23)
    // would give 24, since the sum does not wrap to the next day.
    bool m_berlin;

private Q_SLOTS:

    void subtitles_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("subtitle");
        // The hour is filled in per zone: hour(14) gives 15 in Berlin and 14 elsewhere.
        QTest::newRow("role and time")
            << R"({"action":"price.override","summary":"s","userName":"Ama","role":"ADMIN",)"
               R"("createdAt":"2026-03-05T14:05:00Z"})"
            << QStringLiteral("Ama (ADMIN)  \u00b7  5 Mar 2026, %1:05  \u00b7  price.override").arg(hour(14));
        // The offset in the text counts: 09:30 at +01:00 is 08:30 UTC, so hour(8) gives 09 in
        // Berlin and 08 elsewhere.
        QTest::newRow("no role")
            << R"({"action":"shift.open","summary":"s","userName":"Kojo","createdAt":"2026-12-25T09:30:00+01:00"})"
            << QStringLiteral("Kojo  \u00b7  25 Dec 2026, %1:30  \u00b7  shift.open").arg(hour(8));
        QTest::newRow("null role, no time")
            << R"({"action":"sale.refund","summary":"s","userName":"Kojo","role":null})"
            << QStringLiteral("Kojo  \u00b7  sale.refund");
        // An unreadable time drops out together with its separator and does not fail the entry.
        QTest::newRow("time that does not read")
            << R"({"action":"user.create","userName":"Ama","role":"ADMIN","createdAt":"yesterday"})"
            << QStringLiteral("Ama (ADMIN)  \u00b7  user.create");
        QTest::newRow("time that is a number")
            << R"({"action":"user.create","userName":"Ama","createdAt":1700000000})"
            << QStringLiteral("Ama  \u00b7  user.create");
        // The separator before the action stays even without a user name, so the subtitle begins
        // with two spaces.
        QTest::newRow("nothing but an action that is a number")
            << R"({"action":7})" << QStringLiteral("  \u00b7  7");
    }
    void subtitles()
    {
        QFETCH(QString, json);
        QFETCH(QString, subtitle);
        QCOMPARE(entry(json.toStdString()).subtitle(), subtitle);
    }

    void looks_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("look");
        QTest::newRow("price") << "price.override" << int(AuditLook::price);
        // The price prefix wins over the deletion word.
        QTest::newRow("price that deletes") << "price.delete" << int(AuditLook::price);
        QTest::newRow("refund") << "sale.refund.partial" << int(AuditLook::refund);
        QTest::newRow("deletion anywhere") << "product.delete" << int(AuditLook::removal);
        // Here the removal word wins over the shift prefix, so the order of the checks matters.
        QTest::newRow("shift that removes") << "shift.remove_cash" << int(AuditLook::removal);
        QTest::newRow("shift closed") << "shift.close" << int(AuditLook::shiftClose);
        QTest::newRow("shift") << "shift.open" << int(AuditLook::shift);
        QTest::newRow("user") << "user.update" << int(AuditLook::user);
        QTest::newRow("other") << "settings.update" << int(AuditLook::other);
        // The dot belongs to the prefix, so a longer word that merely begins with price is not
        // matched.
        QTest::newRow("no dot after price") << "prices" << int(AuditLook::other);
        QTest::newRow("empty") << "" << int(AuditLook::other);
    }
    void looks()
    {
        QFETCH(QString, action);
        QFETCH(int, look);
        QCOMPARE(int(auditLook(action)), look);
    }

    void filterQuery()
    {
        QCOMPARE(AuditFilter{}.query(), ApiQuery());
        const AuditFilter both{QStringLiteral("user.create"), QStringLiteral("refund")};
        QCOMPARE(both.query(), ApiQuery({{QStringLiteral("action"), QStringLiteral("user.create")},
                                         {QStringLiteral("search"), QStringLiteral("refund")}}));
        // An unset action leaves out its own key and does not hold back the search.
        const AuditFilter searchOnly{std::nullopt, QStringLiteral("x")};
        QCOMPARE(searchOnly.query(), ApiQuery({{QStringLiteral("search"), QStringLiteral("x")}}));
    }

    void kindLabels()
    {
        const auto kind = [](const char *text) {
            return AuditActionKind::fromJson(json::asObject(json::parse(std::string_view(text))));
        };
        QCOMPARE(kind(R"({"action":"price.override","count":12})").label(), QStringLiteral("price.override (12)"));
        // Values of another kind are read leniently: true becomes its text and the text 3 counts
        // as 3.
        QCOMPARE(kind(R"({"action":true,"count":"3"})").label(), QStringLiteral("true (3)"));
        QCOMPARE(kind(R"({"action":"x"})").action, QStringLiteral("x"));
    }
};

// Written by hand because Qt Test's main macros build the test object without arguments, while
// this constructor needs a zone.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return tandivo::test::runInEachZone<TestAuditEntry>(argc, argv);
}
#include "tst_audit_entry.moc"

// Serial and batch rows: the warranty line's precedence (returned first),
// the sale phrase, days left dropped toward zero with a fixed "now", the
// tone at 31, 30, 0 and -3 days and for a batch flagged expired, dates as the
// text writes them (never moved to local time), and the banner's text. Run
// under a zone without and one with daylight saving.
#include "zone_runs.h"

#include "core/json.h"
#include "services/stock/tracking.h"

#include <QCoreApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::stock;

namespace {

// Gives the optional value that serialsOf() and batchesOf() are called with. The parsed value owns
// its strings, so the text need only live until this returns.
std::optional<boost::json::value> answer(const char *text)
{
    return json::parse(std::string_view(text));
}

} // namespace

class TestTrackingRules : public QObject
{
    Q_OBJECT
public:
    explicit TestTrackingRules(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    void serialRows_data()
    {
        QTest::addColumn<QString>("record");
        // Tones and icons travel as ints, so the enums need no registration with Qt's meta-types;
        // a failed comparison prints the number.
        QTest::addColumn<int>("tone");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sale");
        // The warranty flag is true and its end lies in 2027, yet the returned status decides
        // tone, icon and text. With no sale date, order or customer, the sale phrase is empty.
        QTest::newRow("returned beats a running warranty")
            << R"({"status":"RETURNED","underWarranty":true,"warrantyEnd":"2027-01-01"})" << int(TrackTone::returned)
            << int(TrackIcon::undo) << "Returned" << "";
        // The two offsets pull in opposite directions: in UTC the warranty ends on 2 January and
        // the sale falls on 2 February. The expected 01 Jan and 03 Feb are the days as written.
        QTest::newRow("under warranty with its end")
            << R"({"status":"SOLD","underWarranty":true,"warrantyEnd":"2027-01-01T23:00:00-04:00",
                   "soldAt":"2026-02-03T01:00:00+03:00","orderNo":"INV-0012","customerName":"Ama"})"
            << int(TrackTone::valid) << int(TrackIcon::shieldTick) << "Under warranty until 01 Jan 2027"
            << "Sold 03 Feb 2026 on INV-0012 to Ama";
        // Each part of the sale phrase appears only when its value is there: without a sale date
        // it starts at "on", and with a customer alone, as in the next row, at "to".
        QTest::newRow("under warranty, no end")
            << R"({"underWarranty":true,"warrantyEnd":null,"orderNo":"INV-1"})" << int(TrackTone::valid)
            << int(TrackIcon::shieldTick) << "Under warranty" << "on INV-1";
        QTest::newRow("warranty over") << R"({"underWarranty":false,"warrantyEnd":"2025-06-30","customerName":"Kofi"})"
                                       << int(TrackTone::expired) << int(TrackIcon::shieldCross)
                                       << "Warranty expired 30 Jun 2025" << "to Kofi";
        // The text "yes" does not count as true, and "soon" and a thirteenth month are treated as
        // missing dates, so neither an expiry day nor a sale day is shown.
        QTest::newRow("nothing on record, unreadable dates")
            << R"({"underWarranty":"yes","warrantyEnd":"soon","soldAt":"2026-13-01"})" << int(TrackTone::expired)
            << int(TrackIcon::shieldCross) << "No warranty on record" << "";
    }
    void serialRows()
    {
        QFETCH(QString, record);
        QFETCH(int, tone);
        QFETCH(int, icon);
        QFETCH(QString, status);
        QFETCH(QString, sale);
        // The text added after the record must be skipped without failing the list; the size check
        // below expects one record and also guards the indexing.
        const std::string list = "[" + record.toStdString() + R"(,"not a record"])";
        QList<SerialRecord> records = serialsOf(answer(list.c_str()));
        QCOMPARE(records.size(), 1);
        // Name and serial are set here, after parsing, so the rows above need not repeat them and
        // the title is the same for all.
        records[0].productName = QStringLiteral("Phone X");
        records[0].serial = QStringLiteral("SN1");
        const SerialRow row = serialRow(records[0]);
        QCOMPARE(int(row.tone), tone);
        QCOMPARE(int(row.icon), icon);
        QCOMPARE(row.title, QStringLiteral("Phone X  \u00B7  SN1"));
        QCOMPARE(row.status, status);
        QCOMPARE(row.sale, sale);
    }

    void batchRows_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        // "Now" is 2026-03-01 12:00 UTC.
        QTest::newRow("31 days: later") << R"({"productName":"Milk","qtyRemaining":"12.0","expiry":"2026-04-01T12:00:00Z",
                                              "expired":false,"batchNo":"B1","branchName":"Accra"})"
                                        << int(TrackTone::later) << "Milk  \u00B7  12 left"
                                        << "Expires 01 Apr 2026 (31 days)  \u00B7  Batch B1  \u00B7  Accra";
        // Exactly 30 days still counts as soon; the row above, at 31, is the first beyond it. A
        // record without the expired flag is treated as not expired.
        QTest::newRow("30 days: soon") << R"({"productName":"Milk","qtyRemaining":2.5,"expiry":"2026-03-31T12:00:00Z",
                                             "branchName":"Accra"})"
                                       << int(TrackTone::soon) << "Milk  \u00B7  2.5 left"
                                       << "Expires 31 Mar 2026 (30 days)  \u00B7  Accra";
        // 29 days and 23 hours drop to 29; rounding to the nearest day would give 30.
        QTest::newRow("29 days 23 hours is 29") << R"({"productName":"Milk","qtyRemaining":1,"expiry":"2026-03-31T11:00:00Z"})"
                                                << int(TrackTone::soon) << "Milk  \u00B7  1 left"
                                                << "Expires 31 Mar 2026 (29 days)";
        // Half a day past is -0.5, which goes to 0 because the fraction is dropped toward zero;
        // rounding down would give -1.
        QTest::newRow("12 hours past is 0") << R"({"productName":"Milk","qtyRemaining":"x","expiry":"2026-03-01T00:00:00Z"})"
                                            << int(TrackTone::soon) << "Milk  \u00B7  unreadable"
                                            << "Expires 01 Mar 2026 (0 days)";
        QTest::newRow("none left") << R"({"productName":"Milk","qtyRemaining":0,"expiry":"2026-03-05T12:00:00Z"})"
                                   << int(TrackTone::soon) << "Milk  \u00B7  0 left"
                                   << "Expires 05 Mar 2026 (4 days)";
        // A null quantity is unreadable, not zero: only a real 0, as in the row above, reads "0
        // left".
        QTest::newRow("no quantity") << R"({"productName":"Milk","qtyRemaining":null,"expiry":"2026-03-05T12:00:00Z"})"
                                     << int(TrackTone::soon) << "Milk  \u00B7  unreadable"
                                     << "Expires 05 Mar 2026 (4 days)";
        // The date alone does not make a batch expired: without the flag it keeps the soon tone
        // and the word "Expires", with a negative count. An empty batch number adds no part to the
        // line.
        QTest::newRow("3 days past, not flagged")
            << R"({"productName":"Milk","qtyRemaining":3,"expiry":"2026-02-26T12:00:00Z","batchNo":""})"
            << int(TrackTone::soon) << "Milk  \u00B7  3 left" << "Expires 26 Feb 2026 (-3 days)";
        // The flag wins over a date six months ahead, and the count of days is left out.
        QTest::newRow("flagged expired with a later date")
            << R"({"productName":"Milk","qtyRemaining":3,"expiry":"2026-09-01T12:00:00Z","expired":true,"batchNo":"B9"})"
            << int(TrackTone::expired) << "Milk  \u00B7  3 left" << "Expired 01 Sep 2026  \u00B7  Batch B9";
        // In UTC this is 04:30 on 1 July, but the day shown stays 30 June as written. The time
        // left is 121 days and 16.5 hours, dropped to 121.
        QTest::newRow("the date as written, not local")
            << R"({"productName":"Milk","qtyRemaining":3,"expiry":"2026-06-30T23:30:00-05:00"})"
            << int(TrackTone::later) << "Milk  \u00B7  3 left" << "Expires 30 Jun 2026 (121 days)";
        // Without a date there is nothing to count, so the tone is later and the line holds only
        // the branch.
        QTest::newRow("no date") << R"({"productName":"Salt","qtyRemaining":3,"expiry":null,"branchName":"Tema"})"
                                 << int(TrackTone::later) << "Salt  \u00B7  3 left" << "Tema";
    }
    void batchRows()
    {
        QFETCH(QString, record);
        QFETCH(int, tone);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        const std::string list = "[" + record.toStdString() + "]";
        const QList<BatchRecord> batches = batchesOf(answer(list.c_str()));
        QCOMPARE(batches.size(), 1);
        const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        // The same instant is passed in local time, so the expected day counts must hold in
        // whichever zone the run uses, also when its clocks change between the two dates.
        const BatchRow row = batchRow(batches[0], now.toLocalTime());
        QCOMPARE(int(row.tone), tone);
        QCOMPARE(row.title, title);
        QCOMPARE(row.subtitle, subtitle);
    }

    void bannerTexts_data()
    {
        QTest::addColumn<int>("expired");
        QTest::addColumn<int>("expiring");
        QTest::addColumn<QString>("text");
        // The dot stands only between two parts: with one count at zero the other part stands
        // alone, and with both at zero the text is empty.
        QTest::newRow("both") << 2 << 5 << "2 batch(es) already expired \u00B7 5 expiring within 30 days";
        QTest::newRow("only expiring") << 0 << 1 << "1 expiring within 30 days";
        QTest::newRow("only expired") << 3 << 0 << "3 batch(es) already expired";
        QTest::newRow("none") << 0 << 0 << "";
    }
    void bannerTexts()
    {
        QFETCH(int, expired);
        QFETCH(int, expiring);
        QFETCH(QString, text);
        QCOMPARE(expiryBannerText({expired, expiring}), text);
    }

    // Only a JSON true counts as expired, so the text "true" goes with the others. The date is not
    // consulted: the record for 2030 counts as expiring, giving 2 and 3 from five records.
    void bannerCountsEveryOtherRecordAsExpiring()
    {
        const ExpiryCounts c = expiryCounts(batchesOf(answer(
            R"([{"expired":true},{"expired":"true"},{},{"expired":false,"expiry":"2030-01-01"},{"expired":true}])")));
        QCOMPARE(c.expired, 2);
        QCOMPARE(c.expiring, 3);
    }

private:
    QString m_zone;
};

// Written out because the test class has no default constructor, which Qt Test's own main macros
// need. The application object is made once, before the runs, and the result of the runs becomes
// the exit code.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return tandivo::test::runInEachZone<TestTrackingRules>(argc, argv);
}
#include "tst_tracking_rules.moc"

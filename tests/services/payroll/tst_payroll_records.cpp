// Payroll as read from the service and as sent back, under a zone without
// summer time and one with it: employees and payslips read leniently, the
// employee body in key order with its hire date as held, attendance times
// written as the wall clock marked UTC and read back in UTC, a night shift's
// clock-out on the next date, hours, and the days of a pay month.
#include "services/payroll/attendance.h"
#include "services/payroll/employee.h"
#include "services/payroll/employee_draft.h"
#include "services/payroll/pay_period.h"
#include "services/payroll/payslip.h"

#include "core/json_writer.h"

#include "zone_runs.h"

#include <QCoreApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::payroll;

// Needed for the "read" column of attendanceTimes, where an empty optional stands for a text that
// gives no time.
Q_DECLARE_METATYPE(std::optional<QTime>)

namespace {

namespace bj = boost::json;

// Returns a copy of its own, since the parsed value is a temporary that ends with the return
// statement.
bj::object obj(const QString &text)
{
    return json::parse(text).as_object();
}

QString written(const bj::value &v)
{
    return json::toJsonText(v);
}

} // namespace

// The expected values name no zone, so each row has to hold in whichever zone the object is run. A
// stray conversion through local time fails where it shifts the clock.
class TestPayrollRecords : public QObject
{
    Q_OBJECT
public:
    explicit TestPayrollRecords(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    // What the list and the form read of an employee, whatever shape it came in.
    void employeesRead_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("read"); // id|name|active|subtitle|basic|allowances|deductions
        // The allowances add up to 500 from the number 300 and the text "200"; job title and
        // department are joined by a bullet.
        QTest::newRow("whole") << R"({"id":"e1","name":"Ama","jobTitle":"Cashier","department":"Sales",
            "basicSalary":2000,"allowances":[{"name":"Fuel","amount":300},{"name":"Rent","amount":"200"}],
            "deductions":[{"name":"Loan","amount":100}],"active":true})"
                               << "e1|Ama|1|Cashier \u2022 Sales|2000|500|100";
        // A missing "active" counts as active, and a missing id or job leaves its place between
        // the bars empty.
        QTest::newRow("nothing but a name") << R"({"name":"Kofi"})"
                                            << "|Kofi|1||0|0|0";
        // The number 7 becomes the text id "7". An empty job title takes the bullet with it, so
        // the subtitle is the department alone.
        QTest::newRow("numeric text, number id") << R"({"id":7,"basicSalary":"2500","jobTitle":"",
            "department":"Stores"})"
                                                 << "7||1|Stores|2500|0|0";
        // Text that cannot be read as a number counts as 0 and does not make the whole employee
        // fail.
        QTest::newRow("text that is no number") << R"({"basicSalary":"lots","allowances":[{"amount":"x"}]})"
                                                << "||1||0|0|0";
        // Only a list is summed: the single object with amount 5 and the text "10" both give 0.
        QTest::newRow("lines that are no list") << R"({"allowances":{"amount":5},"deductions":"10"})"
                                                << "||1||0|0|0";
        // The 5, the null and the entry without an amount add nothing, while the entry without a
        // name still adds its 2.
        QTest::newRow("odd elements count nothing") << R"({"allowances":[5,null,{"name":"A"},{"amount":2}]})"
                                                    << "||1||0|2|0";
        QTest::newRow("inactive") << R"({"active":false,"jobTitle":"Driver"})"
                                  << "||0|Driver|0|0|0";
        // Only a JSON false makes an employee inactive; null here and the text "no" in the next
        // row do not.
        QTest::newRow("active null counts active") << R"({"active":null})"
                                                   << "||1||0|0|0";
        QTest::newRow("active text counts active") << R"({"active":"no"})"
                                                   << "||1||0|0|0";
    }
    void employeesRead()
    {
        QFETCH(QString, json);
        QFETCH(QString, read);
        const Employee e = Employee::fromJson(obj(json));
        // The fields are joined into one text so that a failing row shows them side by side.
        // QString::number writes whole amounts without decimals, hence 2000 in the table.
        QCOMPARE(QStringList({e.id, e.name, e.active ? u"1"_qs : u"0"_qs, e.subtitle(),
                              QString::number(e.basicSalary), QString::number(e.allowances),
                              QString::number(e.deductions)})
                     .join(QLatin1Char('|')),
                 read);
        // The received object stays unchanged beside the fields read from it, so even values that
        // were read as 0 are still there as they came.
        QCOMPARE(e.record, obj(json));
    }

    void payslipsRead()
    {
        const Payslip whole = Payslip::fromJson(obj(QStringLiteral(
            R"({"id":12,"status":"PAID","employee":{"name":"Ama","jobTitle":"Cashier","ssnitNumber":"",
            "bankName":"GCB","bankAccount":"1021"},"basic":"1250.50","allowanceLines":[{"name":"Fuel","amount":"300"}],
            "gross":1550.5,"ssnitEmployee":68.78,"paye":"x","deductionLines":[{"name":"Loan","amount":50}],
            "otherDeductions":50,"netPay":1300,"ssnitEmployer":162.57})")));
        QCOMPARE(whole.id, u"12"_qs);
        QVERIFY(whole.paid);
        QCOMPARE(whole.name, u"Ama"_qs);
        // An empty number is held as a set but empty text, which differs from the missing one
        // checked below; the printed payslip tells the two apart.
        QCOMPARE(whole.ssnitNumber, std::optional<QString>(QString()));
        QCOMPARE(whole.basic, 1250.5);
        QCOMPARE(whole.allowanceLines, (QList<PayLine>{{u"Fuel"_qs, 300}}));
        // The "x" sent for the tax reads as 0, which is the middle term of the total below.
        QCOMPARE(whole.paye, 0.0);
        // Social security, tax and otherDeductions give 118.78. The Loan line, also 50, is not
        // added on top.
        QCOMPARE(whole.deductionsTotal(), 68.78 + 0 + 50);

        // No employee, lines that are no list, any status but "PAID" a draft.
        const Payslip bare = Payslip::fromJson(
            obj(QStringLiteral(R"({"status":"paid","employee":"Ama","allowanceLines":3})")));
        QVERIFY(!bare.paid);
        QVERIFY(bare.name.isEmpty());
        QVERIFY(!bare.ssnitNumber);
        QVERIFY(bare.allowanceLines.isEmpty());
        QCOMPARE(bare.gross + bare.netPay + bare.ssnitEmployer, 0.0);
    }

    // The fourteen keys in order, texts as given, an employment type the form
    // does not offer sent as it came, lines as they go.
    void employeeBodyInKeyOrder()
    {
        EmployeeDraft d;
        d.name = u"Ama Owusu"_qs;
        d.employmentType = u"Seasonal"_qs;
        d.basicSalary = 2000.5;
        // Rent at 0 has to stay in the list: a line without an amount is still sent.
        d.allowances = {{u"Fuel"_qs, 300}, {u"Rent"_qs, 0}};
        d.active = false;
        // Comparing the whole text checks the key order too. Fields not set above go out as empty
        // texts, an empty list or null, and whole amounts keep a decimal, as in 300.0.
        QCOMPARE(
            written(employeeBody(d)),
            u"{\"name\":\"Ama Owusu\",\"jobTitle\":\"\",\"department\":\"\",\"employmentType\":\"Seasonal\","
            "\"phone\":\"\",\"email\":\"\",\"bankName\":\"\",\"bankAccount\":\"\",\"ssnitNumber\":\"\","
            "\"hireDate\":null,\"basicSalary\":2000.5,\"allowances\":[{\"name\":\"Fuel\",\"amount\":300.0},"
            "{\"name\":\"Rent\",\"amount\":0.0}],\"deductions\":[],\"active\":false}"_qs);
    }

    // A hire date goes back as it is held: picked as local midnight without a
    // zone, read with a zone in UTC with "Z", read without one as local time,
    // unreadable as it came (never null), missing as null.
    void hireDates_data()
    {
        QTest::addColumn<QString>("record"); // the record's "hireDate" as JSON; empty: missing
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("missing") << QString() << QDate() << "null" << QDate();
        // A null in the record and a missing key are different inputs, but both go back as null
        // and show no day.
        QTest::newRow("null") << "null" << QDate() << "null" << QDate();
        QTest::newRow("picked") << QString() << QDate(2024, 3, 15) << "\"2024-03-15T00:00:00.000\""
                                << QDate(2024, 3, 15);
        // The picked date replaces the received one entirely, its "Z" included.
        QTest::newRow("picked over a read one") << "\"2020-01-01T00:00:00Z\"" << QDate(2024, 3, 31)
                                                << "\"2024-03-31T00:00:00.000\"" << QDate(2024, 3, 31);
        // Milliseconds are added on the way back and the "Z" is kept; the day shown is the UTC
        // day, not the local one.
        QTest::newRow("with Z") << "\"2024-03-15T00:00:00Z\"" << QDate() << "\"2024-03-15T00:00:00.000Z\""
                                << QDate(2024, 3, 15);
        // 01:30 at two hours ahead of UTC is 23:30 UTC on the day before, so the day shown is the
        // 14th.
        QTest::newRow("with an offset") << "\"2024-03-15T01:30:00+02:00\"" << QDate()
                                        << "\"2024-03-14T23:30:00.000Z\"" << QDate(2024, 3, 14);
        // Nothing is converted here: adding a "Z" or shifting to UTC could move the date to
        // another day.
        QTest::newRow("without a zone")
            << "\"2024-07-01T00:00:00\"" << QDate() << "\"2024-07-01T00:00:00.000\"" << QDate(2024, 7, 1);
        QTest::newRow("a bare day") << "\"2024-07-01\"" << QDate() << "\"2024-07-01T00:00:00.000\""
                                    << QDate(2024, 7, 1);
        // The text has no day to show but must survive a save, so that editing another field does
        // not wipe it.
        QTest::newRow("not a date") << "\"since spring\"" << QDate() << "\"since spring\"" << QDate();
        QTest::newRow("not text") << "true" << QDate() << "true" << QDate();
    }
    void hireDates()
    {
        QFETCH(QString, record);
        QFETCH(QDate, picked);
        QFETCH(QString, sent);
        QFETCH(QDate, shown);
        // An empty column means that the key is missing, passed on as a null pointer. The text
        // "null" is parsed instead and arrives as a pointer to a JSON null.
        const bj::value received = record.isEmpty() ? bj::value() : json::parse(record);
        HireDate held = HireDate::fromRecord(record.isEmpty() ? nullptr : &received);
        if (picked.isValid())
            held = HireDate::picked(picked);
        QCOMPARE(written(held.toJson()), sent);
        // No day becomes an invalid QDate, so the table can express it in a plain date column.
        QCOMPARE(held.day().value_or(QDate()), shown);
    }

    // The wall clock goes out marked UTC on the register's day, and a service
    // text is read in UTC: a saved time reads back the same in any zone.
    void attendanceTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QTime>>("read");
        QTest::newRow("the Part's case") << "2024-05-06T08:00:00.000Z" << std::optional(QTime(8, 0));
        // 08:00 at two hours ahead of UTC is 06:00 UTC; the offset is applied, not cut off.
        QTest::newRow("an offset") << "2024-05-06T08:00:00.000+02:00" << std::optional(QTime(6, 0));
        QTest::newRow("across midnight by the offset")
            << "2024-05-06T01:15:00-03:00" << std::optional(QTime(4, 15));
        QTest::newRow("midnight") << "2024-05-06T00:00:00.000Z" << std::optional(QTime(0, 0));
        // The seconds are cut and not rounded: 17:59:59 stays 17:59 and does not become 18:00.
        QTest::newRow("seconds dropped") << "2024-05-06T17:59:59Z" << std::optional(QTime(17, 59));
        QTest::newRow("not a time") << "8 o'clock" << std::optional<QTime>();
        QTest::newRow("empty") << "" << std::optional<QTime>();
    }
    void attendanceTimes()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QTime>, read);
        QCOMPARE(readAttendanceTime(text), read);
        // Writes the time just read onto a date and reads it again. A shift by the local zone in
        // only one of the two directions would show up here.
        if (read && text.endsWith(QLatin1Char('Z')))
            QCOMPARE(readAttendanceTime(attendanceTimeText(QDate(2024, 5, 6), *read)), read);
    }

    void timesWritten()
    {
        QCOMPARE(attendanceTimeText(QDate(2024, 5, 6), QTime(8, 0)), u"2024-05-06T08:00:00.000Z"_qs);
        // In much of Europe the clocks skip from 02:00 to 03:00 on this date, so 02:30 does not
        // exist as local time there. It has to come out unmoved, with only its 45 seconds dropped.
        QCOMPARE(attendanceTimeText(QDate(2024, 3, 31), QTime(2, 30, 45)), u"2024-03-31T02:30:00.000Z"_qs);
        // Summer time ends on this date in much of Europe. Converting midnight to UTC from a zone
        // ahead of it would land on the 26th.
        QCOMPARE(attendanceTimeText(QDate(2024, 10, 27), QTime(0, 0)), u"2024-10-27T00:00:00.000Z"_qs);
    }

    void hours_data()
    {
        QTest::addColumn<QTime>("in");
        QTest::addColumn<QTime>("out");
        QTest::addColumn<QString>("shown");
        // Eight hours and twenty minutes are 8.33 hours, shown with one decimal.
        QTest::newRow("8:00 to 16:20") << QTime(8, 0) << QTime(16, 20) << "8.3 h";
        QTest::newRow("9:00 to 17:00") << QTime(9, 0) << QTime(17, 0) << "8.0 h";
        // 0.25 lies exactly halfway and must round up; formatting it directly with one decimal can
        // give 0.2.
        QTest::newRow("a quarter hour") << QTime(12, 0) << QTime(12, 15) << "0.3 h";
        // Equal times mean no work at all, not a shift of 24 hours.
        QTest::newRow("the same minute") << QTime(9, 0) << QTime(9, 0) << "0.0 h";
        // A clock-out earlier than the clock-in belongs to the next day: 6 - 22 is -16, and a day
        // more makes 8.
        QTest::newRow("night shift 22:00 to 06:00") << QTime(22, 0) << QTime(6, 0) << "8.0 h";
        QTest::newRow("to midnight") << QTime(18, 0) << QTime(0, 0) << "6.0 h";
        // 23 hours and 59 minutes are 23.98 hours, which rounds to 24.0.
        QTest::newRow("a minute short of a day") << QTime(0, 1) << QTime(0, 0) << "24.0 h";
    }
    void hours()
    {
        QFETCH(QTime, in);
        QFETCH(QTime, out);
        QFETCH(QString, shown);
        QCOMPARE(hoursText(*hoursWorked(in, out)), shown);
        // With either time missing there are no hours at all, which is not the same as 0 hours.
        QVERIFY(!hoursWorked(in, std::nullopt));
        QVERIFY(!hoursWorked(std::nullopt, out));
    }

    // The day's records in order; times only when set, kept on an absent
    // entry; a night shift's clock-out on the next date, the next month's
    // first when the shift starts on the last day.
    void attendanceBodyInOrder()
    {
        // The ids are out of order on purpose of the check: e2, e1, e3 must not be sorted. The
        // untouched entry of e3 goes out as present and without times.
        const AttendanceDay day{QDate(2024, 1, 31),
                                {{u"e2"_qs, {status::present, QTime(22, 0), QTime(6, 0)}},
                                 {u"e1"_qs, {status::absent, QTime(8, 0), std::nullopt}},
                                 {u"e3"_qs, {}}}};
        QCOMPARE(written(attendanceBody(day)),
                 u"{\"date\":\"2024-01-31\",\"records\":["
                 "{\"employeeId\":\"e2\",\"status\":\"PRESENT\",\"clockIn\":\"2024-01-31T22:00:00.000Z\","
                 "\"clockOut\":\"2024-02-01T06:00:00.000Z\"},"
                 "{\"employeeId\":\"e1\",\"status\":\"ABSENT\",\"clockIn\":\"2024-01-31T08:00:00.000Z\"},"
                 "{\"employeeId\":\"e3\",\"status\":\"PRESENT\"}]}"_qs);
    }

    void attendanceRecordsRead()
    {
        const AttendanceRecord r = AttendanceRecord::fromJson(obj(QStringLiteral(
            R"({"employeeId":5,"status":"LEAVE","clockIn":"2024-05-06T08:00:00Z","clockOut":7})")));
        QCOMPARE(r.employeeId, u"5"_qs);
        // The number 7 is no time, so the clock-out is left empty while the rest of the record is
        // still read.
        QCOMPARE(entryOf(r), (AttendanceEntry{status::leave, QTime(8, 0), std::nullopt}));
        // An employee without a record gets the same entry as an untouched one, whose status is
        // present.
        QCOMPARE(entryOf(std::nullopt), AttendanceEntry{});
        QCOMPARE(
            entryOf(AttendanceRecord::fromJson(obj(QStringLiteral(R"({"employeeId":"e","status":null})"))))
                .status,
            status::present);

        const AttendanceSummaryRow row = AttendanceSummaryRow::fromJson(
            obj(QStringLiteral(R"({"name":"Ama","present":20,"absent":"1","halfDay":0.5,"hours":"37.5"})")));
        // The day counts are kept as text, whether they came as number or text, and a missing one
        // stays unset instead of turning into 0. Hours are a number, and 0 when missing.
        QCOMPARE(row.present, std::optional<QString>(u"20"_qs));
        QCOMPARE(row.absent, std::optional<QString>(u"1"_qs));
        QVERIFY(!row.leave);
        QCOMPARE(row.halfDay, std::optional<QString>(u"0.5"_qs));
        QCOMPARE(row.hours, 37.5);
        QCOMPARE(AttendanceSummaryRow::fromJson(obj(u"{}"_qs)).hours, 0.0);
    }

    void payMonths_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("leap February") << "2024-02" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("February") << "2023-02" << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        // 2100 is divisible by 100 but not by 400, so February has 28 days; a plain divide-by-four
        // rule would give 29.
        QTest::newRow("century, no leap") << "2100-02" << QDate(2100, 2, 1) << QDate(2100, 2, 28);
        QTest::newRow("year end") << "2024-12" << QDate(2024, 12, 1) << QDate(2024, 12, 31);
        QTest::newRow("thirty days") << "2025-04" << QDate(2025, 4, 1) << QDate(2025, 4, 30);
        QTest::newRow("month 13") << "2024-13" << QDate() << QDate();
        QTest::newRow("no month") << "2024" << QDate() << QDate();
        // A month needs two digits. Year-first texts of equal length also sort by date, which
        // "2024-3" would upset.
        QTest::newRow("one digit") << "2024-3" << QDate() << QDate();
    }
    void payMonths()
    {
        QFETCH(QString, period);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        // A refused period is turned into two invalid dates, matching the empty dates in the
        // table.
        const auto days = periodDays(period);
        QCOMPARE(days ? days->first : QDate(), first);
        QCOMPARE(days ? days->second : QDate(), last);
        // The last day must lead back to its own month, which fails if the end runs over into the
        // next one.
        if (first.isValid())
            QCOMPARE(periodOf(last), period);
    }

    // Known months and the current one, each once, newest first.
    void periodChoicesSorted()
    {
        QCOMPARE(periodChoices({u"2024-12"_qs, u"2025-01"_qs, u"2024-11"_qs}, u"2025-03"_qs),
                 QStringList({"2025-03", "2025-01", "2024-12", "2024-11"}));
        // The current month is already among the known ones here and must not appear twice.
        QCOMPARE(periodChoices({u"2024-12"_qs, u"2025-01"_qs}, u"2024-12"_qs),
                 QStringList({"2025-01", "2024-12"}));
        QCOMPARE(periodChoices({}, u"2025-03"_qs), QStringList({"2025-03"}));
    }

private:
    QString m_zone;
};

// The QTEST macros construct the test class without arguments, but this one needs a zone, so main
// hands it to the runner instead.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return test::runInEachZone<TestPayrollRecords>(argc, argv);
}

#include "tst_payroll_records.moc"

// What the employee list and the employee form work out, without widgets:
// a list row (badge, name, inactive mark, subtitle, estimated net) from a
// table of record shapes; the line rules of a save; the estimate card's
// rows for a few inputs.
#include "features/payroll/employees/employee_rows.h"
#include "features/payroll/employees/estimate_card.h"
#include "features/payroll/employees/pay_line_rules.h"

#include "core/json.h"

#include <QApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::payroll;

// Lets a list of lines be a test data column, for addColumn and QFETCH. It has to stand outside
// any namespace and before its first use.
Q_DECLARE_METATYPE(QList<LineInput>)

class TestEmployeeRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listRows_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("row"); // badge|title|tag|subtitle|figure
        // The badge is the first letter in capitals while the title keeps "ama" as written. The
        // figure is 2500 - 110 - 309 - 100 = 1981.
        QTest::newRow("whole") << R"({"name":"ama Owusu","jobTitle":"Cashier","department":"Sales",
            "basicSalary":2000,"allowances":[{"name":"Fuel","amount":500}],"deductions":[{"name":"Loan","amount":100}]})"
                               << "A|ama Owusu||Cashier \u2022 Sales|GHS 1,981.00";
        QTest::newRow("no amounts") << R"({"name":"Kofi"})"
                                    << "K|Kofi|||GHS 0.00";
        // A salary held as text counts like a number, while "plenty" in the next case counts as 0
        // and does not fail the row.
        QTest::newRow("numeric text") << R"({"name":"Yaw","basicSalary":"2500"})"
                                      << "Y|Yaw|||GHS 2,058.31";
        QTest::newRow("text that is no number") << R"({"name":"Efua","basicSalary":"plenty"})"
                                                << "E|Efua|||GHS 0.00";
        // Allowances given as text and deductions given as an object are both ignored: 500 less
        // 5.5% (27.50) is 472.50, with neither the 300 nor the 50 in it.
        QTest::newRow("lines that are no list") << R"({"name":"Esi","basicSalary":500,"allowances":"300",
            "deductions":{"amount":50}})"
                                                << "E|Esi|||GHS 472.50";
        QTest::newRow("inactive") << R"({"name":"Kojo","active":false,"department":"Stores"})"
                                  << "K|Kojo|(inactive)|Stores|GHS 0.00";
        // Only an explicit false marks an employee inactive. An empty job title counts as none, so
        // no bullet is left over in the subtitle.
        QTest::newRow("active missing") << R"({"name":"Adwoa","jobTitle":""})"
                                        << "A|Adwoa|||GHS 0.00";
        QTest::newRow("no name") << R"({"jobTitle":"Driver"})"
                                 << "?|||Driver|GHS 0.00";
        // The net is not held at 0. The deduction counts although it has no name and its amount is
        // text.
        QTest::newRow("deductions above the pay") << R"({"name":"Abena","deductions":[{"amount":"75.5"}]})"
                                                  << "A|Abena|||GHS -75.50";
    }
    void listRows()
    {
        QFETCH(QString, json);
        QFETCH(QString, row);
        const ui::RowTexts t = employeeRowTexts(Employee::fromJson(json::parse(json).as_object()), u"GHS"_qs);
        QCOMPARE(QStringList({t.badge, t.title, t.tag, t.subtitle, t.figure}).join(u'|'), row);
        QCOMPARE(t.caption, u"net / month"_qs);
    }

    // Amounts that do not read or are below 0 block on their cell; an amount
    // needs a name; a name without an amount is sent with 0; a line with
    // neither goes; names are trimmed.
    void lineRules_data()
    {
        QTest::addColumn<QList<LineInput>>("lines");
        QTest::addColumn<QString>("sent");     // name=amount, ...
        // Row and column count from 0, with column 0 the name and 1 the amount, so "1:0:" points
        // at the name of the second line.
        QTest::addColumn<QString>("problem");  // row:column:message, empty: none
        QTest::addColumn<QString>("estimate"); // total, or "none"
        QTest::newRow("named lines") << QList<LineInput>{{u" Fuel "_qs, u"300"_qs},
                                                         {u"Rent"_qs, u"1,200.50"_qs}}
                                     << "Fuel=300, Rent=1200.5"
                                     << ""
                                     << "1500.5";
        QTest::newRow("a name without an amount") << QList<LineInput>{{u"Bonus"_qs, u" "_qs}} << "Bonus=0"
                                                  << ""
                                                  << "0";
        QTest::newRow("an empty line goes")
            << QList<LineInput>{{u" "_qs, QString()}, {u"A"_qs, u"1"_qs}} << "A=1"
            << ""
            << "1";
        // The save is blocked but the estimate still adds both lines, 1 + 250 = 251. The two
        // readings differ here: a missing name matters only to the save.
        QTest::newRow("an amount without a name")
            << QList<LineInput>{{u"A"_qs, u"1"_qs}, {u"  "_qs, u"250"_qs}} << ""
            << "1:0:Name each allowance or deduction, or clear its amount"
            << "251";
        // The amount is a 3 followed by two capital letters O. It gives no total at all instead of
        // counting as 0.
        QTest::newRow("an amount that does not read") << QList<LineInput>{{u"Fuel"_qs, u"3OO"_qs}} << ""
                                                      << "0:1:Enter an amount such as 1,234.50"
                                                      << "none";
        QTest::newRow("a negative amount") << QList<LineInput>{{u"Fuel"_qs, u"-5"_qs}} << ""
                                           << "0:1:Enter an amount of 0 or more"
                                           << "none";
        // This line breaks both rules, and only the amount's problem is reported.
        QTest::newRow("the amount's problem first") << QList<LineInput>{{QString(), u"abc"_qs}} << ""
                                                    << "0:1:Enter an amount such as 1,234.50"
                                                    << "none";
        // No lines total 0, which differs from "none", the result when an amount cannot be taken.
        QTest::newRow("none") << QList<LineInput>{} << ""
                              << ""
                              << "0";
    }
    void lineRules()
    {
        QFETCH(QList<LineInput>, lines);
        QFETCH(QString, sent);
        QFETCH(QString, problem);
        QFETCH(QString, estimate);
        const PayLinesRead read = readPayLines(lines);
        QStringList got;
        for (const PayLine &l : read.lines)
            got << l.name + u'=' + QString::number(l.amount);
        // With a problem the lines read so far are not compared, which is why the blocked cases
        // above have an empty "sent".
        QCOMPARE(read.problem ? QString() : got.join(u", "_qs), sent);
        QCOMPARE(read.problem ? QStringLiteral("%1:%2:%3")
                                    .arg(read.problem->row)
                                    .arg(read.problem->column)
                                    .arg(read.problem->message)
                              : QString(),
                 problem);
        // Worked out from the same typed lines but apart from readPayLines, so both must agree on
        // which amounts can be taken.
        const std::optional<double> total = estimateTotal(lines);
        QCOMPARE(total ? QString::number(*total) : u"none"_qs, estimate);
    }

    void linesFromARecord()
    {
        // Four entries give four lines, none dropped: a number becomes its text, the unreadable
        // "x" is kept for the user to correct, and both the bare 3 and the null name turn into
        // blank lines.
        const boost::json::value v = json::parse(
            std::string_view(R"([{"name":"Fuel","amount":2500.5},{"amount":"x"},3,{"name":null}])"));
        QCOMPARE(lineInputsOf(&v),
                 (QList<LineInput>{{u"Fuel"_qs, u"2500.5"_qs}, {QString(), u"x"_qs}, {}, {}}));
        const boost::json::value notAList = json::parse(std::string_view(R"({"name":"Fuel"})"));
        // An object where a list belongs, like a missing field (the null pointer below), gives no
        // lines.
        QVERIFY(lineInputsOf(&notAList).isEmpty());
        QVERIFY(lineInputsOf(nullptr).isEmpty());
    }

    void estimate_data()
    {
        QTest::addColumn<double>("basic");
        QTest::addColumn<double>("allowances");
        QTest::addColumn<double>("deductions");
        QTest::addColumn<QStringList>("amounts");
        // Amounts stand in the order the card shows them, so the last is the first less the three
        // between: 2500 - 110 - 309 - 100 = 1981.
        QTest::newRow("the Part's case")
            << 2000.0 << 500.0 << 100.0
            << QStringList{"GHS 2,500.00", "- GHS 110.00", "- GHS 309.00", "- GHS 100.00", "GHS 1,981.00"};
        // The basic salary typed as letters counts 0: tax on the allowances alone.
        QTest::newRow("allowances alone")
            << 0.0 << 1000.0 << 0.0
            << QStringList{"GHS 1,000.00", "- GHS 0.00", "- GHS 65.75", "- GHS 0.00", "GHS 934.25"};
        QTest::newRow("nothing") << 0.0 << 0.0 << 0.0
                                 << QStringList{"GHS 0.00", "- GHS 0.00", "- GHS 0.00", "- GHS 0.00",
                                                "GHS 0.00"};
        // SSNIT is still the full 5.5% at this size, 5,500, and the net is 100,000 - 5,500 -
        // 29,157.83 - 250 = 65,092.17.
        QTest::newRow("large") << 100000.0 << 0.0 << 250.0
                               << QStringList{"GHS 100,000.00", "- GHS 5,500.00", "- GHS 29,157.83",
                                              "- GHS 250.00", "GHS 65,092.17"};
    }
    void estimate()
    {
        QFETCH(double, basic);
        QFETCH(double, allowances);
        QFETCH(double, deductions);
        QFETCH(QStringList, amounts);
        QStringList got;
        QStringList labels;
        for (const EstimateRow &r : estimateRows(EstimateInput{basic, allowances, deductions}, u"GHS"_qs)) {
            got << r.amount;
            labels << r.label + (r.bold ? u" (bold)"_qs : QString());
        }
        // What is taken off carries its minus sign even at zero, as in "- GHS 0.00".
        QCOMPARE(got, amounts);
        QCOMPARE(labels, QStringList({"Gross", "SSNIT (5.5%)", "PAYE (tax)", "Other deductions",
                                      "Estimated net pay (bold)"}));
        // No input stands for an amount that could not be read. The dash must then fill each row,
        // since one figure left standing would look like a valid estimate.
        for (const EstimateRow &r : estimateRows(std::nullopt, u"GHS"_qs))
            QCOMPARE(r.amount, QStringLiteral("\u2014"));
    }
};

QTEST_MAIN(TestEmployeeRows)

#include "tst_employee_rows.moc"

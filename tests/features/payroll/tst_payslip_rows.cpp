// What the pay runs and the summary work out of payslips, without widgets:
// a list row and the dialog's rows from a table of payslips (text amounts,
// missing keys, lines that are no list, any status but "PAID" a draft), and
// the summary's totals.
#include "features/payroll/payruns/payslip_dialog.h"
#include "features/payroll/payruns/payslip_rows.h"
#include "features/payroll/summary/payslip_totals.h"

#include "core/json.h"

#include <QApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::payroll;

namespace {

// The text must hold a JSON object at its top level, because the parsed value is taken as one
// before fromJson sees it. "{}" is the smallest input and gives a payslip with every key missing.
Payslip payslip(const QString &text)
{
    return Payslip::fromJson(json::parse(text).as_object());
}

} // namespace

// Qt Test calls a slot once per row added by the slot of the same name ending in _data, so
// listRows and dialogRows fetch their input and expected text by column name. totals has no such
// partner and runs once.
class TestPayslipRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listRows_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("row"); // title|subtitle|figure|caption|glyph tone
        // Deductions are 110 + 309 + 100 = 519.00, the three amounts on the payslip itself. The
        // 999 in deductionLines must not enter the sum: those entries only get rows in the dialog.
        QTest::newRow("draft") << R"({"status":"DRAFT","employee":{"name":"Ama"},"gross":2500,"ssnitEmployee":110,
            "paye":309,"otherDeductions":100,"deductionLines":[{"name":"Ignored","amount":999}],"netPay":1981})"
                               << "Ama|Gross GHS 2,500.00 \u00b7 Deductions GHS 519.00|GHS 1,981.00|draft|warning";
        // Text amounts count as numbers, "1250.50" as 1,250.50. The unreadable "x" adds 0, as does
        // the missing otherDeductions, which leaves the 10.00 of SSNIT as the whole deduction.
        QTest::newRow("paid, amounts as text") << R"({"status":"PAID","employee":{"name":"Yaw"},"gross":"1250.50",
            "ssnitEmployee":"10","paye":"x","netPay":"1240.5"})"
                                               << "Yaw|Gross GHS 1,250.50 \u00b7 Deductions GHS 10.00|GHS 1,240.50|paid|"
                                                  "success";
        // With every key missing the row still has all its parts: an empty title, zero amounts and
        // the draft caption.
        QTest::newRow("no status, no employee") << "{}" << "|Gross GHS 0.00 \u00b7 Deductions GHS 0.00|GHS 0.00|draft|warning";
        // The status is matched with its case, so "paid" does not count as "PAID" and the row
        // stays a draft.
        QTest::newRow("paid in small letters") << R"({"status":"paid"})"
                                               << "|Gross GHS 0.00 \u00b7 Deductions GHS 0.00|GHS 0.00|draft|warning";
    }
    void listRows()
    {
        QFETCH(QString, json);
        QFETCH(QString, row);
        const ui::RowTexts t = payslipRowTexts(payslip(json), u"GHS"_qs);
        // A caption tone that is unset equals neither role and turns into "?", which no row
        // expects. The comparison of the texts then fails and returns before the tone is
        // dereferenced.
        const QString tone = t.captionTone == ui::ColorRole::success   ? u"success"_qs
                             : t.captionTone == ui::ColorRole::warning ? u"warning"_qs
                                                                       : u"?"_qs;
        QCOMPARE(QStringList({t.title, t.subtitle, t.figure, t.caption, tone}).join(u'|'), row);
        // The glyph must carry the same tone as the caption, which is why the data names a single
        // tone for both.
        QCOMPARE(t.tone, *t.captionTone);
    }

    void dialogRows_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("rows"); // label=value, "*" for bold, "/" before a divider
        // Allowances stand between basic and gross, single deductions between tax and net pay, and
        // a divider opens the deductions and the net pay. The figures agree: 2000 + 300 + 200 =
        // 2500, less 110, 309 and 100 is 1981. One allowance is given as text to show that amounts
        // inside the lines are read like the others.
        QTest::newRow("with lines")
            << R"({"basic":2000,"allowanceLines":[{"name":"Fuel","amount":300},{"name":"Rent","amount":"200"}],
                "gross":2500,"ssnitEmployee":110,"paye":309,"deductionLines":[{"name":"Loan","amount":100}],
                "netPay":1981})"
            << QStringList{"Basic=GHS 2,000.00", "  + Fuel=GHS 300.00", "  + Rent=GHS 200.00", "*Gross=GHS 2,500.00",
                           "/SSNIT (5.5%)=- GHS 110.00", "PAYE (tax)=- GHS 309.00", "  - Loan=- GHS 100.00",
                           "/*NET PAY=GHS 1,981.00"};
        // An object or a string where a list belongs yields no line rows at all. The fixed rows
        // remain, with the missing tax shown as 0.00 and not left out.
        QTest::newRow("no lines, lines that are no list")
            << R"({"basic":"500","allowanceLines":{"name":"Fuel"},"deductionLines":"none","gross":"500",
                "ssnitEmployee":27.5,"netPay":472.5})"
            << QStringList{"Basic=GHS 500.00", "*Gross=GHS 500.00", "/SSNIT (5.5%)=- GHS 27.50",
                           "PAYE (tax)=- GHS 0.00", "/*NET PAY=GHS 472.50"};
        // Once the value is a list, each entry gets a row, even the bare number 7, which is no
        // object. Name and amount then fall back to empty and 0.00.
        QTest::newRow("a line without name or amount")
            << R"({"allowanceLines":[{"amount":"x"},7]})"
            << QStringList{"Basic=GHS 0.00", "  + =GHS 0.00", "  + =GHS 0.00", "*Gross=GHS 0.00",
                           "/SSNIT (5.5%)=- GHS 0.00", "PAYE (tax)=- GHS 0.00", "/*NET PAY=GHS 0.00"};
    }
    void dialogRows()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, rows);
        QStringList got;
        for (const PayslipDialogRow &r : payslipDialogRows(payslip(json), u"GHS"_qs))
            got << QString(r.dividerBefore ? u"/"_qs : QString()) + (r.bold ? u"*"_qs : QString()) + r.label + u'=' +
                       r.value;
        QCOMPARE(got, rows);
    }

    // Each figure summed over the payslips; a missing or unreadable one adds 0;
    // the cost of employment is gross pay and the employer's share.
    void totals()
    {
        // Net pay is added up as stored, not worked out: 1300 + 934.50 = 2,234.50, while gross
        // less the listed deductions would give 2,342.00. The cost of employment is 2,500.25 +
        // 195.00 = 2,695.25, and the empty third payslip changes nothing.
        const QList<Payslip> month{
            payslip(QStringLiteral(R"({"gross":"1500","ssnitEmployee":82.5,"paye":"x","otherDeductions":10,
                "netPay":1300,"ssnitEmployer":195})")),
            payslip(QStringLiteral(R"({"gross":1000.25,"paye":65.75,"netPay":"934.5"})")),
            payslip(QStringLiteral("{}"))};
        QStringList got;
        for (const SummaryFigure &f : summaryFigures(totalsOf(month), u"GHS"_qs))
            got << f.label + u'=' + f.amount + (f.bold ? u" (bold)"_qs : QString());
        QCOMPARE(got, QStringList({"Gross pay=GHS 2,500.25", "SSNIT \u2014 employee (5.5%)=GHS 82.50",
                                   "PAYE (income tax)=GHS 65.75", "Other deductions=GHS 10.00",
                                   "Net pay (to staff)=GHS 2,234.50 (bold)", "SSNIT \u2014 employer (13%)=GHS 195.00",
                                   "Total employment cost=GHS 2,695.25 (bold)"}));
        // A month without payslips must still show formatted zeros.
        for (const SummaryFigure &f : summaryFigures(totalsOf({}), u"GHS"_qs))
            QCOMPARE(f.amount, u"GHS 0.00"_qs);
    }
};

QTEST_MAIN(TestPayslipRows)

#include "tst_payslip_rows.moc"

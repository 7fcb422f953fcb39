/*
 * Holds the rules for typed allowance and deduction lines, apart from any widget. lineInputsOf()
 * turns stored lines into editable text, readPayLines() turns text into lines to save, and
 * estimateTotal() sums the amounts. The last two share amountProblem(), so they refuse the same
 * amounts.
 */
#include "features/payroll/employees/pay_line_rules.h"

#include "shared/ui/number_text.h"

#include "core/json_convert.h"

#include <QCoreApplication>

namespace tandivo::payroll {

namespace {

QString trRule(const char *text)
{
    return QCoreApplication::translate("tandivo::payroll", text);
}

// The amount's problem; none when it reads (blank reads as no amount).
std::optional<QString> amountProblem(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> x = ui::readNumber(typed);
    if (!x)
        return trRule("Enter an amount such as 1,234.50");
    if (*x < 0)
        return trRule("Enter an amount of 0 or more");
    return std::nullopt;
}

} // namespace

// Stops at the first problem, so a caller must look at it before using the lines. With ("Rent",
// "100"), ("", "") and ("", "50"), row 0 is read, row 1 skipped and row 2 reported for its name.
PayLinesRead readPayLines(const QList<LineInput> &inputs)
{
    PayLinesRead out;
    for (int row = 0; row < inputs.size(); ++row) {
        const LineInput &in = inputs.at(row);
        const QString name = in.name.trimmed();
        const bool hasAmount = !in.amount.trimmed().isEmpty();
        if (const std::optional<QString> problem = amountProblem(in.amount)) {
            out.problem = LineProblem{row, lineAmountColumn, *problem};
            return out;
        }
        if (name.isEmpty()) {
            if (hasAmount) {
                out.problem = LineProblem{row, lineNameColumn,
                                          trRule("Name each allowance or deduction, or clear its amount")};
                return out;
            }
            continue;
        }
        // The amount is known to read here, so the dereference holds; a name alone gives 0.
        out.lines.append(PayLine{name, hasAmount ? *ui::readNumber(in.amount) : 0.0});
    }
    return out;
}

// Names are not looked at: an unnamed 50 counts here though it blocks a save.
std::optional<double> estimateTotal(const QList<LineInput> &inputs)
{
    double sum = 0;
    for (const LineInput &in : inputs) {
        if (amountProblem(in.amount))
            return std::nullopt;
        sum += ui::readNumber(in.amount).value_or(0);
    }
    return sum;
}

QList<LineInput> lineInputsOf(const boost::json::value *lines)
{
    QList<LineInput> out;
    if (!lines || !lines->is_array())
        return out;
    for (const boost::json::value &e : lines->get_array()) {
        // An element that is no object still takes a blank row.
        if (!e.is_object()) {
            out.append(LineInput{});
            continue;
        }
        out.append(LineInput{shownText(e.get_object(), "name"), shownText(e.get_object(), "amount")});
    }
    return out;
}

} // namespace tandivo::payroll

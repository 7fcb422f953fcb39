#pragma once

// The allowance and deduction lines as the employee form holds them (the
// texts as typed) and the rules of a save: an amount that does not read or
// is below 0 is refused on its cell; a line with an amount needs a name, so
// that the estimate never counts a line the saved employee does not get; a
// named line with a blank amount is sent with 0; a line with neither is
// left out.
//
//     const PayLinesRead read = readPayLines(editor->lines());
//     if (read.problem) { editor->focusCell(read.problem->row, read.problem->column); refuse(); }
//     draft.allowances = read.lines;

#include "services/payroll/pay_amounts.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::payroll {

struct LineInput
{
    QString name;
    QString amount; // as typed

    friend bool operator==(const LineInput &, const LineInput &) = default;
};

// The columns of a line's editor.
enum LineColumn { lineNameColumn = 0, lineAmountColumn = 1 };

struct LineProblem
{
    int row;
    int column;
    QString message;
};

struct PayLinesRead
{
    QList<PayLine> lines;               // what the save sends
    std::optional<LineProblem> problem; // the first line that blocks the save
};

PayLinesRead readPayLines(const QList<LineInput> &inputs);

// The total the estimate counts: every amount, named or not; none when an
// amount cannot be taken (it does not read, or is below 0).
std::optional<double> estimateTotal(const QList<LineInput> &inputs);

// A record's lines as the form opens them: name and amount as text.
QList<LineInput> lineInputsOf(const boost::json::value *lines);

} // namespace tandivo::payroll

#pragma once

// The editor of one list of allowance or deduction lines on the employee
// form: its title with "Add", then one row of fields per line (a name, an
// amount in the business currency, a remove button). Every keystroke reaches
// the lines at once, so the estimate follows the typing.
//
//     m_allowances = new PayLinesEditor(QStringLiteral("allowances"), tr("Allowances"), currency, this);
//     m_allowances->setLines(lineInputsOf(json::member(record, "allowances")));
//     connect(m_allowances, &PayLinesEditor::linesChanged, this, &EmployeeFormScreen::updateEstimate);
//
// Object names: the editor `key`, its "<key>Add" button and "<key>Lines" table.

#include "features/payroll/employees/pay_line_rules.h"

#include <QWidget>

namespace tandivo::ui {
template <typename R> class LineModel;
class LineTable;
} // namespace tandivo::ui

namespace tandivo::payroll {

class PayLinesEditor : public QWidget
{
    Q_OBJECT
public:
    PayLinesEditor(const QString &key, const QString &title, const QString &currency,
                   QWidget *parent = nullptr);

    void setLines(QList<LineInput> lines);
    const QList<LineInput> &lines() const;
    ui::LineTable *table() const { return m_table; }

    // Puts the focus in a line's field (a line that blocks the save).
    void focusCell(int row, int column);
    // Every line's texts, for telling whether they changed.
    QString stateText() const;

Q_SIGNALS:
    void linesChanged();

private:
    ui::LineModel<LineInput> *m_model;
    ui::LineTable *m_table;
};

} // namespace tandivo::payroll

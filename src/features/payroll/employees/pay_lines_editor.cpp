/*
 * Shows a list of lines as a table of always-open fields and keeps the typed texts in one model,
 * which lines and stateText read. The cells write into that model through the column callbacks,
 * and its change signal is passed on as the editor's own. The constructor builds the model first,
 * since the table and the signal connection both need it.
 */
#include "features/payroll/employees/pay_lines_editor.h"

#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/line_model.h"
#include "shared/ui/line_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::payroll {

PayLinesEditor::PayLinesEditor(const QString &key, const QString &title, const QString &currency,
                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(key);
    // The order of the columns must match LineColumn: name at 0, amount at 1. focusCell takes
    // these numbers, so moving a column here would send the focus to another field. The remove
    // callback reads m_model when pressed, by which time it is assigned.
    m_model = new ui::LineModel<LineInput>(
        {{.title = tr("Name"),
          .kind = ui::CellKind::text,
          .name = key + QStringLiteral("Name"),
          .text = [](const LineInput &l) { return l.name; },
          .write = [](LineInput &l, const ui::CellInput &in) { l.name = in.text; },
          .stretch = 3},
         {.title = tr("Amount (%1)").arg(currency),
          .kind = ui::CellKind::money,
          .name = key + QStringLiteral("Amount"),
          .text = [](const LineInput &l) { return l.amount; },
          .write = [](LineInput &l, const ui::CellInput &in) { l.amount = in.text; },
          // Kept as typed: the save names what does not read, never takes it as 0.
          .takesUnreadable = true,
          .stretch = 2},
         {.title = QString(),
          .kind = ui::CellKind::button,
          .name = key + QStringLiteral("Remove"),
          .width = 44,
          .glyph = Glyph::close,
          .toolTip = tr("Remove line"),
          .press = [this](int row) { m_model->removeLine(row); }}},
        this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *head = new QHBoxLayout;
    QLabel *heading = ui::label(title, ui::TextRole::body, this, key + QStringLiteral("Title"));
    ui::setEmphasis(heading, true);
    head->addWidget(heading, 1);
    QPushButton *add =
        ui::button(ui::ButtonRole::text, key + QStringLiteral("Add"), tr("Add"), this, Glyph::add);
    // The new line is the last one, so with two lines already there the focus goes to row 2.
    connect(add, &QPushButton::clicked, this, [this] {
        m_model->appendLine();
        focusCell(m_model->lineCount() - 1, lineNameColumn);
    });
    head->addWidget(add);
    column->addLayout(head);
    m_table = new ui::LineTable(m_model, key + QStringLiteral("Lines"), this, ui::LineEditing::alwaysOpen);
    column->addWidget(m_table);
    connect(m_model, &ui::LineTableModel::linesChanged, this, &PayLinesEditor::linesChanged);
}

void PayLinesEditor::setLines(QList<LineInput> lines)
{
    m_model->setLines(std::move(lines));
}

// The reference is to the model's own list, so copy it before a call that changes the lines.
const QList<LineInput> &PayLinesEditor::lines() const
{
    return m_model->lines();
}

void PayLinesEditor::focusCell(int row, int column)
{
    // Without an editor at that cell the focus stays where it is.
    if (QWidget *editor = m_table->editorAt(row, column))
        editor->setFocus(Qt::OtherFocusReason);
}

QString PayLinesEditor::stateText() const
{
    return m_model->contentKey();
}

} // namespace tandivo::payroll

#pragma once

// An editable table of lines over a LineModel (line_model.h): number, money
// and quantity cells, product pickers and row buttons, by the columns' kinds.
//
// On demand (the default) the table paints its cells and opens one editor
// where the user edits: a click on the cell, typing on it, F2 or Enter; the
// arrows move between cells without editing. Enter in an editor takes it and
// moves down, Tab moves to the next cell; Enter or Space on a button cell
// presses it. No widget is made per row, so a sheet
// of 10,000 lines opens and scrolls at once. A short document can keep every
// editor open instead, so that each row reads as a row of fields; it is then
// as high as its rows, for the page around it to scroll.
//
//     m_table = new ui::LineTable(model, QStringLiteral("countSheet"), this);
//     layout->addWidget(m_table, 1);
//     ...
//     if (const std::optional<QString> problem = m_table->revealProblem()) {   // at Save
//         showErrorSnackBar(this, *problem);                                     // the cell has the focus
//         co_return;
//     }
//
//     m_lines = new ui::LineTable(model, QStringLiteral("lineTable"), this, ui::LineEditing::alwaysOpen);
//     QLineEdit *qty = qobject_cast<QLineEdit *>(m_lines->editorAt(0, qtyColumn));
//
// "Add a line" under a table is ui::addLineButton: the new line takes the focus.
//
//     layout->addWidget(ui::addLineButton(m_lines, QStringLiteral("addLine"), tr("Add a line"), card,
//                                         [this] { m_model->addLine(); }));

#include <QTableView>

#include <functional>
#include <optional>

class QPushButton;

namespace tandivo::ui {

class LineTableModel;

enum class LineEditing { onDemand, alwaysOpen };

class LineTable : public QTableView
{
    Q_OBJECT
public:
    LineTable(LineTableModel *model, const QString &objectName, QWidget *parent = nullptr,
              LineEditing editing = LineEditing::onDemand);

    LineTableModel *lineModel() const { return m_model; }
    LineEditing editing() const { return m_editing; }

    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }

    // The open editor of a cell (a field, a picker, a row's button); none when
    // the cell has none open.
    QWidget *editorAt(int row, int column) const;

    // The focus to the first cell of `row` that takes typing, its editor open:
    // where a new line starts. False when the line has no such cell.
    bool focusLine(int row);

    // Enter took the editor's text: on to the same cell of the next line, as in a sheet.
    // Called by its delegate.
    void editNextLine(const QModelIndex &from);

    // Shows the first cell whose text does not read, with the focus in its
    // editor; its problem ("Row 3, Price: Enter an amount such as 1,234.50"),
    // or none when every cell reads.
    std::optional<QString> revealProblem();

    // Every editor open: Tab (Backtab) from the field with the focus to the
    // next (previous) field in reading order, and past the last (first) one
    // on to the page's field after (before) the table. False when the focus
    // is in none of the table's fields. Called by its delegate.
    bool tabFrom(QWidget *focus, bool next);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void openEditors(int first, int last);
    void fitHeight();
    void spreadColumns();

    LineTableModel *m_model;
    LineEditing m_editing;
    int m_rowHeight = 42;
};

// A text button ("Add a line") that runs `add` and puts the focus in the
// first cell of the line it added.
QPushButton *addLineButton(LineTable *table, const QString &objectName, const QString &text, QWidget *parent,
                           std::function<void()> add);

} // namespace tandivo::ui

#pragma once

// The lines of an editable table (a document's lines, a count sheet, a
// bundle's components): a list of records of the caller's type, one row
// each, and columns defined once: kind, how the line gives its text or
// number, how an edit is written back, whether the cell can be edited, its
// check, alignment and width. A cell whose text does not read is kept as
// typed with its problem (shown in red, reported by firstProblem() so that a
// form blocks its save), and the line keeps its last value: never a silent 0.
//
//     auto *model = new ui::LineModel<CountLine>(
//         {{.title = tr("Product"), .text = [](const CountLine &l) { return l.name; }},
//          {.title = tr("Counted"), .kind = ui::CellKind::quantity, .name = QStringLiteral("counted"),
//           .number = [](const CountLine &l) { return l.counted; },
//           .write = [](CountLine &l, const ui::CellInput &in) { l.counted = in.value; }, .width = 120},
//          {.title = QString(), .kind = ui::CellKind::button, .width = 40, .glyph = Glyph::close,
//           .toolTip = tr("Remove line"), .press = [&](int row) { model->removeLine(row); }}},
//         this);
//     model->setLines(std::move(lines));
//     if (const auto problem = model->firstProblem()) { /* block the save */ }
//
// Made for long sheets (10,000 lines): cells are worked out only when shown,
// and a line table (line_table.h) opens an editor only where one is wanted.

#include "shared/icons.h"
#include "shared/ui/cell_kind.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>

#include <functional>
#include <optional>

namespace tandivo {
class SearchPickerField;
}

namespace tandivo::ui {

// What an edit hands to a column's write: the text as typed, the number it
// reads as (number kinds; none for empty text or one that does not read).
struct CellInput
{
    QString text;
    std::optional<double> value;
    bool readable = true;
};

template <typename R> struct LineColumn
{
    QString title;
    CellKind kind = CellKind::text;
    // The editor's object name.
    QString name;
    // The cell's text: as typed, or worked out.
    std::function<QString(const R &)> text;
    // Instead of text, for number kinds: the number, shown the house way (none: empty).
    std::function<std::optional<double>(const R &)> number;
    // Writes an edit into the line; none: the cell is read only.
    std::function<void(R &, const CellInput &)> write;
    // Whether the cell can be edited (a button pressed) on this line; always when unset.
    std::function<bool(const R &)> enabled;
    // A check of a typed text after the kind's own reading: the problem, or none.
    std::function<std::optional<QString>(const QString &)> check;
    bool allowNegative = false;
    // Hands a text that does not read to write as well (the line keeps what
    // was typed and reads it its own way); the cell still reports its problem.
    bool takesUnreadable = false;
    // None: left for text and products, right for numbers, centred for buttons.
    Qt::Alignment alignment = {};
    // A fixed width in pixels; 0 shares the room left by `stretch`.
    int width = 0;
    int stretch = 1;
    // Button cells.
    Glyph glyph = Glyph::close;
    QString toolTip;
    std::function<void(int row)> press;
    // Product cells: the picker's hint, the create row's text ("%s": the typed
    // text), and how the picker of a row gets its options and value.
    QString pickerHint;
    QString createLabel;
    std::function<void(SearchPickerField &picker, int row)> bindPicker;
};

// What the line table and its delegate need of any line model.
class LineTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The cell's problem (a QString); none when it reads.
    static constexpr int problemRole = Qt::UserRole + 40;

    // The column's look and editor, without the line type.
    struct CellSpec
    {
        CellKind kind;
        QString name;
        bool allowNegative;
        Qt::Alignment alignment;
        int width;
        int stretch;
        Glyph glyph;
        QString toolTip;
        QString pickerHint;
        QString createLabel;
    };

    struct CellProblem
    {
        int row;
        int column;
        QString message;
    };

    using QAbstractTableModel::QAbstractTableModel;

    virtual CellSpec spec(int column) const = 0;
    // A button cell pressed: runs its press when the cell is enabled.
    virtual void press(int row, int column) = 0;
    // Gives a product cell's picker its options and value.
    virtual void bindPicker(SearchPickerField *picker, int row, int column) = 0;

    // The first cell, row by row, whose text does not read; none when all read.
    std::optional<CellProblem> firstProblem() const;
    int problemCount() const { return m_problemCount; }
    // Every cell's text as it is edited, row by row: what a form compares to
    // tell whether the lines changed.
    QString contentKey() const;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // A line changed, came or went: totals may have changed.
    void linesChanged();

protected:
    virtual QString columnTitle(int column) const = 0;
    Qt::Alignment alignmentOf(int column) const;

    // Kept in step with the rows by the template below.
    struct Typed
    {
        QString text;
        QString problem;
    };
    QList<QMap<int, Typed>> m_typed;
    int m_problemCount = 0;

    void setTyped(int row, int column, std::optional<Typed> typed);
    void clearTyped(int row);
    void resetTyped(qsizetype rows);
};

template <typename R> class LineModel : public LineTableModel
{
public:
    explicit LineModel(QList<LineColumn<R>> columns, QObject *parent = nullptr)
        : LineTableModel(parent), m_columns(std::move(columns))
    {}

    const QList<R> &lines() const { return m_lines; }
    const R &line(int row) const { return m_lines.at(row); }
    int lineCount() const { return int(m_lines.size()); }

    void setLines(QList<R> lines)
    {
        beginResetModel();
        m_lines = std::move(lines);
        resetTyped(m_lines.size());
        endResetModel();
        Q_EMIT linesChanged();
    }
    void insertLine(int row, R line)
    {
        beginInsertRows({}, row, row);
        m_lines.insert(row, std::move(line));
        m_typed.insert(row, {});
        endInsertRows();
        Q_EMIT linesChanged();
    }
    void appendLine(R line = R{}) { insertLine(int(m_lines.size()), std::move(line)); }
    void removeLine(int row)
    {
        if (row < 0 || row >= m_lines.size())
            return;
        beginRemoveRows({}, row, row);
        clearTyped(row);
        m_lines.removeAt(row);
        m_typed.removeAt(row);
        endRemoveRows();
        Q_EMIT linesChanged();
    }
    // Replaces the line; what its cells held as typed goes.
    void replaceLine(int row, R line)
    {
        m_lines[row] = std::move(line);
        clearTyped(row);
        lineChanged(row);
    }
    // Changes the line in place (a chosen product, a repricing).
    void changeLine(int row, const std::function<void(R &)> &change)
    {
        change(m_lines[row]);
        lineChanged(row);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
            return {};
        const LineColumn<R> &c = m_columns.at(index.column());
        const auto typed = m_typed.at(index.row()).constFind(index.column());
        const bool hasTyped = typed != m_typed.at(index.row()).cend();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (hasTyped && !typed->text.isNull())
                return typed->text;
            return cellText(c, m_lines.at(index.row()), role == Qt::DisplayRole);
        case Qt::TextAlignmentRole:
            return int(alignmentOf(index.column()));
        case Qt::ToolTipRole:
            if (hasTyped && !typed->problem.isEmpty())
                return typed->problem;
            return c.toolTip.isEmpty() ? QVariant() : QVariant(c.toolTip);
        case problemRole:
            if (hasTyped && !typed->problem.isEmpty())
                return typed->problem;
            return {};
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
            return Qt::NoItemFlags;
        const LineColumn<R> &c = m_columns.at(index.column());
        const R &l = m_lines.at(index.row());
        if (c.enabled && !c.enabled(l))
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if ((c.write && c.kind != CellKind::button && c.kind != CellKind::shown) ||
            (c.kind == CellKind::product && c.bindPicker))
            f |= Qt::ItemIsEditable;
        return f;
    }

    // An edit of a cell's text; the kind's reading decides what the line gets.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
            return false;
        const LineColumn<R> &c = m_columns.at(index.column());
        if (!c.write || !(flags(index) & Qt::ItemIsEditable))
            return false;
        const QString text = value.toString();
        CellRead read = readCell(c.kind, text, c.allowNegative);
        if (!read.problem && c.check)
            read.problem = c.check(text);
        if (read.problem && !c.takesUnreadable) {
            // Kept as typed; the line keeps what it held.
            setTyped(index.row(), index.column(), Typed{text, *read.problem});
            Q_EMIT dataChanged(index, index);
            return true;
        }
        setTyped(index.row(), index.column(),
                 read.problem ? std::optional<Typed>(Typed{QString(), *read.problem}) : std::nullopt);
        c.write(m_lines[index.row()], CellInput{text, read.value, !read.problem});
        lineChanged(index.row());
        return true;
    }

    CellSpec spec(int column) const override
    {
        const LineColumn<R> &c = m_columns.at(column);
        return {c.kind,    c.name,  c.allowNegative, c.alignment,  c.width,
                c.stretch, c.glyph, c.toolTip,       c.pickerHint, c.createLabel};
    }

    void press(int row, int column) override
    {
        const LineColumn<R> &c = m_columns.at(column);
        if (row < 0 || row >= m_lines.size() || !c.press || (c.enabled && !c.enabled(m_lines.at(row))))
            return;
        c.press(row);
    }

    void bindPicker(SearchPickerField *picker, int row, int column) override
    {
        const LineColumn<R> &c = m_columns.at(column);
        if (c.bindPicker && row >= 0 && row < m_lines.size())
            c.bindPicker(*picker, row);
    }

protected:
    QString columnTitle(int column) const override { return m_columns.at(column).title; }

    void lineChanged(int row)
    {
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
        Q_EMIT linesChanged();
    }

private:
    static QString cellText(const LineColumn<R> &c, const R &l, bool shown)
    {
        if (c.text)
            return c.text(l);
        if (c.number) {
            const std::optional<double> x = c.number(l);
            if (!x)
                return QString();
            return shown ? shownNumber(c.kind, *x) : plainNumber(c.kind, *x);
        }
        return QString();
    }

    QList<LineColumn<R>> m_columns;
    QList<R> m_lines;
};

} // namespace tandivo::ui

#pragma once

// A table model over a list of records, one row per record, with columns
// defined once: title, kind (text, money or quantity), how to get the text
// or number of a record, an optional sort key and alignment. Numbers stay
// numbers in the model (for sorting); the list view's delegates write them
// with core/format (never the machine's locale).
//
//     auto *model = new ui::RecordModel<SalesOrder>(
//         {{.title = tr("Number"), .text = [](const SalesOrder &o) { return o.number; }},
//          {.title = tr("Customer"), .text = [](const SalesOrder &o) { return o.customerName; }},
//          {.title = tr("Total"), .kind = ui::ColumnKind::money,
//           .number = [](const SalesOrder &o) { return o.total; }}},
//         this);
//     model->setRecords(std::move(orders));
//     const SalesOrder &o = model->at(row);
//
// Made for long lists (100,000 rows): setRecords is one reset, and cells are
// worked out only when shown.

#include "shared/ui/theme.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QFont>
#include <QList>

#include <functional>
#include <optional>

namespace tandivo::ui {

enum class ColumnKind { text, money, quantity };

// What the proxy, the view and the delegates need of any record model.
class RecordTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // headerData(section, Qt::Horizontal, kindRole): the column's ColumnKind as an int.
    static constexpr int kindRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    virtual ColumnKind columnKind(int column) const = 0;
    // Whether a searchable text column of the row holds `needle` (any case).
    virtual bool rowMatches(int row, const QString &needle) const = 0;
    // Whether the row `left` sorts before `right` by the column.
    virtual bool rowLess(int column, int left, int right) const = 0;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    virtual QString columnTitle(int column) const = 0;
};

template <typename R> struct Column
{
    QString title;
    ColumnKind kind = ColumnKind::text;
    std::function<QString(const R &)> text;     // text columns
    std::function<double(const R &)> number;    // money and quantity columns
    std::function<QVariant(const R &)> sortKey; // when set, sorts by this instead
    Qt::Alignment alignment = {};               // none: left for text, right for numbers
    bool searchable = true;                     // text columns the search looks in
    // A state's colour (none: the list's text colour), and a text drawn struck
    // through (what no longer runs: a stopped offer).
    std::function<std::optional<ColorRole>(const R &)> tone;
    std::function<bool(const R &)> struck;
};

template <typename R> class RecordModel : public RecordTableModel
{
public:
    explicit RecordModel(QList<Column<R>> columns, QObject *parent = nullptr)
        : RecordTableModel(parent), m_columns(std::move(columns))
    {}

    void setRecords(QList<R> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }
    const QList<R> &records() const { return m_records; }
    const R &at(int row) const { return m_records.at(row); }

    void replace(int row, R record)
    {
        m_records[row] = std::move(record);
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    void append(R record)
    {
        beginInsertRows({}, int(m_records.size()), int(m_records.size()));
        m_records.append(std::move(record));
        endInsertRows();
    }
    // Rows added at the end in one insertion (a page of a list still arriving).
    void appendRecords(QList<R> records)
    {
        if (records.isEmpty())
            return;
        beginInsertRows({}, int(m_records.size()), int(m_records.size() + records.size() - 1));
        m_records.append(std::move(records));
        endInsertRows();
    }
    void remove(int row)
    {
        beginRemoveRows({}, row, row);
        m_records.removeAt(row);
        endRemoveRows();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const Column<R> &c = m_columns.at(index.column());
        const R &r = m_records.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (c.kind == ColumnKind::text)
                return c.text ? c.text(r) : QString();
            return c.number ? c.number(r) : 0.0;
        case Qt::TextAlignmentRole:
            return int(alignmentOf(c));
        case Qt::ForegroundRole:
            if (const std::optional<ColorRole> t = c.tone ? c.tone(r) : std::nullopt)
                return QBrush(color(*t));
            return {};
        case Qt::FontRole:
            if (c.struck && c.struck(r)) {
                // Only the strike: the rest comes from the list.
                QFont f;
                f.setStrikeOut(true);
                return f;
            }
            return {};
        default:
            return {};
        }
    }

    ColumnKind columnKind(int column) const override { return m_columns.at(column).kind; }

    bool rowMatches(int row, const QString &needle) const override
    {
        const R &r = m_records.at(row);
        for (const Column<R> &c : m_columns) {
            if (c.kind == ColumnKind::text && c.searchable && c.text &&
                c.text(r).contains(needle, Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

    bool rowLess(int column, int left, int right) const override
    {
        const Column<R> &c = m_columns.at(column);
        const R &a = m_records.at(left);
        const R &b = m_records.at(right);
        if (c.sortKey)
            return QVariant::compare(c.sortKey(a), c.sortKey(b)) == QPartialOrdering::Less;
        if (c.kind != ColumnKind::text)
            return c.number && c.number(a) < c.number(b);
        return c.text && QString::compare(c.text(a), c.text(b), Qt::CaseInsensitive) < 0;
    }

protected:
    QString columnTitle(int column) const override { return m_columns.at(column).title; }

private:
    static Qt::Alignment alignmentOf(const Column<R> &c)
    {
        if (c.alignment)
            return c.alignment;
        return Qt::AlignVCenter | (c.kind == ColumnKind::text ? Qt::AlignLeft : Qt::AlignRight);
    }

    QList<Column<R>> m_columns;
    QList<R> m_records;
};

} // namespace tandivo::ui

#pragma once

// Sorting and filtering of a RecordModel: sorts through the model's own
// comparison (numbers as numbers, text without regard to case, equal keys in
// the records' own order), filters by a search text (any searchable text
// column holding it) and by a predicate on the source row. While neither a
// sort nor a filter is set it passes rows through as they are and keeps no
// table of its own, so that a reset of 100,000 records costs the view
// nothing here; a row table is made only for a sort or a filter. A new
// filter or sort is one layout change, never a removal per row range, so
// that an attached view follows a long list at once.
//
//     proxy->setSearchText(query);
//     proxy->setRowFilter([model](int row) { return model->at(row).status == QLatin1String("PAID"); });
//     proxy->setRowFilter({});   // every row again

#include <QAbstractProxyModel>
#include <QList>

#include <functional>
#include <optional>

namespace tandivo::ui {

class RecordTableModel;

class RecordProxyModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit RecordProxyModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;

    void setSearchText(const QString &text);
    const QString &searchText() const { return m_search; }
    void setRowFilter(std::function<bool(int sourceRow)> accept);
    // Whether a search or a row filter hides rows right now.
    bool isFiltering() const { return !m_search.isEmpty() || bool(m_accept); }

    // A column below 0: the records' own order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_order; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &idx) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

private:
    bool passesThrough() const { return m_sortColumn < 0 && !isFiltering(); }
    bool accepts(int sourceRow) const;
    // The shown source rows in order, or none while rows pass through.
    std::optional<QList<int>> arranged() const;
    bool sorting() const;
    // The order rows are shown in: by the sort column, or the records' own.
    std::function<bool(int, int)> shownBefore() const;
    // The rows shown, each moved to where `moved` puts it in the source (below 0: gone).
    QList<int> shifted(const std::function<int(int)> &moved) const;
    // `kept`, in the order shown, with the accepted ones of `fresh` merged in:
    // what arranged() would give, without sorting the whole list again.
    QList<int> mergedIn(QList<int> kept, QList<int> fresh) const;
    // One layout change from the current rows to those the sort and filter give now.
    void rearrange(const std::function<int(int)> &moved);
    // The same to rows worked out already.
    void rearrangeTo(const std::function<int(int)> &moved, std::optional<QList<int>> rows);
    void connectSource();

    QAbstractItemModel *m_source = nullptr;
    RecordTableModel *m_records = nullptr;
    QString m_search;
    std::function<bool(int)> m_accept;
    int m_sortColumn = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    // Shown row -> source row, while a sort or a filter is set.
    std::optional<QList<int>> m_rows;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace tandivo::ui

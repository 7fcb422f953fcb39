/*
 * Shows the rows of a flat source model sorted and filtered, through one table from shown row to
 * source row. Setters recompute that table whole, while rows the source inserts, removes or
 * changes are merged into or dropped from it, and the result goes out as one layout change that
 * carries persistent indexes along. With neither sort nor filter there is no table: shown and
 * source rows have the same numbers and the source's row signals pass straight on. Counting and
 * mapping read the same table, so while the source lives it is replaced only inside a reset or a
 * layout change.
 */
#include "shared/ui/record_proxy.h"

#include "shared/ui/record_model.h"

#include <algorithm>
#include <functional>

namespace tandivo::ui {

RecordProxyModel::RecordProxyModel(QObject *parent) : QAbstractProxyModel(parent)
{
    setObjectName(QStringLiteral("recordProxy"));
}

void RecordProxyModel::setSourceModel(QAbstractItemModel *model)
{
    // The reset spans the whole switch, so views ask for nothing until the new table stands. Old
    // connections go first: one left over would let the former source still alter m_rows, whose
    // numbers by then belong to the new source.
    beginResetModel();
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(model);
    m_source = model;
    // Null for a model of another class. Such a source still sorts, by comparing QVariant values,
    // but a search text hides none of its rows.
    m_records = qobject_cast<RecordTableModel *>(model);
    m_rows = arranged();
    connectSource();
    endResetModel();
}

// Each connection is kept in m_connections so that setSourceModel can cut it. The handlers assume
// a flat table, so row and column changes under a valid parent are ignored.
void RecordProxyModel::connectSource()
{
    if (!m_source)
        return;
    QAbstractItemModel *source = m_source;
    // Quietly, as the base does: whoever showed the rows is going too.
    m_connections << connect(source, &QObject::destroyed, this, [this] {
        m_source = nullptr;
        m_records = nullptr;
        m_rows.reset();
    });
    m_connections << connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                             [this] { beginResetModel(); });
    m_connections << connect(source, &QAbstractItemModel::modelReset, this, [this] {
        m_rows = arranged();
        endResetModel();
    });
    // A source that rearranges its own rows is followed by a reset: the
    // records models never do.
    m_connections << connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
                             [this] { beginResetModel(); });
    m_connections << connect(source, &QAbstractItemModel::layoutChanged, this, [this] {
        m_rows = arranged();
        endResetModel();
    });

    // Rows come and go as they are while they pass through; otherwise the
    // sort and the filter place them again in one layout change.
    m_connections << connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                             [this](const QModelIndex &parent, int first, int last) {
                                 // Shown and source rows have the same numbers here, so first and
                                 // last hold for the proxy too. With a table in use nothing is
                                 // announced yet: the new rows are placed in rowsInserted, once
                                 // they can be read.
                                 if (!parent.isValid() && passesThrough())
                                     beginInsertRows({}, first, last);
                             });
    m_connections << connect(source, &QAbstractItemModel::rowsInserted, this,
                             [this](const QModelIndex &parent, int first, int last) {
                                 if (parent.isValid())
                                     return;
                                 if (passesThrough()) {
                                     endInsertRows();
                                     return;
                                 }
                                 // The rows shown keep their order: only the new ones are
                                 // sorted, and merged in (a page of a list still arriving).
                                 const int count = last - first + 1;
                                 // Old rows at or after the insertion point move down by count.
                                 // With rows 2 to 4 inserted, count is 3, so old row 2 becomes 5
                                 // and row 1 stays 1.
                                 const auto moved = [first, count](int row) {
                                     return row >= first ? row + count : row;
                                 };
                                 QList<int> fresh;
                                 fresh.reserve(count);
                                 for (int row = first; row <= last; ++row)
                                     fresh.append(row);
                                 rearrangeTo(moved, mergedIn(shifted(moved), std::move(fresh)));
                             });
    m_connections << connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                             [this](const QModelIndex &parent, int first, int last) {
                                 if (!parent.isValid() && passesThrough())
                                     beginRemoveRows({}, first, last);
                             });
    m_connections << connect(source, &QAbstractItemModel::rowsRemoved, this,
                             [this](const QModelIndex &parent, int first, int last) {
                                 if (parent.isValid())
                                     return;
                                 if (passesThrough()) {
                                     endRemoveRows();
                                     return;
                                 }
                                 const int count = last - first + 1;
                                 // Rows past the gap close up and the removed ones get -1, which
                                 // shifted and rearrangeTo take as gone. With rows 2 and 3
                                 // removed, 5 becomes 3, 1 stays 1 and 2 becomes -1.
                                 const auto moved = [first, last, count](int row) {
                                     return row < first ? row : row > last ? row - count : -1;
                                 };
                                 rearrangeTo(moved, shifted(moved));
                             });
    m_connections << connect(source, &QAbstractItemModel::rowsMoved, this, [this] {
        beginResetModel();
        m_rows = arranged();
        endResetModel();
    });

    // Columns are not rearranged here, so their numbers pass on unchanged, with or without a
    // table.
    m_connections << connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this,
                             [this](const QModelIndex &parent, int first, int last) {
                                 if (!parent.isValid())
                                     beginInsertColumns({}, first, last);
                             });
    m_connections << connect(source, &QAbstractItemModel::columnsInserted, this,
                             [this](const QModelIndex &parent) {
                                 if (!parent.isValid())
                                     endInsertColumns();
                             });
    m_connections << connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this,
                             [this](const QModelIndex &parent, int first, int last) {
                                 if (!parent.isValid())
                                     beginRemoveColumns({}, first, last);
                             });
    m_connections << connect(source, &QAbstractItemModel::columnsRemoved, this,
                             [this](const QModelIndex &parent) {
                                 if (!parent.isValid())
                                     endRemoveColumns();
                             });

    m_connections << connect(
        source, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
            if (!topLeft.isValid() || topLeft.parent().isValid())
                return;
            if (passesThrough()) {
                Q_EMIT dataChanged(index(topLeft.row(), topLeft.column()),
                                   index(bottomRight.row(), bottomRight.column()), roles);
                return;
            }
            // A changed record may sort or filter elsewhere now: the changed
            // rows are taken out and merged in again, the others keep their order.
            const int changedFirst = topLeft.row();
            const int changedLast = bottomRight.row();
            // No source row has moved, so the kept ones hold their numbers. If m_rows is 4, 1, 3
            // and row 1 changed, kept is 4, 3, and row 1 is then placed afresh or left out by the
            // filter.
            QList<int> kept = shifted([changedFirst, changedLast](int row) {
                return row < changedFirst || row > changedLast ? row : -1;
            });
            QList<int> fresh;
            for (int row = changedFirst; row <= changedLast; ++row)
                fresh.append(row);
            QList<int> rows = mergedIn(std::move(kept), std::move(fresh));
            // A change that leaves the order alone costs no layout change. The empty function
            // tells rearrangeTo that source rows kept their numbers.
            if (rows != m_rows)
                rearrangeTo({}, std::move(rows));
            // Neighbouring source rows may be shown far apart, so the changed range need not be
            // one block here and the whole shown table is reported instead.
            const int last = columnCount() - 1;
            if (rowCount() > 0 && last >= 0)
                Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, last), roles);
        });
    m_connections << connect(source, &QAbstractItemModel::headerDataChanged, this,
                             &QAbstractItemModel::headerDataChanged);
}

void RecordProxyModel::setSearchText(const QString &text)
{
    // Surrounding blanks do not count: a space typed after a word changes nothing, and blanks
    // alone clear the search.
    const QString trimmed = text.trimmed();
    if (trimmed == m_search)
        return;
    m_search = trimmed;
    rearrange({});
}

void RecordProxyModel::setRowFilter(std::function<bool(int)> accept)
{
    // Two std::function objects cannot be compared, so each call rearranges, even with the same
    // predicate. That also reapplies a predicate whose answers have changed.
    m_accept = std::move(accept);
    rearrange({});
}

void RecordProxyModel::sort(int column, Qt::SortOrder order)
{
    const int sortColumn = column < 0 ? -1 : column;
    if (sortColumn == m_sortColumn && order == m_order)
        return;
    m_sortColumn = sortColumn;
    m_order = order;
    rearrange({});
}

bool RecordProxyModel::accepts(int sourceRow) const
{
    if (m_accept && !m_accept(sourceRow))
        return false;
    if (m_search.isEmpty() || !m_records)
        return true;
    return m_records->rowMatches(sourceRow, m_search);
}

std::optional<QList<int>> RecordProxyModel::arranged() const
{
    // No list and an empty list differ: none means that shown rows are source rows, an empty one
    // that no row is shown.
    if (!m_source || passesThrough())
        return std::nullopt;
    const int count = m_source->rowCount();
    QList<int> rows;
    rows.reserve(count);
    const bool filtering = isFiltering();
    for (int row = 0; row < count; ++row) {
        if (!filtering || accepts(row))
            rows.append(row);
    }
    // Rows are collected in source order and the sort is stable, so equal keys stay in that order,
    // descending too. A sort column past the last one leaves the list in source order.
    if (sorting())
        std::stable_sort(rows.begin(), rows.end(), shownBefore());
    return rows;
}

bool RecordProxyModel::sorting() const
{
    return m_source && m_sortColumn >= 0 && m_sortColumn < m_source->columnCount();
}

std::function<bool(int, int)> RecordProxyModel::shownBefore() const
{
    if (!sorting())
        return std::less<int>();
    const int column = m_sortColumn;
    const auto less = [this, column](int left, int right) {
        if (m_records)
            return m_records->rowLess(column, left, right);
        return QVariant::compare(m_source->index(left, column).data(),
                                 m_source->index(right, column).data()) == QPartialOrdering::Less;
    };
    if (m_order == Qt::AscendingOrder)
        return less;
    // Descending swaps the arguments instead of negating the result: a negated less would put two
    // equal keys each before the other, which std::stable_sort and std::merge do not allow.
    return [less](int a, int b) { return less(b, a); };
}

// Renumbers without comparing keys, so the result keeps the shown order that mergedIn relies on.
// Without a table it is empty.
QList<int> RecordProxyModel::shifted(const std::function<int(int)> &moved) const
{
    QList<int> rows;
    if (!m_rows)
        return rows;
    rows.reserve(m_rows->size());
    for (int row : std::as_const(*m_rows))
        if (const int now = moved(row); now >= 0)
            rows.append(now);
    return rows;
}

QList<int> RecordProxyModel::mergedIn(QList<int> kept, QList<int> fresh) const
{
    // Only the fresh rows are asked; kept is taken as already accepted and already in the order of
    // placedBefore, since std::merge merely interleaves two sorted lists.
    if (isFiltering())
        fresh.removeIf([this](int row) { return !accepts(row); });
    if (fresh.isEmpty())
        return kept;
    // Equal keys keep the records' own order, as in a whole sort.
    const std::function<bool(int, int)> less = shownBefore();
    const bool sorted = sorting();
    // Ties fall back to the source row, so no two rows are equal and a plain std::sort is enough.
    // With equal keys throughout, kept 1, 4 and fresh 2 give 1, 2, 4.
    const auto placedBefore = [&less, sorted](int a, int b) {
        if (sorted) {
            if (less(a, b))
                return true;
            if (less(b, a))
                return false;
        }
        return a < b;
    };
    std::sort(fresh.begin(), fresh.end(), placedBefore);
    QList<int> rows(kept.size() + fresh.size());
    std::merge(kept.cbegin(), kept.cend(), fresh.cbegin(), fresh.cend(), rows.begin(), placedBefore);
    return rows;
}

void RecordProxyModel::rearrange(const std::function<int(int)> &moved)
{
    rearrangeTo(moved, arranged());
}

void RecordProxyModel::rearrangeTo(const std::function<int(int)> &moved, std::optional<QList<int>> rows)
{
    // The old table must still stand here. Listeners may create persistent indexes on this signal,
    // and the list is read afterwards so that those are carried along too.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where each kept index (the selection, the current row) stood in the source.
    const QModelIndexList before = persistentIndexList();
    QList<int> sourceRows;
    sourceRows.reserve(before.size());
    for (const QModelIndex &shown : before) {
        // Goes from shown row to source row by the old table, then to the new number if the source
        // itself changed. With m_rows 4, 1, 3 the index at shown row 2 stood at source row 3.
        int row = m_rows ? (shown.row() < m_rows->size() ? m_rows->at(shown.row()) : -1) : shown.row();
        if (moved && row >= 0)
            row = moved(row);
        sourceRows.append(row);
    }
    m_rows = std::move(rows);
    if (!before.isEmpty()) {
        const int count = m_source ? m_source->rowCount() : 0;
        QList<int> shownAt;
        if (m_rows) {
            // The inverse of m_rows, which saves scanning the table for each index. With m_rows 4,
            // 1 and five source rows it holds -1, 1, -1, -1, 0.
            shownAt.fill(-1, count);
            for (int at = 0; at < m_rows->size(); ++at)
                shownAt[m_rows->at(at)] = at;
        }
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype k = 0; k < before.size(); ++k) {
            const int row = sourceRows.at(k);
            const int at = row < 0 || row >= count ? -1 : m_rows ? shownAt.at(row) : row;
            // An index whose row is gone or filtered out becomes invalid instead of being skipped,
            // since changePersistentIndexList pairs the two lists by position.
            after.append(at < 0 ? QModelIndex() : index(at, before.at(k).column()));
        }
        changePersistentIndexList(before, after);
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QModelIndex RecordProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex RecordProxyModel::parent(const QModelIndex &) const
{
    return {};
}

QModelIndex RecordProxyModel::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

int RecordProxyModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    return m_rows ? int(m_rows->size()) : m_source->rowCount();
}

int RecordProxyModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    return m_source->columnCount();
}

bool RecordProxyModel::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && rowCount() > 0;
}

QModelIndex RecordProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !m_source || proxyIndex.model() != this)
        return {};
    const int row = proxyIndex.row();
    // An index taken before a filter shortened the table can lie past its end.
    if (m_rows && row >= m_rows->size())
        return {};
    return m_source->index(m_rows ? m_rows->at(row) : row, proxyIndex.column());
}

QModelIndex RecordProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != m_source || sourceIndex.parent().isValid())
        return {};
    // This scans the shown rows one by one; a hidden row gives -1 and so an invalid index.
    const int at = m_rows ? int(m_rows->indexOf(sourceIndex.row())) : sourceIndex.row();
    return at < 0 ? QModelIndex() : index(at, sourceIndex.column());
}

} // namespace tandivo::ui

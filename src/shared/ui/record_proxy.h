#pragma once

// Sorting and filtering of a RecordModel: sorts through the model's own
// comparison (numbers as numbers, text without regard to case), filters by a
// search text (any searchable text column holding it) and by a predicate on
// the source row. A new filter is one layout change, never a removal per
// row range, so that an attached view follows a long list at once.
//
//     proxy->setSearchText(query);
//     proxy->setRowFilter([model](int row) { return model->at(row).status == QLatin1String("PAID"); });
//     proxy->setRowFilter({});   // every row again

#include <QSortFilterProxyModel>

#include <functional>

namespace tandivo::ui {

class RecordTableModel;

class RecordProxyModel : public QSortFilterProxyModel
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

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void refilter();

    RecordTableModel *m_records = nullptr;
    QString m_search;
    std::function<bool(int)> m_accept;
};

} // namespace tandivo::ui

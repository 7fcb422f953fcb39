#pragma once

// The journal entries of a period as rows (ledger_row_delegate.h): the
// entry's number and reference, its date, journal and source, its total.
// Made for long journals: the records keep the texts they were read with.

#include "services/accounting/journal_records.h"

#include <QAbstractListModel>

namespace tandivo::accounting {

class JournalModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setEntries(QList<JournalSummary> entries);
    const QList<JournalSummary> &entries() const { return m_entries; }
    // Gives the entries away (the screen lets a long list go off the interface thread).
    QList<JournalSummary> takeEntries();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<JournalSummary> m_entries;
};

} // namespace tandivo::accounting

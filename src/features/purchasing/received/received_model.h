#pragma once

// The rows of the Received stage: the recorded purchases (every record but
// the orders still awaited), in the service's order, each with its row texts
// worked out once. Read off the interface thread: twenty
// thousand receipts are read and written in one go, the list only paints the
// rows in sight (ReceivedRowDelegate).
//
//     QCoro::Task<ReceivedRows> making = runOffThread([p = purchases, c = code] { return receivedRows(p, c); });
//     ReceivedRows rows = co_await std::move(making);
//     model->setRows(std::move(rows.receipts));

#include "services/purchasing/purchase_history.h"
#include "services/purchasing/purchase_record.h"
#include "shared/ui/record_model.h"


namespace tandivo::purchasing {

struct ReceivedRow
{
    PurchaseRecord record;
    HistoryRow texts;
};

struct ReceivedRows
{
    QList<ReceivedRow> receipts;
    int ordered = 0; // records still on order, left out
};

ReceivedRows receivedRows(QList<PurchaseRecord> purchases, const QString &currency);

class ReceivedModel : public ui::RecordTableModel
{
    Q_OBJECT
public:
    // Qt::DisplayRole is the title.
    enum Role {
        subtitleRole = Qt::UserRole + 10,
        totalRole,
        owingRole,
        settledRole, // bool
    };

    using ui::RecordTableModel::RecordTableModel;
    ~ReceivedModel() override;

    void setRows(QList<ReceivedRow> rows);
    const QList<ReceivedRow> &rows() const { return m_rows; }
    const ReceivedRow &at(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    ui::ColumnKind columnKind(int) const override { return ui::ColumnKind::text; }
    bool rowMatches(int row, const QString &needle) const override;
    bool rowLess(int column, int left, int right) const override;

protected:
    QString columnTitle(int) const override;

private:
    QList<ReceivedRow> m_rows;
};

} // namespace tandivo::purchasing

#pragma once

// The rows of the Received stage: the recorded purchases (every record but
// the orders still awaited), in the service's order, each with its row texts
// worked out once. Read off the interface thread: twenty
// thousand receipts are read and written in one go, the list only paints the
// rows in sight (ui::RowDelegate).
//
//     QCoro::Task<ReceivedRows> making = runOffThread([p = purchases, c = code] { return receivedRows(p, c); });
//     ReceivedRows rows = co_await std::move(making);
//     model->setRows(std::move(rows.receipts));

#include "services/purchasing/purchase_history.h"
#include "services/purchasing/purchase_record.h"
#include "shared/ui/painted_row_model.h"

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

// A receipt as its row shows it: a green tick (settled) or an orange clock,
// the title over the subtitle, the total over "paid" or "owing ..." in the
// same tone.
ui::RowTexts receivedRowTexts(const ReceivedRow &row);

// Qt::DisplayRole is the title; the row's texts are made only for the rows painted.
class ReceivedModel : public ui::PaintedRowModel<ReceivedRow>
{
public:
    explicit ReceivedModel(QObject *parent = nullptr)
        : ui::PaintedRowModel<ReceivedRow>(&receivedRowTexts, parent, ui::TextsMade::whenPainted)
    {}

    void setRows(QList<ReceivedRow> rows) { setRecords(std::move(rows)); }
    const QList<ReceivedRow> &rows() const { return records(); }
};

} // namespace tandivo::purchasing

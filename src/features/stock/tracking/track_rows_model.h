#pragma once

// The rows of the serial and batch lists, worked out whole off the interface
// thread (a search may answer thousands) and handed over at once; the view
// asks only for the rows it shows, in the roles TrackRowDelegate paints.
//
//     QCoro::Task<QList<TrackRowView>> making = runOffThread([answer] { return serialRowViews(serialsOf(answer)); });
//     QList<TrackRowView> rows = co_await std::move(making);
//     model->setRows(std::move(rows));

#include "services/stock/tracking.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QAbstractListModel>

namespace tandivo::stock {

struct TrackRowView
{
    Glyph glyph;
    ui::ColorRole tone;
    QString title;
    QString first;
    QString second;
};

QList<TrackRowView> serialRowViews(const QList<SerialRecord> &records);
QList<TrackRowView> batchRowViews(const QList<BatchRecord> &batches, const QDateTime &now);

class TrackRowsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every row; the old ones are let go off the interface thread.
    void setRows(QList<TrackRowView> rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<TrackRowView> m_rows;
};

} // namespace tandivo::stock

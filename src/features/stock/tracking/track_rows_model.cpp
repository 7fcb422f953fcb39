/*
 * Builds the rows of both lists and serves them to a view. The two builders flatten records into
 * TrackRowView values, setRows swaps the whole list in under a model reset, and data answers one
 * role of one row at a time.
 */
#include "features/stock/tracking/track_rows_model.h"

#include "features/stock/tracking/track_row_delegate.h"

#include "core/off_thread.h"

#include <utility>

namespace tandivo::stock {

QList<TrackRowView> serialRowViews(const QList<SerialRecord> &records)
{
    QList<TrackRowView> out;
    out.reserve(records.size());
    for (const SerialRecord &r : records) {
        SerialRow row = serialRow(r);
        // Filled by position, so the order must follow TrackRowView's fields: glyph, tone, title,
        // first, second.
        out.append({trackGlyph(row.icon), toneColor(row.tone), std::move(row.title), std::move(row.status),
                    std::move(row.sale)});
    }
    return out;
}

QList<TrackRowView> batchRowViews(const QList<BatchRecord> &batches, const QDateTime &now)
{
    QList<TrackRowView> out;
    out.reserve(batches.size());
    for (const BatchRecord &b : batches) {
        BatchRow row = batchRow(b, now);
        out.append({trackGlyph(row.icon), toneColor(row.tone), std::move(row.title), std::move(row.subtitle), {}});
    }
    return out;
}

void TrackRowsModel::setRows(QList<TrackRowView> rows)
{
    beginResetModel();
    // The old rows stay alive until the reset has ended, and are then destroyed on another thread,
    // as freeing thousands of strings could stall the interface.
    QList<TrackRowView> old = std::exchange(m_rows, std::move(rows));
    endResetModel();
    if (!old.isEmpty())
        releaseOffThread(std::move(old));
}

int TrackRowsModel::rowCount(const QModelIndex &parent) const
{
    // A list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TrackRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TrackRowView &r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return r.title;
    case TrackRowDelegate::glyphRole:
        // Enums travel as plain ints, so a reader of the role casts back.
        return int(r.glyph);
    case TrackRowDelegate::toneRole:
        return int(r.tone);
    case TrackRowDelegate::firstLineRole:
        return r.first;
    case TrackRowDelegate::secondLineRole:
        return r.second;
    default:
        return {};
    }
}

} // namespace tandivo::stock

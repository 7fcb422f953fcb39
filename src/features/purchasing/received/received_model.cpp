#include "features/purchasing/received/received_model.h"

#include "core/off_thread.h"
#include "services/purchasing/supplier_payments.h"

#include <utility>

namespace tandivo::purchasing {

ReceivedRows receivedRows(QList<PurchaseRecord> purchases, const QString &currency)
{
    ReceivedRows out;
    out.receipts.reserve(purchases.size());
    for (PurchaseRecord &r : purchases) {
        if (r.status == u"ORDERED") {
            ++out.ordered;
            continue;
        }
        HistoryRow texts = historyRow(r, billCurrency(r, currency));
        out.receipts.append(ReceivedRow{std::move(r), std::move(texts)});
    }
    return out;
}

void ReceivedModel::setRows(QList<ReceivedRow> rows)
{
    beginResetModel();
    // Twenty thousand records take longer to free than a frame lasts.
    releaseOffThread(std::exchange(m_rows, std::move(rows)));
    endResetModel();
}

ReceivedModel::~ReceivedModel()
{
    releaseOffThread(std::exchange(m_rows, {}));
}

int ReceivedModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReceivedModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ReceivedModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HistoryRow &t = m_rows.at(index.row()).texts;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return t.title;
    case subtitleRole:
        return t.subtitle;
    case totalRole:
        return t.total;
    case owingRole:
        return t.owing;
    case settledRole:
        return t.settled;
    default:
        return {};
    }
}

bool ReceivedModel::rowMatches(int row, const QString &needle) const
{
    const HistoryRow &t = m_rows.at(row).texts;
    return t.title.contains(needle, Qt::CaseInsensitive) || t.subtitle.contains(needle, Qt::CaseInsensitive);
}

bool ReceivedModel::rowLess(int, int left, int right) const
{
    // The service's order stands: rows sort by it.
    return left < right;
}

QString ReceivedModel::columnTitle(int) const
{
    return tr("Receipt");
}

} // namespace tandivo::purchasing

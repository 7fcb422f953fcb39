#pragma once

// Goods going back to the supplier of a receipt: one row per product that
// came in (a product the receipt holds on several movements is one row,
// with what all of them brought in), and the body of POST
// "/purchases/<id>/return" with one line per product.
//
//     const QList<ReturnRow> rows = returnRows(record);
//     std::variant<boost::json::object, QString> body = returnBody(rows, typedQuantities, reason);

#include "services/purchasing/purchase_record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace tandivo::purchasing {

struct ReturnRow
{
    QString productId;
    QString name;
    double received = 0;
};

// The products the receipt brought in (quantity above 0), in the order they first appear.
QList<ReturnRow> returnRows(const PurchaseRecord &record);

// The body from the typed quantity of each row (in row order) and the
// reason; the message to show instead when nothing above 0 was typed or
// the reason is too short.
std::variant<boost::json::object, QString> returnBody(const QList<ReturnRow> &rows, const QStringList &typed,
                                                      const QString &reason);

// The reason of a correction, trimmed: longer than 2 characters, at most 300.
inline constexpr int kCorrectionReasonMax = 300;
bool isCorrectionReason(const QString &typed);

} // namespace tandivo::purchasing

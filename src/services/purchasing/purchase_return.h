#pragma once

// Goods going back to the supplier of a receipt: one row per product that
// came in (a product the receipt holds on several movements is one row,
// with what all of them brought in), and the body of POST
// "/purchases/<id>/return" with one line per product.
//
//     const QList<ReturnRow> rows = returnRows(record);
//     std::variant<GoodsReturn, QString> goods = goodsReturn(record.id, rows, typedQuantities, reason);

#include "services/purchasing/purchase_record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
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

// What goes back: a quantity above 0 per product, and why (trimmed).
struct GoodsReturn
{
    QString purchaseId;
    QList<std::pair<QString, double>> lines; // product id, quantity
    QString reason;
};

// The return from the typed quantity of each row (in row order) and the
// reason; the message to show instead when nothing above 0 was typed or
// the reason is too short.
std::variant<GoodsReturn, QString> goodsReturn(const QString &purchaseId, const QList<ReturnRow> &rows,
                                               const QStringList &typed, const QString &reason);
// {"lines":[{"productId","quantity"}...],"reason"}.
boost::json::object returnBody(const GoodsReturn &goods);
// The body from the typed quantities, or the message (as goodsReturn).
std::variant<boost::json::object, QString> returnBody(const QList<ReturnRow> &rows, const QStringList &typed,
                                                      const QString &reason);

// The reason of a correction, trimmed: longer than 2 characters, at most 300.
inline constexpr int kCorrectionReasonMax = 300;
bool isCorrectionReason(const QString &typed);

} // namespace tandivo::purchasing

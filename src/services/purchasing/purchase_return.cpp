/*
 * Works out what can go back from a receipt and builds the request for it. returnRows merges the
 * receipt's movements into rows, goodsReturn pairs the typed texts with those rows by index, and
 * returnBody writes the result as JSON. The rows must therefore keep their order between showing
 * them and reading the typed quantities.
 */
#include "services/purchasing/purchase_return.h"

#include "core/json_convert.h"

#include <QCoreApplication>

namespace tandivo::purchasing {

namespace bj = boost::json;

QList<ReturnRow> returnRows(const PurchaseRecord &record)
{
    QList<ReturnRow> rows;
    for (const PurchaseMovement &m : record.movements) {
        // Written as a negation so that NaN is skipped along with zero and negative quantities.
        if (!(m.quantity > 0))
            continue;
        // Movements of 5 and 3 of one product become one row of 8, named after the first of them.
        auto same = std::find_if(rows.begin(), rows.end(), [&](const ReturnRow &r) { return r.productId == m.productId; });
        if (same != rows.end())
            same->received += m.quantity;
        else
            rows.append(ReturnRow{m.productId, m.name(), m.quantity});
    }
    return rows;
}

std::variant<GoodsReturn, QString> goodsReturn(const QString &purchaseId, const QList<ReturnRow> &rows,
                                               const QStringList &typed, const QString &reason)
{
    GoodsReturn goods{.purchaseId = purchaseId, .lines = {}, .reason = reason.trimmed()};
    for (qsizetype i = 0; i < rows.size() && i < typed.size(); ++i) {
        // A blank or unreadable text counts as 0, so that row is simply left out of the return.
        const double back = json::parseDecimal(typed.at(i).trimmed().toStdString()).value_or(0);
        if (back > 0)
            goods.lines.append({rows.at(i).productId, back});
    }
    if (goods.lines.isEmpty() || goods.reason.size() <= 2)
        return QCoreApplication::translate("tandivo::purchasing::PurchaseReturn",
                                           "Say how many are going back, and why.");
    return goods;
}

bj::object returnBody(const GoodsReturn &goods)
{
    bj::array lines;
    for (const auto &[productId, quantity] : goods.lines)
        lines.push_back(bj::object{{"productId", json::toJsonString(productId)}, {"quantity", quantity}});
    return bj::object{{"lines", std::move(lines)}, {"reason", json::toJsonString(goods.reason)}};
}

std::variant<bj::object, QString> returnBody(const QList<ReturnRow> &rows, const QStringList &typed,
                                             const QString &reason)
{
    // The purchase id can stay empty here, as the body never holds it.
    std::variant<GoodsReturn, QString> goods = goodsReturn(QString(), rows, typed, reason);
    if (const QString *why = std::get_if<QString>(&goods))
        return *why;
    return returnBody(std::get<GoodsReturn>(goods));
}

bool isCorrectionReason(const QString &typed)
{
    // Lengths are taken after trimming, so " ab " is refused.
    const QString t = typed.trimmed();
    return t.size() > 2 && t.size() <= kCorrectionReasonMax;
}

} // namespace tandivo::purchasing

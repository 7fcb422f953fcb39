/*
 * Turns recorded purchases into receipt rows with their texts already worked out, counting those
 * still on order instead of listing them, and maps a finished row to what the list paints.
 */
#include "features/purchasing/received/received_model.h"

#include "services/purchasing/supplier_payments.h"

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
        // The texts are made before the record is moved into the row, since r holds nothing
        // dependable afterwards.
        HistoryRow texts = historyRow(r, billCurrency(r, currency));
        out.receipts.append(ReceivedRow{std::move(r), std::move(texts)});
    }
    return out;
}

ui::RowTexts receivedRowTexts(const ReceivedRow &row)
{
    const HistoryRow &t = row.texts;
    const ui::ColorRole tone = t.settled ? ui::ColorRole::success : ui::ColorRole::warning;
    return {.glyph = t.settled ? Glyph::checkCircle : Glyph::schedule,
            .tone = tone,
            .title = t.title,
            .subtitle = t.subtitle,
            .figure = t.total,
            .caption = t.owing,
            .captionTone = tone};
}

} // namespace tandivo::purchasing

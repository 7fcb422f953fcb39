#pragma once

// One recorded sales document laid out like the printed one: the business's
// brand header, the document label and number, the customer and the
// document's facts, the lines and the totals. Amounts are the stored ones in
// the business currency; nothing is converted or summed again.

#include "data/models/sales_order.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace tandivo {
struct BusinessSettings;
}

namespace tandivo::sales {

// The logo's bytes: the text after the first comma (or all of it) read as
// Base64; empty when it does not decode.
QByteArray logoBytes(const QString &logoData);

QWidget *documentCard(const SalesOrder &order, const BusinessSettings &settings, QWidget *parent);

} // namespace tandivo::sales

#pragma once

// A recorded purchase as the A4 "Goods Receipt" document and as the short
// text sent through WhatsApp. Money is in the business currency; the
// balance is the total less what was paid.
//
//     const QString html = documents::renderDocumentHtml(settings, purchaseDocument(record, settings.currency, now));
//     const QString text = purchaseMessage(record, settings.shopName, settings.currency);

#include "data/models/doc_records.h"
#include "services/purchasing/purchase_record.h"

#include <QDateTime>
#include <QString>

namespace tandivo::purchasing {

// `now` dates a record whose `createdAt` does not read.
DocData purchaseDocument(const PurchaseRecord &record, const QString &currency, const QDateTime &now);

// Every line ends with a line break.
QString purchaseMessage(const PurchaseRecord &record, const QString &shopName, const QString &currency);

} // namespace tandivo::purchasing

#pragma once

// A recorded purchase printed (or saved as PDF by the browser) as the A4
// "Goods Receipt", or sent as a short text through the user's WhatsApp.
// Failures show in the red snack bar of `context` while it is there.

#include "services/purchasing/purchase_record.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace tandivo {
class AppScope;
}

namespace tandivo::purchasing {

QCoro::Task<> printPurchase(QWidget *context, AppScope &scope, PurchaseRecord record);
void whatsappPurchase(QWidget *context, AppScope &scope, const PurchaseRecord &record);

} // namespace tandivo::purchasing

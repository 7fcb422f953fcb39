#pragma once

// Printing and sending one recorded sales document: the A4 page through the
// browser, and the e-mail and WhatsApp send dialogs. Each reports its own
// failures over `parent`.

#include "data/models/sales_order.h"

class QWidget;

namespace tandivo {
class AppScope;
}

namespace tandivo::sales {

void printSalesDocument(QWidget *parent, AppScope &scope, const SalesOrder &order);
void emailSalesDocument(QWidget *parent, AppScope &scope, const SalesOrder &order);
void whatsAppSalesDocument(QWidget *parent, AppScope &scope, const SalesOrder &order);

} // namespace tandivo::sales

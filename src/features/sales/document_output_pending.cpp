/*
 * Answers print, e-mail and WhatsApp requests with the same "Not available yet" snack bar, leaving
 * the scope and the order unused.
 */
#include "features/sales/document_output.h"

#include "shared/snack_bar.h"

#include <QCoreApplication>

namespace tandivo::sales {

namespace {

void notYet(QWidget *parent)
{
    // A free function has no tr() of its own, so the translation context is named here.
    SnackBar::show(parent, QCoreApplication::translate("SalesDocument", "Not available yet"));
}

} // namespace

void printSalesDocument(QWidget *parent, AppScope &, const SalesOrder &)
{
    notYet(parent);
}

void emailSalesDocument(QWidget *parent, AppScope &, const SalesOrder &)
{
    notYet(parent);
}

void whatsAppSalesDocument(QWidget *parent, AppScope &, const SalesOrder &)
{
    notYet(parent);
}

} // namespace tandivo::sales

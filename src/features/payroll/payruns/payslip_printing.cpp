/*
 * Builds a payslip's page as HTML and sends it to the printing service, with failures shown on the
 * calling widget.
 */
#include "features/payroll/payruns/payslip_printing.h"

#include "core/clock.h"
#include "services/documents/document_printing.h"
#include "services/payroll/payslip_page.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/ui/guarded.h"
#include "shared/ui/user_message.h"

#include <QPointer>
#include <QWidget>

namespace tandivo::payroll {

namespace {

// The payslip and month are taken by value, so the coroutine keeps its own while it is suspended;
// scope is only a reference and must outlive the printing.
QCoro::Task<> printSlip(AppScope &scope, Payslip payslip, QString period)
{
    const BusinessSettings &settings = scope.settings().settings();
    const PayslipPageSetup setup{.shopName = settings.shopName,
                                 .logoData = settings.logoData,
                                 .currency = settings.currency,
                                 .period = std::move(period),
                                 .generated = scope.clock().now()};
    QString html = payslipHtml(payslip, setup);
    QCoro::Task<> printing = documents::printHtmlDocument(scope.devices(), std::move(html));
    co_await std::move(printing);
}

} // namespace

QCoro::Task<> printPayslip(QWidget *context, AppScope &scope, Payslip payslip, QString period)
{
    // Nothing is caught in printSlip, so its failures reach the guard here, which puts "Print
    // failed: " before them.
    QCoro::Task<> printing = printSlip(scope, std::move(payslip), std::move(period));
    co_await ui::guarded(context, std::move(printing), ui::OnFailure::snackBar(QObject::tr("Print failed: ")));
}

} // namespace tandivo::payroll

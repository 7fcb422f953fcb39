#include "features/payroll/payruns/payslip_printing.h"

#include "core/clock.h"
#include "services/documents/document_printing.h"
#include "services/payroll/payslip_page.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/ui/user_message.h"

#include <QPointer>
#include <QWidget>

namespace tandivo::payroll {

QCoro::Task<> printPayslip(QWidget *context, AppScope &scope, Payslip payslip, QString period)
{
    QPointer<QWidget> guard(context);
    std::exception_ptr error;
    try {
        const BusinessSettings &settings = scope.settings().settings();
        const PayslipPageSetup setup{.shopName = settings.shopName,
                                     .logoData = settings.logoData,
                                     .currency = settings.currency,
                                     .period = std::move(period),
                                     .generated = scope.clock().now()};
        QString html = payslipHtml(payslip, setup);
        QCoro::Task<> printing = documents::printHtmlDocument(scope.devices(), std::move(html));
        co_await std::move(printing);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && guard)
        showErrorSnackBar(guard, QObject::tr("Print failed: ") + ui::userMessage(error));
}

} // namespace tandivo::payroll

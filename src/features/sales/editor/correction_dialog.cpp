/*
 * Asks why an issued document is being corrected, after telling the user what the correction does
 * and which lines will be lost. It fills a ReasonDialog with its own texts and limits, adds the
 * explanation to the messages area and passes on the trimmed reason, or none when the user gives
 * up.
 */
#include "features/sales/editor/correction_dialog.h"

#include "features/sales/document/document_actions.h"
#include "features/sales/document/reason_dialog.h"

#include "core/quantities.h"
#include "shared/ui/labels.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace tandivo::sales {

namespace {

// Keeps these texts under one translation context, as free functions have no tr() of their own.
QString trCorrection(const char *text)
{
    return QCoreApplication::translate("tandivo::sales::CorrectionDialog", text);
}

} // namespace

// The number and the lines are taken by value, so they stay valid in the coroutine frame whatever
// the caller does during the wait.
QCoro::Task<std::optional<QString>> askCorrectionReason(QWidget *parent, QString orderNo,
                                                        QList<SalesOrderLine> dropped)
{
    auto *dialog = new ReasonDialog(
        parent, ReasonDialogSetup{.objectName = QStringLiteral("correctionDialog"),
                                  .prefix = QStringLiteral("correction"),
                                  .title = trCorrection("Correct this document"),
                                  .caption = trCorrection("Reason"),
                                  .placeholder = trCorrection("e.g. price entered with an extra zero"),
                                  .cancelName = QStringLiteral("correctionCancel"),
                                  .cancelLabel = trCorrection("Cancel"),
                                  .acceptName = QStringLiteral("correctionAccept"),
                                  .acceptLabel = trCorrection("Correct it"),
                                  .maxLength = kMaxReasonLength,
                                  .minLength = kMinReasonLength,
                                  .destructive = false});
    QVBoxLayout *body = dialog->messages();
    // The sentence follows the order number directly, so its leading space must survive
    // translation.
    body->addWidget(ui::wrappedLabel(
        orderNo + trCorrection(" keeps its number and is marked corrected. It is reversed in full — stock "
                               "goes back and the payment is undone — and a new document is issued with what "
                               "you have entered."),
        ui::TextRole::body, dialog, QStringLiteral("correctionMessage")));
    if (!dropped.isEmpty()) {
        QStringList rows;
        // Passing both values in one arg() call fills the places in a single pass, so a "%2"
        // inside a description stays as written. "Tea" with the quantity text "2" gives "• Tea ×
        // 2".
        for (const SalesOrderLine &l : dropped)
            rows.append(QStringLiteral("• %1 × %2").arg(l.description, qtyText(l.quantity)));
        body->addWidget(ui::wrappedLabel(trCorrection("These lines name a product that no longer exists and "
                                                      "are left out of the new document:"),
                                         ui::TextRole::warning, dialog));
        body->addWidget(ui::wrappedLabel(rows.join(QLatin1Char('\n')), ui::TextRole::body, dialog,
                                         QStringLiteral("correctionDropped")));
    }
    // Comes after the texts are in place, because this call opens the dialog and takes it over.
    QCoro::Task<std::optional<QString>> asking = askReason(dialog);
    std::optional<QString> reason = co_await std::move(asking);
    co_return reason;
}

} // namespace tandivo::sales

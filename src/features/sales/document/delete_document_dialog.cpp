/*
 * Asks for a deletion reason by configuring the shared ReasonDialog instead of defining a window
 * of its own. askDeletionReason fills in the wording, object names and limits, adds two warnings
 * to the message area, and then returns whatever askReason answers.
 */
#include "features/sales/document/delete_document_dialog.h"

#include "features/sales/document/document_actions.h"
#include "features/sales/document/reason_dialog.h"

#include "shared/ui/labels.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::sales {

namespace {

// A free function has no tr() of its own, so the context is spelled out. Translations are keyed by
// it: changing the string would make lookups miss and show the English source.
QString trDeletion(const char *text)
{
    return QCoreApplication::translate("tandivo::sales::DeleteDocumentDialog", text);
}

} // namespace

QCoro::Task<std::optional<QString>> askDeletionReason(QWidget *parent, QString orderNo)
{
    // A minLength of 0 leaves the lower bound to the caller, which has kMinReasonLength for it.
    auto *dialog = new ReasonDialog(
        parent,
        ReasonDialogSetup{.objectName = QStringLiteral("deleteDialog"),
                          .prefix = QStringLiteral("delete"),
                          .title = trDeletion("Delete %1?").arg(orderNo),
                          .caption = trDeletion("Why is it being deleted?"),
                          .placeholder = trDeletion("e.g. raised against the wrong customer, never issued"),
                          .cancelName = QStringLiteral("deleteKeep"),
                          .cancelLabel = trDeletion("Keep it"),
                          .acceptName = QStringLiteral("deleteConfirm"),
                          .acceptLabel = trDeletion("Delete"),
                          .maxLength = kMaxReasonLength,
                          .minLength = 0,
                          .destructive = true});
    // The warnings go in before askReason is called, so they are part of the layout from the
    // start.
    QVBoxLayout *body = dialog->messages();
    body->addWidget(
        ui::wrappedLabel(trDeletion("This removes the document and everything attached to it: its "
                                    "lines, its payments, and the accounting entries it posted. Any "
                                    "goods it took off the shelf go back, and any serial numbers it "
                                    "sold are freed."),
                         ui::TextRole::body, dialog));
    QLabel *gap =
        ui::wrappedLabel(trDeletion("The number %1 will not be reused, so there will be a gap in the "
                                    "sequence. Cancelling or correcting keeps the trail instead.")
                             .arg(orderNo),
                         ui::TextRole::note, dialog);
    body->addWidget(gap);
    QCoro::Task<std::optional<QString>> asking = askReason(dialog);
    // A Task can be moved but not copied. The dialog pointer is not used after this await.
    std::optional<QString> reason = co_await std::move(asking);
    co_return reason;
}

} // namespace tandivo::sales

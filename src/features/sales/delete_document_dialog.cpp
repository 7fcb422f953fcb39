/*
 * Builds the dialog that asks why a document is to be deleted and wraps it in a coroutine that
 * hands back the answer. The constructor lays out the warnings, the reason field and two buttons
 * that end the dialog as rejected or accepted. askDeletionReason opens it, suspends until it
 * finishes or disappears, and then finds the field again by its object name, so that name must
 * stay the same in both places.
 */
#include "features/sales/delete_document_dialog.h"

#include "features/sales/document_actions.h"

#include "platform/finished_or_gone.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::sales {

DeleteDocumentDialog::DeleteDocumentDialog(QWidget *parent, const QString &orderNo) : QDialog(parent)
{
    setObjectName(QStringLiteral("deleteDialog"));
    const QString title = tr("Delete %1?").arg(orderNo);
    setWindowTitle(title);
    setMinimumWidth(420);
    setMaximumWidth(560);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(ui::wrappedLabel(title, ui::TextRole::title, this));
    column->addWidget(ui::wrappedLabel(tr("This removes the document and everything attached to it: its "
                                          "lines, its payments, and the accounting "
                                          "entries it posted. Any goods it took off the shelf go back, and "
                                          "any serial numbers it sold are freed."),
                                       ui::TextRole::body, this));
    QLabel *gap =
        ui::wrappedLabel(tr("The number %1 will not be reused, so there will be a gap in the sequence. "
                            "Cancelling or correcting keeps the trail instead.")
                             .arg(orderNo),
                         ui::TextRole::caption, this);
    QFont italic = gap->font();
    italic.setItalic(true);
    gap->setFont(italic);
    column->addWidget(gap);
    column->addWidget(ui::label(tr("Why is it being deleted?"), ui::TextRole::label, this));
    auto *reason = new QLineEdit(this);
    reason->setObjectName(QStringLiteral("deleteReason"));
    reason->setPlaceholderText(tr("e.g. raised against the wrong customer, never issued"));
    // Caps the input while typing, so the counter below cannot pass its limit; no minimum is
    // enforced here, and an accepted reason can be empty.
    reason->setMaxLength(kMaxReasonLength);
    column->addWidget(reason);
    QLabel *counter = ui::label(QStringLiteral("0/%1").arg(kMaxReasonLength), ui::TextRole::helper, this);
    counter->setAlignment(Qt::AlignRight);
    column->addWidget(counter);
    // The label is also the context object, so the connection ends with it and the lambda cannot
    // use a dead pointer. It counts the raw text, spaces included, while the answer is trimmed
    // later.
    connect(reason, &QLineEdit::textChanged, counter, [counter](const QString &t) {
        counter->setText(QStringLiteral("%1/%2").arg(t.size()).arg(kMaxReasonLength));
    });

    QPushButton *keep = ui::button(ui::ButtonRole::text, QStringLiteral("deleteKeep"), tr("Keep it"), this);
    QPushButton *remove =
        ui::button(ui::ButtonRole::filled, QStringLiteral("deleteConfirm"), tr("Delete"), this);
    ui::setTone(remove, ui::Tone::error);
    // Push buttons in a QDialog are auto-default, so without these two calls Enter in the reason
    // field would click one of them.
    keep->setAutoDefault(false);
    remove->setAutoDefault(false);
    connect(keep, &QPushButton::clicked, this, &QDialog::reject);
    connect(remove, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(keep);
    buttons->addWidget(remove);
    column->addLayout(buttons);
    reason->setFocus();
}

// The order number is taken by value because the coroutine keeps its own copy across the
// suspension.
QCoro::Task<std::optional<QString>> askDeletionReason(QWidget *parent, QString orderNo)
{
    auto *dialog = new DeleteDocumentDialog(parent, orderNo);
    // Turns null if the dialog is destroyed during the wait, for instance together with its
    // parent.
    QPointer<DeleteDocumentDialog> guard(dialog);
    auto ended = platform::finishedOrGone(dialog);
    dialog->open();
    const std::optional<int> result = co_await std::move(ended);
    std::optional<QString> reason;
    if (guard) {
        // Only an explicit accept yields a reason; a rejection, an empty result or a vanished
        // dialog leaves it unset.
        if (result && *result == QDialog::Accepted)
            reason = guard->findChild<QLineEdit *>(QStringLiteral("deleteReason"))->text().trimmed();
        guard->deleteLater();
    }
    co_return reason;
}

} // namespace tandivo::sales

/*
 * Shows a receipt in the shared dialog frame and prints it without closing. The constructor fills
 * the frame's body and buttons, print() runs detached from the button, and showReceiptText()
 * returns once the dialog has ended, whatever its result.
 */
#include "features/sales/refunds/receipt_text_dialog.h"

#include "services/documents/receipt_printing.h"

#include "core/async.h"
#include "services/scope/app_scope.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::sales {

ReceiptTextDialog::ReceiptTextDialog(QWidget *parent, AppScope &scope, const ReceiptDialogText &text)
    : DialogFrame(parent, {.objectName = QStringLiteral("receiptDialog"),
                           .title = text.title,
                           .width = ui::DialogWidth::content,
                           .titleName = QStringLiteral("receiptTitle")}),
      m_scope(scope), m_receipt(text.receipt)
{
    setWindowModality(Qt::WindowModal);
    setTitleGlyph(text.glyph, text.success ? ui::ColorRole::success : ui::ColorRole::primary);

    auto *receipt = new QPlainTextEdit(this);
    receipt->setObjectName(QStringLiteral("receiptText"));
    receipt->setReadOnly(true);
    receipt->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The columns line up only in a font of even width, and only while lines are not wrapped.
    ui::setTextRole(receipt, ui::TextRole::mono);
    receipt->setPlainText(text.receipt);
    body()->addWidget(receipt, 1);

    // Printing keeps the receipt open; the closing button ends it as done.
    const auto addClose = [this, &text] {
        QPushButton *close = addButton(ui::ButtonRole::text, QStringLiteral("closeReceipt"), text.closeLabel);
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        return close;
    };
    QPushButton *close = text.printFirst ? nullptr : addClose();
    m_print = addButton(ui::ButtonRole::filled, QStringLiteral("printReceipt"), tr("Print"), Glyph::print);
    connect(m_print, &QPushButton::clicked, this, [this] { startDetached(print()); });
    if (text.printFirst)
        close = addClose();
    // Both buttons exist by now. With printFirst Enter closes the receipt, otherwise it prints.
    setDefaultButton(text.printFirst ? close : m_print);
    // Wide enough for the 42 columns.
    const int columns =
        QFontMetrics(ui::font(ui::TextRole::mono)).horizontalAdvance(QString(44, QLatin1Char('M')));
    // Measured with the font of the same text role as the receipt; the two extra characters and
    // the 80 pixels leave room around the text.
    resize(columns + 80, 560);
}

QCoro::Task<> ReceiptTextDialog::print()
{
    // One press, one job.
    m_print->setEnabled(false);
    // The wait can outlast the dialog, so the button is enabled again only if `self` still stands,
    // after a success and a failure alike.
    QPointer<ReceiptTextDialog> self(this);
    QCoro::Task<> printing = documents::printReceiptText(m_scope.devices(), m_receipt);
    ui::OnFailure onFailure = ui::OnFailure::snackBar(tr("Print failed: "));
    co_await ui::guarded(this, std::move(printing), std::move(onFailure));
    if (self)
        m_print->setEnabled(true);
}

// Does nothing without a parent. `text` is a copy owned by the coroutine, so the reference passed
// to the constructor is valid.
QCoro::Task<> showReceiptText(QWidget *parent, AppScope &scope, ReceiptDialogText text)
{
    if (!parent)
        co_return;
    QCoro::Task<std::optional<int>> shown = ui::showDialog(new ReceiptTextDialog(parent, scope, text));
    co_await std::move(shown);
}

} // namespace tandivo::sales

/*
 * Shows a recorded sale with its change and receipt text, and prints the receipt on request. The
 * dialog keeps the sale, so the same receipt can be printed again. Each print copies the text and
 * page out of the dialog first, then lets the printer's abilities decide which of them is used.
 * Opening and printing are both coroutines, and a print may outlast the dialog that started it.
 */
#include "features/pos/checkout/sale_complete_dialog.h"

#include "core/async.h"
#include "core/format.h"
#include "services/documents/document_printing.h"
#include "services/documents/receipt_printing.h"
#include "shared/icons.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/guarded.h"
#include "shared/ui/user_message.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::pos {

namespace {

// On the receipt printer when it takes raw text, else as a page.
QCoro::Task<> printReceipt(devices::Devices &devices, QString text, QString html)
{
    // The text and page are taken by value, so they live in this coroutine across the waits even
    // if the dialog is gone. The devices are only referred to and must outlive the print.
    QCoro::Task<bool> asked = documents::rawReceiptSupported(devices);
    const bool raw = co_await std::move(asked);
    QCoro::Task<> printed =
        raw ? documents::printReceiptText(devices, text) : documents::printHtmlDocument(devices, html);
    co_await std::move(printed);
}

} // namespace

SaleCompleteDialog::SaleCompleteDialog(devices::Devices &devices, PaymentResult payment, RecordedSale sale,
                                       QWidget *parent)
    : DialogFrame(parent, {.objectName = QStringLiteral("saleCompleteDialog"),
                           .title = tr("Paid · %1").arg(payment.methodLabel()),
                           .width = ui::DialogWidth::content}),
      m_devices(devices), m_sale(std::move(sale))
{
    setTitleGlyph(Glyph::checkCircle, ui::ColorRole::success);
    if (payment.change > 0) {
        QLabel *change = ui::label(tr("Change: GHS %1").arg(format::fixed(payment.change, 2)),
                                   ui::TextRole::title, this, QStringLiteral("changeDue"));
        ui::setEmphasis(change, true);
        body()->addWidget(change);
    }
    auto *receipt = new QPlainTextEdit(m_sale.receiptText, this);
    receipt->setObjectName(QStringLiteral("receiptText"));
    receipt->setReadOnly(true);
    // Wrapping would break the receipt's columns; a longer line scrolls instead.
    receipt->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui::setTextRole(receipt, ui::TextRole::mono);
    // The receipt is 42 columns wide, so room for 44 leaves two to spare.
    const int columns =
        QFontMetrics(ui::font(ui::TextRole::mono)).horizontalAdvance(QString(44, QLatin1Char('M')));
    receipt->setMinimumSize(columns + 24, 360);
    body()->addWidget(receipt, 1);

    // Printing keeps the dialog open; "New Order" ends it.
    m_print = addButton(ui::ButtonRole::outlined, QStringLiteral("printReceipt"), tr("Print"), Glyph::print);
    connect(m_print, &QPushButton::clicked, this, [this] { startDetached(print()); });
    QPushButton *next = addConfirmButton(QStringLiteral("newOrder"), tr("New Order"));
    next->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> SaleCompleteDialog::print()
{
    // Both pointers turn null if their widget is destroyed during the print. Without a parent, the
    // dialog itself takes the failure message.
    QPointer<SaleCompleteDialog> self(this);
    QPointer<QWidget> window(parentWidget() ? parentWidget() : this);
    // Disabled until this print has ended, so a second click cannot start another beside it.
    m_print->setEnabled(false);
    devices::Devices &devices = m_devices;
    // Copied before the wait, because m_sale goes away with the dialog.
    const QString text = m_sale.receiptText;
    const QString html = m_sale.receipt.html();
    // The failure goes to the till's window: the dialog may be closed by then.
    QCoro::Task<> printing = printReceipt(devices, text, html);
    QCoro::Task<bool> printed =
        ui::guarded(window, std::move(printing), ui::OnFailure::snackBar(tr("Print failed: ")));
    co_await std::move(printed);
    if (self)
        m_print->setEnabled(true); // the receipt can be printed again
}

QCoro::Task<> showSaleComplete(QWidget *till, devices::Devices &devices, PaymentResult payment,
                               RecordedSale sale)
{
    // The dialog's answer is dropped: the sale is already recorded, so it makes no difference how
    // the dialog was closed.
    QCoro::Task<std::optional<int>> shown =
        ui::showDialog(new SaleCompleteDialog(devices, std::move(payment), std::move(sale), till));
    co_await std::move(shown);
}

} // namespace tandivo::pos

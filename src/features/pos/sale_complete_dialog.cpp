/*
 * Shows the receipt of a paid sale and lets the till print it repeatedly before going on to the
 * next order. The caller awaits showSaleComplete, which opens the dialog and resumes once it has
 * been closed or destroyed; how it was closed is not reported. Printing runs as a detached
 * coroutine beside that wait and may outlast the dialog, so it works from local copies and guarded
 * pointers.
 */
#include "features/pos/sale_complete_dialog.h"

#include "core/async.h"
#include "core/format.h"
#include "platform/finished_or_gone.h"
#include "services/documents/document_printing.h"
#include "services/documents/receipt_printing.h"
#include "shared/icons.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/user_message.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::pos {

SaleCompleteDialog::SaleCompleteDialog(hardware::Devices &devices, PaymentResult payment, RecordedSale sale,
                                       QWidget *parent)
    : QDialog(parent), m_devices(devices), m_sale(std::move(sale))
{
    setObjectName(QStringLiteral("saleCompleteDialog"));
    const QString title = tr("Paid · %1").arg(payment.methodLabel());
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    head->addWidget(icons::label(Glyph::checkCircle, 24, ui::color(ui::ColorRole::success), this));
    head->addWidget(ui::label(title, ui::TextRole::title, this, QStringLiteral("dialogTitle")), 1);
    column->addLayout(head);
    if (payment.change > 0) {
        QLabel *change = ui::label(tr("Change: GHS %1").arg(format::fixed(payment.change, 2)),
                                   ui::TextRole::body, this, QStringLiteral("changeDue"));
        QFont big = change->font();
        big.setPixelSize(16);
        big.setBold(true);
        change->setFont(big);
        column->addWidget(change);
    }
    auto *receipt = new QPlainTextEdit(m_sale.receiptText, this);
    receipt->setObjectName(QStringLiteral("receiptText"));
    receipt->setReadOnly(true);
    receipt->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    receipt->setFont(mono);
    // The font has a fixed pitch, so 44 times the width of an M is room for 44 characters, two
    // more than the 42 columns saleReceipt sets. Lines do not wrap, so a narrower box would have
    // to be scrolled sideways.
    const int columns = QFontMetrics(mono).horizontalAdvance(QString(44, QLatin1Char('M')));
    receipt->setMinimumSize(columns + 24, 360);
    column->addWidget(receipt, 1);

    m_print = ui::button(ui::ButtonRole::outlined, QStringLiteral("printReceipt"), tr("Print"), this);
    m_print->setIcon(icons::icon(Glyph::print, 18));
    // An auto-default button takes Enter while it has the focus; with that off, Enter still means
    // "New Order" after a print.
    m_print->setAutoDefault(false);
    QPushButton *next = ui::button(ui::ButtonRole::filled, QStringLiteral("newOrder"), tr("New Order"), this);
    next->setDefault(true);
    // print() catches its own failures, so nothing has to await it here.
    connect(m_print, &QPushButton::clicked, this, [this] { startDetached(print()); });
    connect(next, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_print);
    buttons->addWidget(next);
    column->addLayout(buttons);
    next->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> SaleCompleteDialog::print()
{
    QPointer<SaleCompleteDialog> self(this);
    // Messages go to the parent when there is one, so a failed print is still reported after the
    // dialog has closed.
    QPointer<QWidget> window(parentWidget() ? parentWidget() : this);
    m_print->setEnabled(false);
    // Read before the first co_await: the dialog may be deleted while the printer works, and its
    // members with it.
    hardware::Devices &devices = m_devices;
    const QString text = m_sale.receiptText;
    const QString html = m_sale.receipt.html();
    try {
        QCoro::Task<bool> asked = documents::rawReceiptSupported(devices);
        const bool raw = co_await std::move(asked);
        QCoro::Task<> printed =
            raw ? documents::printReceiptText(devices, text) : documents::printHtmlDocument(devices, html);
        co_await std::move(printed);
    } catch (...) {
        if (window)
            SnackBar::show(window, tr("Print failed: %1").arg(ui::userMessage(std::current_exception())));
    }
    if (self)
        m_print->setEnabled(true); // the receipt can be printed again
}

QCoro::Task<> showSaleComplete(QWidget *till, hardware::Devices &devices, PaymentResult payment,
                               RecordedSale sale)
{
    auto *dialog = new SaleCompleteDialog(devices, std::move(payment), std::move(sale), till);
    QPointer<SaleCompleteDialog> guard(dialog);
    // The wait is set up before open(), so it is already listening when the dialog can first
    // finish.
    auto ended = platform::finishedOrGone(dialog);
    dialog->open();
    co_await std::move(ended);
    // Null when the till was destroyed first and took its child dialog along.
    if (guard)
        guard->deleteLater();
}

} // namespace tandivo::pos

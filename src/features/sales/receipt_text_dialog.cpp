/*
 * Shows a receipt as fixed-width text and prints it on request. showReceiptText() opens the dialog
 * and waits until it has ended; meanwhile each press of the print button starts print(), which
 * leaves the dialog open. The text shown and the text printed are the same one, kept in m_receipt
 * for printing.
 */
#include "features/sales/receipt_text_dialog.h"

#include "services/documents/receipt_printing.h"

#include "core/async.h"
#include "platform/finished_or_gone.h"
#include "services/scope/app_scope.h"
#include "shared/ui/buttons.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::sales {

ReceiptTextDialog::ReceiptTextDialog(QWidget *parent, AppScope &scope, const ReceiptDialogText &text)
    : QDialog(parent), m_scope(scope), m_receipt(text.receipt),
      m_print(
          ui::button(ui::ButtonRole::filled, QStringLiteral("printReceipt"), tr("Print"), this, Glyph::print))
{
    setObjectName(QStringLiteral("receiptDialog"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(text.title);

    auto *heading = new QHBoxLayout;
    heading->addWidget(icons::label(
        text.glyph, 24, ui::color(text.success ? ui::ColorRole::success : ui::ColorRole::primary), this));
    heading->addWidget(ui::label(text.title, ui::TextRole::title, this, QStringLiteral("receiptTitle")), 1);

    auto *receipt = new QPlainTextEdit(this);
    receipt->setObjectName(QStringLiteral("receiptText"));
    receipt->setReadOnly(true);
    // Wrapping would break the receipt's columns; a line that is too long scrolls instead. The
    // fixed font below keeps the characters lined up.
    receipt->setLineWrapMode(QPlainTextEdit::NoWrap);
    receipt->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    receipt->setPlainText(text.receipt);

    auto *close = ui::button(ui::ButtonRole::text, QStringLiteral("closeReceipt"), text.closeLabel, this);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    // printFirst decides both the order of the buttons and the default: with it Enter closes,
    // without it Enter prints.
    if (text.printFirst) {
        actions->addWidget(m_print);
        actions->addWidget(close);
        close->setDefault(true);
    } else {
        actions->addWidget(close);
        actions->addWidget(m_print);
        m_print->setDefault(true);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(receipt, 1);
    layout->addLayout(actions);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_print, &QPushButton::clicked, this, [this] { startDetached(print()); });
    // Wide enough for the 42 columns.
    const int columns = QFontMetrics(receipt->font()).horizontalAdvance(QString(44, QLatin1Char('M')));
    // 44 characters leave two to spare, and the 80 pixels are for what surrounds the text. At 8
    // pixels a character that makes 44 x 8 + 80 = 432.
    resize(columns + 80, 560);
}

QCoro::Task<> ReceiptTextDialog::print()
{
    // One press, one job.
    m_print->setEnabled(false);
    // The dialog can be closed and deleted while the job runs, so the button is touched again only
    // if `self` still stands. It comes back after a failure too, which allows another try.
    QPointer<ReceiptTextDialog> self(this);
    QCoro::Task<> printing = documents::printReceiptText(m_scope.devices(), m_receipt);
    ui::OnFailure onFailure = ui::OnFailure::snackBar(tr("Print failed: "));
    co_await ui::guarded(this, std::move(printing), std::move(onFailure));
    if (self)
        m_print->setEnabled(true);
}

// `text` is taken by value so that it lives as long as the coroutine. Without a parent nothing is
// shown and the task ends at once.
QCoro::Task<> showReceiptText(QWidget *parent, AppScope &scope, ReceiptDialogText text)
{
    if (!parent)
        co_return;
    auto *dialog = new ReceiptTextDialog(parent, scope, text);
    // The dialog deletes itself on closing, so it must not be used after the wait.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Created before open(), so the watch is in place before the dialog can end.
    auto ended = platform::finishedOrGone(dialog);
    dialog->open();
    co_await std::move(ended);
}

} // namespace tandivo::sales

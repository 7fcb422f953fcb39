/*
 * Shows a delivery note as fixed-width text and prints it on request. The print button starts
 * print() as a detached coroutine, which marks the button busy, waits for the printer and reports
 * a failure in a snack bar. showDeliveryNote() opens the dialog and waits until it has finished or
 * been destroyed. The dialog keeps only a reference to the devices, so they must outlive it.
 */
#include "features/pos/delivery_note_dialog.h"

#include "core/async.h"
#include "platform/finished_or_gone.h"
#include "services/documents/receipt_printing.h"
#include "shared/empty_state.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"
#include "shared/ui/user_message.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::pos {

DeliveryNoteDialog::DeliveryNoteDialog(QWidget *parent, hardware::Devices &devices, QString text)
    : QDialog(parent), m_devices(devices), m_text(std::move(text)),
      m_print(new ui::BusyButton(QStringLiteral("print"), tr("Print"), this))
{
    setObjectName(QStringLiteral("deliveryNoteDialog"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Delivery Note"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ui::label(tr("Delivery Note"), ui::TextRole::title, this, QStringLiteral("title")));
    auto *view = new QPlainTextEdit(this);
    view->setObjectName(QStringLiteral("noteText"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setPlainText(m_text);
    layout->addWidget(view, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *close = ui::button(ui::ButtonRole::text, QStringLiteral("close"), tr("Close"), this);
    m_print->setIcon(icons::icon(Glyph::print, 18, ui::color(ui::ColorRole::onPrimary)));
    actions->addWidget(close);
    actions->addWidget(m_print);
    layout->addLayout(actions);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_print, &QPushButton::clicked, this, [this] { startDetached(print()); });
    m_print->setDefault(true);
    // Wide enough for the 42 columns.
    const int columns = QFontMetrics(view->font()).horizontalAdvance(QString(44, QLatin1Char('M')));
    // Two columns to spare plus 80 pixels for what surrounds the text: at 8 pixels a character, 44
    // * 8 + 80 = 432.
    resize(columns + 80, 560);
}

QCoro::Task<> DeliveryNoteDialog::print()
{
    if (m_print->isBusy())
        co_return;
    // The dialog can be closed and deleted while the printer works, so self is tested after the
    // wait, before any member is touched.
    QPointer<DeliveryNoteDialog> self(this);
    m_print->setBusy(true);
    std::exception_ptr failure;
    try {
        QCoro::Task<> printing = documents::printReceiptText(m_devices, m_text);
        co_await std::move(printing);
    } catch (...) {
        // Kept rather than handled here, so that success and failure both pass the check on self
        // and the reset of the busy button. If the dialog is gone, the failure is not shown.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_print->setBusy(false);
    if (failure)
        showErrorSnackBar(this, tr("Print failed: %1").arg(ui::userMessage(failure)));
}

QCoro::Task<> showDeliveryNote(QWidget *parent, hardware::Devices &devices, QString text)
{
    auto *dialog = new DeliveryNoteDialog(parent, devices, std::move(text));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Set up before open(), so that the wait covers the dialog's whole time on screen. The dialog
    // deletes itself on close and must not be used after the wait.
    auto ended = platform::finishedOrGone(dialog);
    dialog->open();
    co_await std::move(ended);
}

} // namespace tandivo::pos

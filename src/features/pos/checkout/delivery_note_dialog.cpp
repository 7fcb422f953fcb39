/*
 * Shows the note's text in a read-only view and prints that same text on request. A click starts
 * print() as a detached task, which holds the button busy while the receipt text goes to the
 * devices and frees it afterwards if the dialog still exists. showDeliveryNote() creates the
 * dialog and waits until it is done.
 */
#include "features/pos/checkout/delivery_note_dialog.h"

#include "core/async.h"
#include "services/documents/receipt_printing.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"
#include "shared/ui/guarded.h"
#include "shared/ui/user_message.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::pos {

DeliveryNoteDialog::DeliveryNoteDialog(QWidget *parent, devices::Devices &devices, QString text)
    : DialogFrame(parent, {.objectName = QStringLiteral("deliveryNoteDialog"),
                           .title = tr("Delivery Note"),
                           .width = ui::DialogWidth::content,
                           .titleName = QStringLiteral("title")}),
      m_devices(devices), m_text(std::move(text))
{
    setWindowModality(Qt::WindowModal);
    auto *view = new QPlainTextEdit(this);
    view->setObjectName(QStringLiteral("noteText"));
    view->setReadOnly(true);
    // Wrapping would break the receipt's columns in a narrow window, so long lines scroll sideways
    // instead.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui::setTextRole(view, ui::TextRole::mono);
    view->setPlainText(m_text);
    body()->addWidget(view, 1);
    addDismissButton(QStringLiteral("close"), tr("Close"));
    // Printing keeps the note open, to print it again.
    m_print = new ui::BusyButton(QStringLiteral("print"), tr("Print"), this);
    m_print->setIcon(icons::icon(Glyph::print, 18, ui::color(ui::ColorRole::onPrimary)));
    addButton(m_print);
    setDefaultButton(m_print);
    connect(m_print, &QPushButton::clicked, this, [this] { startDetached(print()); });
    // Wide enough for the 42 columns.
    const int columns =
        QFontMetrics(ui::font(ui::TextRole::mono)).horizontalAdvance(QString(44, QLatin1Char('M')));
    resize(columns + 80, 560);
}

QCoro::Task<> DeliveryNoteDialog::print()
{
    // A click that arrives while a print is running is dropped, so two prints of the note never
    // overlap.
    if (m_print->isBusy())
        co_return;
    // The cashier may close the note during the wait below, so the coroutine must check that the
    // dialog still lives before it touches a member again.
    QPointer<DeliveryNoteDialog> self(this);
    m_print->setBusy(true);
    QCoro::Task<> printing = documents::printReceiptText(m_devices, m_text);
    QCoro::Task<bool> printed =
        ui::guarded(this, std::move(printing), ui::OnFailure::snackBar(tr("Print failed: ")));
    co_await std::move(printed);
    if (self)
        m_print->setBusy(false);
}

QCoro::Task<> showDeliveryNote(QWidget *parent, devices::Devices &devices, QString text)
{
    QCoro::Task<std::optional<int>> shown =
        ui::showDialog(new DeliveryNoteDialog(parent, devices, std::move(text)));
    co_await std::move(shown);
}

} // namespace tandivo::pos

/*
 * Asks the user to confirm a refund and choose how the money goes back. The constructor lays out
 * the order number, the total and one chip for each payment word; confirmRefund shows the dialog
 * through ui::askDialog and hands back the chosen word, read from the dialog by method(). The
 * dialog sends nothing itself, so its caller acts on the answer.
 */
#include "features/sales/refunds/refund_confirm_dialog.h"

#include "features/sales/refunds/sale_texts.h"

#include "shared/icons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::sales {

RefundConfirmDialog::RefundConfirmDialog(QWidget *parent, const QString &orderNo, double total)
    : DialogFrame(parent, {.objectName = QStringLiteral("refundConfirmDialog"),
                           .title = tr("Confirm Refund"),
                           .width = ui::DialogWidth::narrow,
                           .growsWithContent = true}),
      m_methods(new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("refundMethod"), this))
{
    // Window modality blocks the window the dialog belongs to, not the application's other
    // windows.
    setWindowModality(Qt::WindowModal);
    setTitleGlyph(Glyph::assignmentReturn, ui::ColorRole::error);

    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(ui::label(tr("Refund total"), ui::TextRole::body, this), 1);
    QLabel *amount =
        ui::label(ghsMoney(total), ui::TextRole::error, this, QStringLiteral("refundConfirmTotal"));
    ui::setEmphasis(amount, true);
    totalRow->addWidget(amount);

    // Each word is both the chip's key and its label and is not passed through tr(), so the word
    // shown is also the one method() reports and the refund draft carries.
    for (const QString &word : {QStringLiteral("Cash"), QStringLiteral("Card"),
                                QStringLiteral("Mobile Money"), QStringLiteral("Bank")})
        m_methods->addChip(word, word);

    QVBoxLayout *layout = body();
    layout->addWidget(ui::label(tr("Refunding against ") + orderNo, ui::TextRole::body, this,
                                QStringLiteral("refundAgainst")));
    layout->addLayout(totalRow);
    layout->addWidget(ui::label(tr("Refund via"), ui::TextRole::label, this));
    layout->addWidget(m_methods);
    // Money leaves the drawer: Enter alone does not confirm.
    addDismissButton(QStringLiteral("refundCancel"), tr("Cancel"));
    addConfirmButton(QStringLiteral("refundConfirm"), tr("Confirm Refund"), ui::Confirm::destructive);
}

QString RefundConfirmDialog::method() const
{
    return m_methods->current();
}

QCoro::Task<std::optional<QString>> confirmRefund(QWidget *parent, QString orderNo, double total)
{
    // Without a parent no dialog is made, and the caller gets the same empty answer as for a
    // cancel.
    if (!parent)
        co_return std::nullopt;
    // This reader takes the answer out of the dialog, so the coroutine keeps no dialog pointer of
    // its own across the wait.
    std::function<QString(const RefundConfirmDialog &)> methodOf = &RefundConfirmDialog::method;
    QCoro::Task<std::optional<QString>> asking =
        ui::askDialog(new RefundConfirmDialog(parent, orderNo, total), std::move(methodOf));
    std::optional<QString> method = co_await std::move(asking);
    co_return method;
}

} // namespace tandivo::sales

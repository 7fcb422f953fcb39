/*
 * Asks for a last confirmation of a refund and for the way the money goes back. confirmRefund()
 * opens the dialog, waits for its end and returns the chosen method, or nothing when it was
 * cancelled or went away. The dialog only reports the choice; it makes no refund itself.
 */
#include "features/sales/refund_confirm_dialog.h"

#include "features/sales/sale_texts.h"

#include "platform/finished_or_gone.h"
#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::sales {

RefundConfirmDialog::RefundConfirmDialog(QWidget *parent, const QString &orderNo, double total)
    : QDialog(parent),
      m_methods(new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("refundMethod"), this))
{
    setObjectName(QStringLiteral("refundConfirmDialog"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Confirm Refund"));

    auto *heading = new QHBoxLayout;
    heading->addWidget(icons::label(Glyph::assignmentReturn, 24, ui::color(ui::ColorRole::error), this));
    heading->addWidget(ui::label(tr("Confirm Refund"), ui::TextRole::title, this), 1);

    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(ui::label(tr("Refund total"), ui::TextRole::body, this), 1);
    QLabel *amount =
        ui::label(ghsMoney(total), ui::TextRole::error, this, QStringLiteral("refundConfirmTotal"));
    // Starts from the label's own font, so that only the weight changes.
    QFont bold = amount->font();
    bold.setBold(true);
    amount->setFont(bold);
    totalRow->addWidget(amount);

    // Each word is both arguments of its chip and is not translated, so method() gives back the
    // text as written here, such as "Mobile Money". Changing a word changes what the caller
    // receives.
    for (const QString &word : {QStringLiteral("Cash"), QStringLiteral("Card"),
                                QStringLiteral("Mobile Money"), QStringLiteral("Bank")})
        m_methods->addChip(word, word);

    auto *cancel = ui::button(ui::ButtonRole::text, QStringLiteral("refundCancel"), tr("Cancel"), this);
    auto *confirm =
        ui::button(ui::ButtonRole::filled, QStringLiteral("refundConfirm"), tr("Confirm Refund"), this);
    ui::setTone(confirm, ui::Tone::error);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(cancel);
    actions->addWidget(confirm);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addLayout(heading);
    layout->addWidget(ui::label(tr("Refunding against ") + orderNo, ui::TextRole::body, this,
                                QStringLiteral("refundAgainst")));
    layout->addLayout(totalRow);
    layout->addWidget(ui::label(tr("Refund via"), ui::TextRole::label, this));
    layout->addWidget(m_methods);
    layout->addLayout(actions);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    // Money leaves the drawer: Enter alone does not confirm.
    cancel->setDefault(true);
    setMinimumWidth(380);
}

QString RefundConfirmDialog::method() const
{
    return m_methods->current();
}

// The order number is taken by value because the coroutine may outlive the caller's string.
QCoro::Task<std::optional<QString>> confirmRefund(QWidget *parent, QString orderNo, double total)
{
    if (!parent)
        co_return std::nullopt;
    // Parent and dialog can each be destroyed during the wait, so both are watched and neither raw
    // pointer is used afterwards.
    QPointer<QWidget> context(parent);
    auto *dialog = new RefundConfirmDialog(parent, orderNo, total);
    QPointer<RefundConfirmDialog> guard(dialog);
    auto ended = platform::finishedOrGone(dialog);
    dialog->open();
    const std::optional<int> result = co_await std::move(ended);
    std::optional<QString> method;
    // An empty `result` never equals Accepted, so a dialog that vanished counts as cancelled. The
    // method is read while the dialog still exists, before it is released below.
    if (guard && context && result == QDialog::Accepted)
        method = guard->method();
    // The dialog is not set to delete itself on closing, since its chips are still needed after
    // that. Releasing it is therefore up to this function, whatever the answer was.
    if (guard)
        guard->deleteLater();
    co_return method;
}

} // namespace tandivo::sales

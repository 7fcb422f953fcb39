/*
 * Asks for the reason of a correction and hands it back through a coroutine. askCorrectionReason()
 * opens the dialog, waits without blocking until it ends or is destroyed, and returns the trimmed
 * reason, or none when the user cancels or the dialog is gone. The button and the Enter key both
 * go through tryAccept(), which refuses a reason that is too short. The dialog itself corrects
 * nothing: acting on the reason is left to the caller.
 */
#include "features/sales/correction_dialog.h"

#include "core/quantities.h"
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

CorrectionDialog::CorrectionDialog(QWidget *parent, const QString &orderNo,
                                   const QList<SalesOrderLine> &dropped)
    : QDialog(parent), m_reason(new QLineEdit(this))
{
    setObjectName(QStringLiteral("correctionDialog"));
    setWindowTitle(tr("Correct this document"));
    setMinimumWidth(420);
    setMaximumWidth(560);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(ui::wrappedLabel(tr("Correct this document"), ui::TextRole::title, this));
    column->addWidget(ui::wrappedLabel(
        orderNo + tr(" keeps its number and is marked corrected. It is reversed in full — stock goes back "
                     "and the payment is undone — and a new document is issued with what you have entered."),
        ui::TextRole::body, this, QStringLiteral("correctionMessage")));

    // With nothing dropped, neither the warning nor the list takes up room.
    if (!dropped.isEmpty()) {
        QStringList rows;
        for (const SalesOrderLine &l : dropped)
            rows.append(QStringLiteral("• %1 × %2").arg(l.description, qtyText(l.quantity)));
        column->addWidget(ui::wrappedLabel(
            tr("These lines name a product that no longer exists and are left out of the new document:"),
            ui::TextRole::warning, this));
        column->addWidget(ui::wrappedLabel(rows.join(QLatin1Char('\n')), ui::TextRole::body, this,
                                           QStringLiteral("correctionDropped")));
    }

    column->addWidget(ui::label(tr("Reason"), ui::TextRole::label, this));
    m_reason->setObjectName(QStringLiteral("correctionReason"));
    m_reason->setPlaceholderText(tr("e.g. price entered with an extra zero"));
    m_reason->setMaxLength(maxReason);
    column->addWidget(m_reason);
    QLabel *count = ui::label(QStringLiteral("0/%1").arg(maxReason), ui::TextRole::helper, this,
                              QStringLiteral("correctionCount"));
    count->setAlignment(Qt::AlignRight);
    column->addWidget(count);
    // The count takes the text as typed, outer spaces included, while reason() trims it: two
    // spaces, "ab" and one space count as 5 but give a reason of 2.
    connect(m_reason, &QLineEdit::textChanged, count, [count](const QString &t) {
        count->setText(QStringLiteral("%1/%2").arg(t.size()).arg(maxReason));
    });

    QPushButton *cancel =
        ui::button(ui::ButtonRole::text, QStringLiteral("correctionCancel"), tr("Cancel"), this);
    QPushButton *accept =
        ui::button(ui::ButtonRole::filled, QStringLiteral("correctionAccept"), tr("Correct it"), this);
    // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would then
    // take over Enter. With that off, "Correct it" stays the default button wherever the focus is.
    cancel->setAutoDefault(false);
    accept->setAutoDefault(false);
    accept->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(accept, &QPushButton::clicked, this, &CorrectionDialog::tryAccept);
    connect(m_reason, &QLineEdit::returnPressed, this, &CorrectionDialog::tryAccept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(accept);
    column->addLayout(buttons);
    m_reason->setFocus();
}

QString CorrectionDialog::reason() const
{
    return m_reason->text().trimmed();
}

void CorrectionDialog::tryAccept()
{
    // At least three characters after trimming: "abc" passes, "ab" with spaces around it does not.
    // A shorter reason simply leaves the dialog open.
    if (reason().size() > 2)
        accept();
}

// The arguments are taken by value, so the coroutine holds its own copies however long the wait
// lasts.
QCoro::Task<std::optional<QString>> askCorrectionReason(QWidget *parent, QString orderNo,
                                                        QList<SalesOrderLine> dropped)
{
    auto *dialog = new CorrectionDialog(parent, orderNo, dropped);
    // The parent may be destroyed during the wait and take the dialog with it. The guard is null
    // then, so after the wait only the guard may be used, not the raw pointer.
    QPointer<CorrectionDialog> guard(dialog);
    // The watch is set up before the dialog opens, so that its end cannot be missed.
    auto ended = platform::finishedOrGone(dialog);
    dialog->open();
    const std::optional<int> result = co_await std::move(ended);
    std::optional<QString> reason;
    if (guard) {
        if (result && *result == QDialog::Accepted)
            reason = guard->reason();
        // Closing only hides the dialog; without this it would stay alive until its parent goes.
        guard->deleteLater();
    }
    co_return reason;
}

} // namespace tandivo::sales

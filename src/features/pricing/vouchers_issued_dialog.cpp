/*
 * Shows the codes of the vouchers in a read-only box and closes on either button. codesText()
 * makes both the text in the box and the text for the clipboard, so the two match. showIssued()
 * opens the dialog, waits for it to close and ignores the result.
 */
#include "features/pricing/vouchers_issued_dialog.h"

#include "features/pricing/offer_fields.h"

#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::pricing {

VouchersIssuedDialog::VouchersIssuedDialog(QWidget *parent, const QList<Voucher> &issued)
    : DialogFrame(parent, {.objectName = QStringLiteral("vouchersIssuedDialog"),
                           .title = issued.size() == 1 ? tr("Voucher issued")
                                                       : tr("%1 vouchers issued").arg(issued.size()),
                           .titleName = QStringLiteral("title")})
{
    setWindowModality(Qt::WindowModal);
    body()->addWidget(ui::label(tr("Write these down or copy them now."), ui::TextRole::body, this));
    auto *codes = new QPlainTextEdit(this);
    codes->setObjectName(QStringLiteral("codes"));
    codes->setReadOnly(true);
    ui::setTextRole(codes, ui::TextRole::code);
    codes->setPlainText(codesText(issued));
    body()->addWidget(codes, 1);
    // Copying takes the codes and ends the dialog, as "Done" does.
    QPushButton *copy =
        addButton(ui::ButtonRole::text, QStringLiteral("copy"), tr("Copy"), Glyph::contentCopy);
    // The click handler holds its own copy of the text, since the list passed to the constructor
    // by reference may be gone when the button is pressed.
    const QString text = codesText(issued);
    connect(copy, &QPushButton::clicked, this, [this, text] {
        QGuiApplication::clipboard()->setText(text);
        accept();
    });
    addConfirmButton(QStringLiteral("done"), tr("Done"));
    resize(width(), 360);
}

// Breaks stand only between codes: A1 and B2 give two lines with no empty one after them, and an
// empty list gives an empty string.
QString VouchersIssuedDialog::codesText(const QList<Voucher> &issued)
{
    QStringList codes;
    for (const Voucher &v : issued)
        codes << v.code;
    return codes.join(u'\n');
}

QCoro::Task<> showIssued(QWidget *parent, QList<Voucher> issued)
{
    QCoro::Task<std::optional<int>> shown = ui::showDialog(new VouchersIssuedDialog(parent, issued));
    co_await std::move(shown);
}

} // namespace tandivo::pricing

#include "features/pricing/vouchers_issued_dialog.h"

#include "features/pricing/offer_fields.h"

#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"

#include "platform/finished_or_gone.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::pricing {

VouchersIssuedDialog::VouchersIssuedDialog(QWidget *parent, const QList<Voucher> &issued) : QDialog(parent)
{
    setObjectName(QStringLiteral("vouchersIssuedDialog"));
    setWindowModality(Qt::WindowModal);
    const QString title =
        issued.size() == 1 ? tr("Voucher issued") : tr("%1 vouchers issued").arg(issued.size());
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ui::label(title, ui::TextRole::title, this, QStringLiteral("title")));
    layout->addWidget(ui::label(tr("Write these down or copy them now."), ui::TextRole::body, this));
    auto *codes = new QPlainTextEdit(this);
    codes->setObjectName(QStringLiteral("codes"));
    codes->setReadOnly(true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(mono.pointSizeF() * 1.6);
    mono.setLetterSpacing(QFont::PercentageSpacing, 115);
    codes->setFont(mono);
    codes->setPlainText(codesText(issued));
    layout->addWidget(codes, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *copy =
        ui::button(ui::ButtonRole::text, QStringLiteral("copy"), tr("Copy"), this, Glyph::contentCopy);
    auto *done = ui::button(ui::ButtonRole::filled, QStringLiteral("done"), tr("Done"), this);
    actions->addWidget(copy);
    actions->addWidget(done);
    layout->addLayout(actions);
    const QString text = codesText(issued);
    connect(copy, &QPushButton::clicked, this, [this, text] {
        QGuiApplication::clipboard()->setText(text);
        accept();
    });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    done->setDefault(true);
    resize(420, 360);
}

QString VouchersIssuedDialog::codesText(const QList<Voucher> &issued)
{
    QStringList codes;
    for (const Voucher &v : issued)
        codes << v.code;
    return codes.join(u'\n');
}

QCoro::Task<> showIssued(QWidget *parent, QList<Voucher> issued)
{
    auto *dialog = new VouchersIssuedDialog(parent, issued);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto ended = platform::finishedOrGone(dialog);
    dialog->open();
    co_await std::move(ended);
}

} // namespace tandivo::pricing

/*
 * Shows one link as a QR code together with its text and a button that copies it. QrPicture
 * encodes the text once, when it is built, and each repaint only draws the stored symbol through
 * paintQr(). QrCard uses the same string for the code, the selectable label and the clipboard, so
 * the three agree. Neither class can change its text later: a different link takes a new card.
 */
#include "features/restaurant/qr/qr_card.h"

#include "features/restaurant/qr/qr_paint.h"

#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::restaurant {

QrPicture::QrPicture(const QString &data, int side, QWidget *parent) : QWidget(parent), m_symbol(qrSymbol(data))
{
    setObjectName(QStringLiteral("qrPicture"));
    // The fixed square keeps the size of the code's modules independent of the layout around it.
    setFixedSize(side, side);
    // A painted code tells a screen reader nothing, so the encoded text serves as its accessible
    // name.
    setAccessibleName(data);
}

void QrPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintQr(painter, rect(), m_symbol);
}

QrCard::QrCard(const QString &title, const QString &data, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("shopQrCard"));
    ui::setSurfaceRole(this, ui::SurfaceRole::elevatedCard);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    QLabel *heading = ui::wrappedLabel(title, ui::TextRole::rowTitle, this, QStringLiteral("qrTitle"));
    heading->setAlignment(Qt::AlignCenter);
    ui::setEmphasis(heading, true);
    column->addWidget(heading);
    column->addWidget(new QrPicture(data, side, this), 0, Qt::AlignHCenter);
    QLabel *link = ui::wrappedLabel(data, ui::TextRole::caption, this, QStringLiteral("qrLink"));
    link->setAlignment(Qt::AlignCenter);
    link->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(link);
    auto *copy = ui::button(ui::ButtonRole::outlined, QStringLiteral("copyLink"), tr("Copy link"), this,
                            Glyph::contentCopy);
    auto *open = ui::button(ui::ButtonRole::text, QStringLiteral("openLink"), tr("Open"), this, Glyph::language);
    // No page of this build answers the bare link yet.
    open->setToolTip(tr("Guests open the link with their phone's camera."));
    // The link is captured by value, as the constructor's reference may no longer be valid when
    // the click comes.
    connect(copy, &QPushButton::clicked, this, [this, data] {
        QGuiApplication::clipboard()->setText(data);
        SnackBar::show(this, tr("Self-order link copied."));
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(copy);
    buttons->addWidget(open);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

} // namespace tandivo::restaurant

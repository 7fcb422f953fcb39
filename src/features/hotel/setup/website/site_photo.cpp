/*
 * Draws a photo found by its address in the ProductPictures store, and the round button that can
 * lie over it. SitePhoto keeps the address but no image: each paint asks the store through
 * shows(), and pictureReady brings the next paint when the photo of this address has come.
 */
#include "features/hotel/setup/website/site_photo.h"

#include "services/catalog/product_pictures.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tandivo::hotel {

SitePhoto::SitePhoto(catalog::ProductPictures *pictures, const QString &objectName, QWidget *parent)
    : QWidget(parent), m_pictures(pictures)
{
    setObjectName(objectName);
    // The store may be null; shows() then answers cannotLoad for a set address. The signal carries
    // the address of whichever picture is ready, so others, including one set here earlier, cause
    // no repaint.
    if (m_pictures)
        connect(m_pictures, &catalog::ProductPictures::pictureReady, this, [this](const QString &address) {
            if (address == m_address)
                update();
        });
}

void SitePhoto::setAddress(const QString &address)
{
    m_address = address;
    setAccessibleDescription(address);
    update();
}

SitePhoto::Shows SitePhoto::shows() const
{
    if (m_address.isEmpty())
        return Shows::none;
    if (!m_pictures)
        return Shows::cannotLoad;
    // An empty address has already returned, so the store's none means it has nothing for a real
    // address and counts as a failure.
    switch (m_pictures->picture(m_address).state) {
    case catalog::ProductPictures::State::ready:
        return Shows::picture;
    case catalog::ProductPictures::State::loading:
        return Shows::loading;
    case catalog::ProductPictures::State::failed:
    case catalog::ProductPictures::State::none:
        break;
    }
    return Shows::cannotLoad;
}

void SitePhoto::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(box, ui::color(ui::ColorRole::surfaceVariant));
    const Shows now = shows();
    if (now == Shows::picture) {
        const QImage image = m_pictures->picture(m_address).image;
        // Covers the box and cuts what sticks out: a 400x200 photo in a 110x82 box becomes 164x82
        // and starts at x = -27, losing 27 px on both sides to the rounded clip.
        const QSize covered = image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2),
                           covered);
        p.setClipPath(box);
        p.drawImage(target, image);
        return;
    }
    // While loading, the plain ground stays; a mark here would flash before the photo.
    if (now == Shows::loading)
        return;
    // Half the height keeps the mark inside low boxes: 30 px in a box 60 high.
    const int size = std::min(40, height() / 2);
    const Glyph glyph = now == Shows::none ? Glyph::image : Glyph::errorOutline;
    const QColor colour = ui::color(now == Shows::none ? ui::ColorRole::faintText : ui::ColorRole::mutedText);
    icons::paint(&p, QRectF(rect()), glyph, size, colour);
}

RemoveDot::RemoveDot(const QString &objectName, const QString &accessibleName, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(objectName);
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void RemoveDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor ground = ui::color(ui::ColorRole::snackBar);
    ground.setAlphaF(0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    if (hasFocus()) {
        p.setPen(QPen(ui::color(ui::ColorRole::primary), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    icons::paint(&p, QRectF(rect()), Glyph::close, 14, ui::color(ui::ColorRole::onPrimary));
}

void RemoveDot::keyPressEvent(QKeyEvent *event)
{
    // Returning without the base call also keeps the key from travelling on to the parent widget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace tandivo::hotel

/*
 * Paints a photo, or a mark in its place, from a picture store that it shares and does not own.
 * setAddress() only notes the address and asks for a repaint; each paint then asks shows(), which
 * looks the address up in the store, so no loading state is kept here that could go stale. The
 * store's pictureReady signal triggers the repaint that picks up the finished image.
 */
#include "features/hotel/setup/photo_thumb.h"

#include "services/catalog/product_pictures.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tandivo::hotel {

PhotoThumb::PhotoThumb(catalog::ProductPictures *pictures, QWidget *parent)
    : PhotoThumb(pictures, QStringLiteral("roomTypePhoto"), 8, parent)
{
    setFixedSize(72, 54);
    // A fixed mark: the general rule in paintEvent() would give 27 for a height of 54.
    m_markSize = 24;
}

PhotoThumb::PhotoThumb(catalog::ProductPictures *pictures, const QString &objectName, int radius,
                       QWidget *parent)
    : QWidget(parent), m_pictures(pictures), m_radius(radius)
{
    setObjectName(objectName);
    if (m_pictures)
        connect(m_pictures, &catalog::ProductPictures::pictureReady, this, [this](const QString &address) {
            // The signal names one address of the whole store; thumbs showing another one skip the
            // repaint.
            if (address == m_address)
                update();
        });
}

void PhotoThumb::setAddress(const QString &address)
{
    m_address = address;
    setAccessibleDescription(address);
    update();
}

PhotoThumb::Shows PhotoThumb::shows() const
{
    // Tested before the store, so a missing address gives the pale photo mark even without a
    // store.
    if (m_address.isEmpty())
        return Shows::none;
    if (!m_pictures)
        return Shows::cannotLoad;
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

void PhotoThumb::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(box, ui::color(ui::ColorRole::surfaceVariant));
    const Shows now = shows();
    if (now == Shows::picture) {
        const QImage image = m_pictures->picture(m_address).image;
        // Scaled to cover the box, its middle shown.
        const QSize covered = image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        // A 400 by 200 image in a 72 by 54 box is scaled to 108 by 54 and drawn from x = -18,
        // losing 18 pixels on either side.
        const QRect target(QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2),
                           covered);
        // The target may reach beyond the box; the clip also keeps the corners round.
        p.setClipPath(box);
        p.drawImage(target, image);
        return;
    }
    // While loading, the plain grey box is all there is.
    if (now == Shows::loading)
        return;
    const Glyph glyph = now == Shows::none ? Glyph::image : Glyph::errorOutline;
    const QColor colour = ui::color(now == Shows::none ? ui::ColorRole::faintText : ui::ColorRole::mutedText);
    const int mark = m_markSize > 0 ? m_markSize : std::min(40, height() / 2);
    icons::paint(&p, QRectF(rect()), glyph, mark, colour);
}

} // namespace tandivo::hotel

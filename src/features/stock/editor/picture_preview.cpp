/*
 * Paints a small rounded square showing the picture at an address, or a symbol, an error text or
 * an empty box in its place. setAddress() holds typed text in m_typed until a pause in typing,
 * then it becomes m_address, the address shown. Each paint asks shows() afresh, which reads the
 * state from the pictures object; its pictureReady signal triggers the repaint.
 */
#include "features/stock/editor/picture_preview.h"

#include "services/catalog/product_pictures.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace tandivo::stock {

namespace {

constexpr int kSide = 120;
constexpr qreal kRadius = 10;
constexpr int kTypingPauseMs = 400;

} // namespace

PicturePreview::PicturePreview(catalog::ProductPictures *pictures, QWidget *parent)
    : QWidget(parent), m_pictures(pictures), m_pause(new QTimer(this))
{
    setObjectName(QStringLiteral("picturePreview"));
    setFixedSize(kSide, kSide);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kTypingPauseMs);
    connect(m_pause, &QTimer::timeout, this, [this] {
        m_address = m_typed;
        setAccessibleDescription(m_address);
        update();
    });
    if (m_pictures)
        connect(m_pictures, &catalog::ProductPictures::pictureReady, this, [this](const QString &address) {
            // News about other addresses is ignored, including one that was replaced while it
            // loaded.
            if (address == m_address)
                update();
        });
}

void PicturePreview::setAddress(const QString &address)
{
    m_typed = address.trimmed();
    // Each new address restarts the countdown. An empty address, or the one already shown, takes
    // effect at once and stops the timer: going from A to B and back to A within 400 ms never
    // shows B.
    if (!m_typed.isEmpty() && m_typed != m_address) {
        m_pause->start();
        return;
    }
    m_pause->stop();
    m_address = m_typed;
    setAccessibleDescription(m_address);
    update();
}

PicturePreview::Shows PicturePreview::shows() const
{
    // Tested before the null check, so with no address the symbol appears even without a pictures
    // object.
    if (m_address.isEmpty())
        return Shows::symbol;
    if (!m_pictures)
        return Shows::cannotLoad;
    switch (m_pictures->picture(m_address).state) {
    case catalog::ProductPictures::State::ready:
        return Shows::picture;
    case catalog::ProductPictures::State::failed:
    case catalog::ProductPictures::State::none:
        return Shows::cannotLoad;
    case catalog::ProductPictures::State::loading:
        break;
    }
    return Shows::loading;
}

void PicturePreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel outline on whole pixels: 120 wide becomes 0.5 to
    // 119.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath round;
    round.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(round, ui::color(ui::ColorRole::surfaceVariant));

    switch (shows()) {
    case Shows::symbol:
        icons::paint(&p, box, Glyph::image, 40, ui::color(ui::ColorRole::mutedText));
        break;
    case Shows::picture: {
        const QImage image = m_pictures->picture(m_address).image;
        // Scaled to cover the square, the overflow cut off evenly.
        const QSizeF covered = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        // A 400 by 200 image in the 119 square scales to 238 by 119, and 59.5 is cut off on the
        // left and on the right.
        const QRectF target(box.center().x() - covered.width() / 2, box.center().y() - covered.height() / 2,
                            covered.width(), covered.height());
        // The clip must end before the outline is drawn, or the outer half of its stroke would be
        // cut away.
        p.save();
        p.setClipPath(round);
        p.drawImage(target, image);
        p.restore();
        break;
    }
    case Shows::cannotLoad: {
        QFont f = ui::font(ui::TextRole::caption);
        p.setFont(f);
        p.setPen(ui::color(ui::ColorRole::error));
        p.drawText(box, Qt::AlignCenter, tr("Can’t load\nthis image"));
        break;
    }
    case Shows::loading:
        break;
    }
    p.setPen(QPen(ui::color(ui::ColorRole::outline), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(round);
}

} // namespace tandivo::stock

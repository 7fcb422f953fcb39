/*
 * Paints a symbol's dark rectangles scaled and centred in a box, or an error box when there is no
 * symbol. qrImage() only wraps paintQr() around an image of its own, so screen and picture follow
 * one path. The painter's state is restored on both ways out, and callers keep their pen, brush
 * and font.
 */
#include "features/restaurant/qr/qr_paint.h"

#include "shared/ui/theme.h"

#include <QObject>
#include <QPainter>

#include <algorithm>

namespace tandivo::restaurant {

namespace {

constexpr int kQuietModules = 4;

} // namespace

void paintQr(QPainter &painter, const QRect &box, const std::optional<QrSymbol> &symbol)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Dark on white whatever else the page shows: what cameras read.
    painter.fillRect(box, ui::color(ui::ColorRole::surface));
    if (!symbol) {
        painter.setPen(ui::color(ui::ColorRole::outline));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setFont(ui::font(ui::TextRole::body));
        painter.setPen(ui::color(ui::ColorRole::error));
        painter.drawText(box, Qt::AlignCenter, QObject::tr("QR error"));
        painter.restore();
        return;
    }
    const int modules = symbol->size + 2 * kQuietModules;
    const int side = std::min(box.width(), box.height());
    // 21 modules and the quiet zone make 29: a side of 130 gives 4 pixels each and draws 116. A
    // side of 20 is too small for whole pixels and falls back to a fraction.
    const double unit = side >= modules ? double(side / modules) : double(side) / modules;
    const double drawn = unit * modules;
    // The rest is split evenly: 130 less 116 leaves 7 on each side, and 4 quiet modules of 4
    // pixels put the symbol's corner at 23.
    const QPointF origin(box.left() + (box.width() - drawn) / 2 + unit * kQuietModules,
                         box.top() + (box.height() - drawn) / 2 + unit * kQuietModules);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::color(ui::ColorRole::onSurface));
    for (const QRect &r : symbol->dark)
        painter.drawRect(QRectF(origin.x() + r.x() * unit, origin.y() + r.y() * unit, r.width() * unit,
                                r.height() * unit));
    painter.restore();
}

QImage qrImage(const std::optional<QrSymbol> &symbol, int side)
{
    // The pixels start uninitialised; paintQr() fills the whole box before it draws anything else.
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    paintQr(painter, QRect(0, 0, side, side), symbol);
    return image;
}

} // namespace tandivo::restaurant

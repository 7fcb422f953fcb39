/*
 * Paints one product tile from the model's roles: background, picture, name, price, outline and
 * badge, in that order, so that later parts lie over earlier ones. The text heights are measured
 * first and the picture gets what is left of the tile. Fonts follow the font scale, and the cell
 * size is the one the grid sets, so the delegate keeps no state for single products.
 */
#include "features/pos/catalogue/product_tile_delegate.h"

#include "features/pos/catalogue/product_tile_model.h"
#include "services/catalog/product_pictures.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tandivo::pos {

namespace {

constexpr int radius = 8;
constexpr int tilePadding = 8;

// The part of `image` that fills `target` when scaled to cover it.
QRectF coverSource(const QSize &image, const QSize &target)
{
    // The larger ratio covers the target in both directions, and the overflow is cut equally on
    // both sides. An image of 400 by 200 on a target of 100 by 100 gives max(0.25, 0.5) = 0.5, so
    // a part of 200 by 200 is shown, starting at (100, 0). The image must not be empty, as its
    // sides are divisors.
    const double scale =
        std::max(double(target.width()) / image.width(), double(target.height()) / image.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    return QRectF(QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown);
}

} // namespace

ProductTileDelegate::ProductTileDelegate(catalog::ProductPictures &pictures, QObject *parent)
    : QStyledItemDelegate(parent), m_pictures(pictures)
{}

QFont ProductTileDelegate::textFont(ui::TextRole role, ui::Emphasis emphasis) const
{
    return ui::font(role, emphasis, m_fontScale);
}

QSize ProductTileDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return m_cell;
}

void ProductTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect tile = option.rect.adjusted(inset, inset, -inset, -inset);
    QPainterPath shape;
    // Half a pixel inwards puts a line one pixel wide on pixel centres, which keeps the straight
    // edges sharp under antialiasing.
    shape.addRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    const bool hovered = option.state & QStyle::State_MouseOver;
    painter->fillPath(shape, ui::color(hovered ? ui::ColorRole::surfaceVariant : ui::ColorRole::surface));

    const QFont nameFont = textFont(ui::TextRole::caption, ui::Emphasis::plain);
    // Read before the layout, because the strong font may have another height and the text block
    // is measured with it.
    const bool emphasised = index.data(ProductTileModel::emphasisRole).toBool();
    const QFont priceFont =
        textFont(ui::TextRole::caption, emphasised ? ui::Emphasis::strong : ui::Emphasis::plain);
    const int lineHeight = QFontMetrics(nameFont).height();
    // With both fonts 16 high this is 8 + 16 + 2 + 16 + 8 = 50, which leaves 100 for the picture
    // in a tile of 150. The 2 is the space between name and price and must agree with priceRect
    // below.
    const int textHeight = tilePadding + lineHeight + 2 + QFontMetrics(priceFont).height() + tilePadding;

    const QRect pictureArea(tile.left(), tile.top(), tile.width(), std::max(0, tile.height() - textHeight));
    // The inner save and restore confine the clip to the picture: it rounds the picture's corners
    // but must not cut the outline or the badge.
    painter->save();
    painter->setClipPath(shape);
    paintPicture(painter, pictureArea, index.data(ProductTileModel::pictureRole).toString());
    painter->restore();

    // QRect's bottom() is the last row inside, hence the + 1. It also holds for a picture of
    // height 0, where the text starts from the tile's top.
    const QRect nameRect(tile.left() + tilePadding, pictureArea.bottom() + 1 + tilePadding,
                         tile.width() - 2 * tilePadding, lineHeight);
    painter->setFont(nameFont);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    const QString name = index.data(Qt::DisplayRole).toString();
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, shownName(name, nameFont, nameRect.width()));

    // The + 3 is one to step past the name's last row and the 2 of space counted in textHeight.
    const QRect priceRect(nameRect.left(), nameRect.bottom() + 3, nameRect.width(),
                          QFontMetrics(priceFont).height());
    painter->setFont(priceFont);
    painter->setPen(ui::color(emphasised ? ui::ColorRole::primary : ui::ColorRole::mutedText));
    painter->drawText(priceRect, Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(ProductTileModel::priceRole).toString());

    // The outline comes after the picture, which would otherwise cover its inner half.
    const bool focused = option.state & QStyle::State_HasFocus;
    painter->setPen(focused ? QPen(ui::color(ui::ColorRole::primary), 2)
                            : QPen(ui::color(ui::ColorRole::outlineVariant), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(shape);

    paintBadge(painter, tile, index.data(ProductTileModel::badgeRole).toString());
    painter->restore();
}

QString ProductTileDelegate::shownName(const QString &name, const QFont &font, int width)
{
    // Sizes and flavours sit at the end of a name ("Malt 330ml", "Malt 500ml"):
    // the cut goes in the middle, keeping both ends.
    return QFontMetrics(font).elidedText(name, Qt::ElideMiddle, width);
}

void ProductTileDelegate::paintPicture(QPainter *painter, const QRect &area, const QString &address) const
{
    // A tile too low for a picture returns before the lookup, so none is asked for.
    if (area.height() <= 0)
        return;
    const catalog::ProductPictures::Lookup picture = m_pictures.picture(address);
    // Without a ready image the placeholder is painted; the product area repaints the grid once a
    // picture is ready. The null check also keeps coverSource from dividing by zero.
    if (picture.state == catalog::ProductPictures::State::ready && !picture.image.isNull()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(QRectF(area), picture.image, coverSource(picture.image.size(), area.size()));
        return;
    }
    painter->fillRect(area, ui::color(ui::ColorRole::surfaceVariant));
    // Half the area's height within limits: 100 gives 48, 60 gives 30 and 20 gives 16.
    const int glyphSize = std::clamp(area.height() / 2, 16, 48);
    icons::paint(painter, area, Glyph::inventory, glyphSize, ui::color(ui::ColorRole::faintText));
}

void ProductTileDelegate::paintBadge(QPainter *painter, const QRect &tile, const QString &text) const
{
    if (text.isEmpty())
        return;
    const QFont font = textFont(ui::TextRole::tag);
    const QFontMetrics metrics(font);
    const int height = metrics.height() + 6;
    // Never narrower than high, so a short text sits in a circle and a longer one in a pill. With
    // a height of 18, a text 5 wide gives max(18, 17) = 18, and one 30 wide gives 42.
    const int width = std::max(height, metrics.horizontalAdvance(text) + 12);
    const QRect badge(tile.right() - 6 - width, tile.top() + 6, width, height);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ui::color(ui::ColorRole::primary));
    painter->drawRoundedRect(badge, height / 2.0, height / 2.0);
    painter->setFont(font);
    painter->setPen(ui::color(ui::ColorRole::onPrimary));
    painter->drawText(badge, Qt::AlignCenter, text);
}

} // namespace tandivo::pos

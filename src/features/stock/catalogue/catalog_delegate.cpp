/*
 * Paints catalogue products either as rows or as tiles, depending on one flag that both sizeHint()
 * and paint() read. The texts and the picture's address come from the roles of CatalogModel, and
 * the picture itself from the ProductPictures passed in, which may be null. The geometry is worked
 * out afresh from the option's rectangle on each paint, so nothing is cached between items.
 * layOutCatalogRows() prepares a list view for the rows, whose height is fixed.
 */
#include "features/stock/catalogue/catalog_delegate.h"

#include "features/stock/catalogue/catalog_model.h"

#include "services/catalog/product_pictures.h"
#include "shared/icons.h"
#include "shared/ui/row_paint.h"
#include "shared/ui/theme.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace tandivo::stock {

namespace {

// The centred part of the image that fills the target without distortion, in image coordinates.
// The larger of the two ratios is the scale, so one side fits exactly and the other is cropped. An
// image of 200 x 200 for a target of 100 x 50 gives max(0.5, 0.25) = 0.5, hence a part of 200 x
// 100 starting at (0, 50). The image must not be empty, as its width and height are divisors.
QRectF coverPart(const QSize &image, const QSize &target)
{
    const double scale = std::max(double(target.width()) / image.width(), double(target.height()) / image.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    return QRectF(QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown);
}

} // namespace

CatalogDelegate::CatalogDelegate(catalog::ProductPictures *pictures, QObject *parent)
    : QStyledItemDelegate(parent), m_pictures(pictures)
{}

QSize CatalogDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // A change of m_grid changes the sizes given here, while a view may still hold those it asked
    // for earlier.
    if (m_grid)
        return {tileWidth, tileHeight};
    return {option.rect.width(), rowHeight};
}

void CatalogDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_grid)
        paintTile(painter, option, index);
    else
        paintRow(painter, option, index);
    painter->restore();
}

// Places the icon from the left and the price from the right, then gives the texts what remains.
// For a row 600 wide at x = 0 with a price 72 wide, the icon ends at 39, the texts start at 55,
// the price starts at 511, and the texts get 511 - 16 - 55 = 440.
void CatalogDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    ui::paintRowBackground(painter, option);

    const QRect iconRect(r.left() + 16, r.center().y() - 12, 24, 24);
    painter->drawPixmap(iconRect, icons::icon(Glyph::inventory, 24, ui::color(ui::ColorRole::onSurfaceVariant)).pixmap(24, 24));

    const QString price = index.data(CatalogModel::priceRole).toString();
    const QFont priceFont = ui::font(ui::TextRole::caption);
    // A little room over the measured width: the painter rounds differently.
    const int priceWidth = std::min(QFontMetrics(priceFont).horizontalAdvance(price) + 8, r.width() / 2);
    const QRect priceRect(r.right() - 16 - priceWidth, r.top(), priceWidth, r.height());
    painter->setFont(priceFont);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    // The price may take at most half the row. A longer text loses its beginning, and as
    // catalogPriceText() puts the highest tier first, the lowest prices stay readable.
    painter->drawText(priceRect, Qt::AlignVCenter | Qt::AlignRight,
                      QFontMetrics(priceFont).elidedText(price, Qt::ElideLeft, priceWidth));

    const int textLeft = iconRect.right() + 16;
    const int textWidth = priceRect.left() - 16 - textLeft;
    const QFont titleFont = ui::font(ui::TextRole::rowTitle);
    const QFont subFont = ui::font(ui::TextRole::caption);
    const QString title = QFontMetrics(titleFont).elidedText(index.data().toString(), Qt::ElideRight, textWidth);
    const QString sub = QFontMetrics(subFont).elidedText(index.data(CatalogModel::subtitleRole).toString(),
                                                         Qt::ElideRight, textWidth);
    // The title is drawn with the pen set for the price. It sits at the bottom of the upper half
    // and the subtitle at the top of the lower half, so the two lines meet around the middle.
    painter->setFont(titleFont);
    painter->drawText(QRect(textLeft, r.top() + 8, textWidth, r.height() / 2 - 8), Qt::AlignLeft | Qt::AlignBottom,
                      title);
    painter->setFont(subFont);
    painter->setPen(ui::color(ui::ColorRole::mutedText));
    painter->drawText(QRect(textLeft, r.center().y() + 2, textWidth, r.height() / 2 - 10),
                      Qt::AlignLeft | Qt::AlignTop, sub);
}

void CatalogDelegate::paintTile(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The margin of 4 on each side leaves a gap of 8 between neighbouring tiles.
    const QRect tile = option.rect.adjusted(4, 4, -4, -4);
    QPainterPath shape;
    // Half a pixel inwards puts the outline on pixel centres; on the pixel edges antialiasing
    // would smear it over two pixels.
    shape.addRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const bool hot = option.state & (QStyle::State_MouseOver | QStyle::State_Selected);
    painter->fillPath(shape, ui::color(hot ? ui::ColorRole::surfaceVariant : ui::ColorRole::surface));
    painter->setPen(ui::color(ui::ColorRole::outlineVariant));
    painter->drawPath(shape);

    // The lowest 72 pixels are kept for the texts. A tile of 180 x 190 is 172 x 182 after the
    // margin, so its picture is 172 x 110.
    const QRect picture(tile.left(), tile.top(), tile.width(), tile.height() - 72);
    // The clip rounds the picture's upper corners with the tile. The inner save and restore end it
    // before the texts are drawn.
    painter->save();
    painter->setClipPath(shape);
    const QString address = index.data(CatalogModel::imageRole).toString();
    const catalog::ProductPictures::Lookup found =
        m_pictures && !address.isEmpty() ? m_pictures->picture(address) : catalog::ProductPictures::Lookup{};
    // The check for a null image also keeps coverPart() from dividing by zero. In any other state
    // the product glyph stands in for the picture.
    if (found.state == catalog::ProductPictures::State::ready && !found.image.isNull()) {
        painter->drawImage(QRectF(picture), found.image, coverPart(found.image.size(), picture.size()));
    } else {
        painter->fillRect(picture, ui::color(ui::ColorRole::surfaceVariant));
        const QRect glyph(picture.center().x() - 20, picture.center().y() - 20, 40, 40);
        painter->drawPixmap(glyph, icons::icon(Glyph::inventory, 40, ui::color(ui::ColorRole::faintText)).pixmap(40, 40));
    }
    painter->restore();

    const int left = tile.left() + 8;
    const int width = tile.width() - 16;
    // From here y moves down by the height of each font, so the lines follow the theme's fonts and
    // the price gets the height that is left.
    int y = picture.bottom() + 4;
    const QFont nameFont = ui::font(ui::TextRole::body, ui::Emphasis::strong);
    painter->setFont(nameFont);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    const QFontMetrics nameMetrics(nameFont);
    painter->drawText(QRect(left, y, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(index.data().toString(), Qt::ElideRight, width));
    y += nameMetrics.height();
    const QFont skuFont = ui::font(ui::TextRole::caption);
    const QFontMetrics skuMetrics(skuFont);
    painter->setFont(skuFont);
    painter->setPen(ui::color(ui::ColorRole::mutedText));
    painter->drawText(QRect(left, y, width, skuMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      skuMetrics.elidedText(index.data(CatalogModel::skuRole).toString(), Qt::ElideRight, width));
    y += skuMetrics.height();
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    painter->drawText(QRect(left, y, width, tile.bottom() - y - 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      index.data(CatalogModel::priceRole).toString());
}

void layOutCatalogRows(QListView &view)
{
    // Uniform sizes are valid because sizeHint() gives the same height for each row. With batches
    // of 2000, 100,000 rows take 50 passes.
    view.setUniformItemSizes(true);
    view.setLayoutMode(QListView::Batched);
    view.setBatchSize(2000);
}

} // namespace tandivo::stock

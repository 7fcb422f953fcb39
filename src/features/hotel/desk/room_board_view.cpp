/*
 * Lays the rooms out in equal cells and paints one tile in each. layoutTiles is the centre: it
 * turns the viewport's width into columns, sets the grid cell from them and fixes the view's
 * height to the rows needed. It runs when a model is attached, after a model reset and when the
 * width changes. The delegate takes its size from that grid and paints the cell less its gap, with
 * colour, glyph and bottom line from roomTileLook.
 */
#include "features/hotel/desk/room_board_view.h"

#include "features/hotel/desk/room_board_model.h"
#include "features/hotel/desk/room_tile_look.h"
#include "features/hotel/row_choice.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace tandivo::hotel {

QSize RoomTileDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // A tile fills its grid cell.
    const auto *board = qobject_cast<const QListView *>(option.widget);
    // Outside a list view the largest cell is used: 178 by 104, the gap included.
    return board ? board->gridSize() : QSize(RoomBoardView::maxTileWidth + RoomBoardView::gap,
                                             RoomBoardView::tileHeight + RoomBoardView::gap);
}

void RoomTileDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *board = qobject_cast<const RoomBoardModel *>(index.model());
    // The room is read straight from RoomBoardModel, not through data(), so an index from any
    // other model, a proxy included, paints nothing.
    if (!board)
        return;
    const HotelRoom &room = board->at(index.row());
    const RoomTileLook look = roomTileLook(room);
    // The view paints its tiles with one shared painter, so pen, brush and font are put back at
    // the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The cell holds the tile and the gap at its right and foot.
    const QRect tile = option.rect.adjusted(0, 0, -RoomBoardView::gap, -RoomBoardView::gap);
    p->setPen(Qt::NoPen);
    p->setBrush(ui::color(look.colour));
    p->drawRoundedRect(tile, 12, 12);
    // Focus wins over hover: a tile with both gets a single veil at 0.22, not two on top of each
    // other.
    if (option.state & (QStyle::State_HasFocus | QStyle::State_MouseOver)) {
        QColor veil = ui::color(ui::ColorRole::onPrimary);
        veil.setAlphaF(option.state & QStyle::State_HasFocus ? 0.22 : 0.12);
        p->setBrush(veil);
        p->drawRoundedRect(tile, 12, 12);
    }

    const QColor white = ui::color(ui::ColorRole::onPrimary);
    QColor faded = white;
    faded.setAlphaF(0.8);
    const QRect inner = tile.adjusted(12, 10, -12, -10);
    const QFont numberFont = ui::font(ui::TextRole::rowTitle, ui::Emphasis::strong, 1.15);
    const QFont smallFont = ui::font(ui::TextRole::caption);
    const int numberHeight = QFontMetrics(numberFont).height();
    const int smallHeight = QFontMetrics(smallFont).height();
    icons::paint(p, QRectF(inner.right() - 20, inner.top(), 20, 20), look.glyph, 20, white);
    p->setFont(numberFont);
    p->setPen(white);
    // The number gives up 24 pixels at the right, 20 for the glyph and 4 between them, so a long
    // number is elided instead of running under the glyph.
    p->drawText(QRect(inner.left(), inner.top(), inner.width() - 24, numberHeight), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(numberFont).elidedText(room.number, Qt::ElideRight, inner.width() - 24));
    p->setFont(smallFont);
    p->setPen(faded);
    p->drawText(QRect(inner.left(), inner.top() + numberHeight + 2, inner.width(), smallHeight),
                Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(smallFont).elidedText(room.roomTypeName, Qt::ElideRight, inner.width()));
    const QFont lineFont = ui::font(ui::TextRole::body);
    p->setFont(lineFont);
    p->setPen(white);
    const int lineHeight = QFontMetrics(lineFont).height();
    p->drawText(QRect(inner.left(), inner.bottom() - lineHeight, inner.width(), lineHeight),
                Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(lineFont).elidedText(look.bottomLine, Qt::ElideRight, inner.width()));
    p->restore();
}

RoomBoardView::RoomBoardView(QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("roomBoard"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSpacing(0);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no scroll bars, rows beyond the view's height could not be reached by them; layoutTiles
    // therefore has to keep the height equal to fittedHeight().
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setProperty("embedded", true);
    setItemDelegate(new RoomTileDelegate(this));
    onRowChosen(this, this, [this](const QModelIndex &i) { Q_EMIT roomChosen(i.row()); });
}

void RoomBoardView::setBoard(RoomBoardModel *model)
{
    m_board = model;
    setModel(model);
    // Connected after setModel, so the view's own handling of a reset comes before the new layout.
    // The direct call below covers rooms the model already holds, for which no reset will come.
    connect(model, &QAbstractItemModel::modelReset, this, &RoomBoardView::layoutTiles);
    layoutTiles();
}

int RoomBoardView::columnsFor(int width)
{
    // Each cell holds a tile and the gap at its right.
    const int step = maxTileWidth + gap;
    // Rounds up, so that a cell is never wider than the full step of 178. At 1000 wide, (1000 +
    // 177) / 178 gives 6 columns; rounding down would give 5 cells of 200 and tiles wider than
    // maxTileWidth. A width of 0 still gives one column, which keeps the divisions by it valid.
    return std::max(1, (width + step - 1) / step);
}

int RoomBoardView::fittedHeight() const
{
    const int count = m_board ? m_board->rowCount() : 0;
    // Without a model or rooms the board takes no height at all.
    if (count == 0)
        return 0;
    const int columns = columnsFor(viewport()->width());
    // Rounds up so that a part-filled last row counts: 14 rooms in 6 columns make (14 + 5) / 6 = 3
    // rows, 312 high.
    const int rows = (count + columns - 1) / columns;
    return rows * (tileHeight + gap);
}

QSize RoomBoardView::sizeHint() const
{
    return {QListView::sizeHint().width(), fittedHeight()};
}

QSize RoomBoardView::minimumSizeHint() const
{
    return {0, fittedHeight()};
}

void RoomBoardView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // layoutTiles changes the height, which brings another resize event here; reacting to the
    // width alone keeps that from going round in a loop.
    if (event->oldSize().width() != event->size().width())
        layoutTiles();
}

void RoomBoardView::layoutTiles()
{
    // Equal cells filling the width.
    const int columns = columnsFor(viewport()->width());
    // Rounds down so that a full row always fits: 1000 / 6 gives cells of 166, tiles of 158 and 4
    // pixels left over. The lower bound of 1 keeps the cell from having no width while the
    // viewport is still very narrow.
    setGridSize(QSize(std::max(1, viewport()->width() / columns), tileHeight + gap));
    setFixedHeight(fittedHeight());
}

} // namespace tandivo::hotel

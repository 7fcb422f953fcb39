#pragma once

// The room board: one tile per room, each at most 170 wide and 96 tall, 8
// apart both ways, as many to a row as the width allows, in the service's
// order. As tall as its rows (the page scrolls, not the board). A click or
// Enter on a tile reports its room; tiles are painted, never widgets.

#include <QListView>
#include <QStyledItemDelegate>

namespace tandivo::hotel {

class RoomBoardModel;

class RoomTileDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class RoomBoardView : public QListView
{
    Q_OBJECT
public:
    static constexpr int maxTileWidth = 170;
    static constexpr int tileHeight = 96;
    static constexpr int gap = 8;

    explicit RoomBoardView(QWidget *parent = nullptr);

    void setBoard(RoomBoardModel *model);
    // How many tiles to a row at `width`.
    static int columnsFor(int width);
    // The height that holds every tile at the view's width.
    int fittedHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void roomChosen(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutTiles();

    RoomBoardModel *m_board = nullptr;
};

} // namespace tandivo::hotel

#pragma once

// A tile of the hotel home: a card whose whole face takes the click, with
// the tile's glyph in a round badge of its colour (faint) and the title
// under it. Space and Enter open it while it has the focus.

#include "features/hotel/home/hotel_tiles.h"

#include <QAbstractButton>

namespace tandivo::hotel {

class HotelTileButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit HotelTileButton(HotelTile tile, QWidget *parent = nullptr);

    const HotelTile &tile() const { return m_tile; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    HotelTile m_tile;
    bool m_hovered = false;
};

} // namespace tandivo::hotel

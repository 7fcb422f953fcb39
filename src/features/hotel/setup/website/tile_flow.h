#pragma once

// Tiles of one fixed size left to right, wrapping to further rows as the
// width asks; the flow grows in height to hold them. The website's design
// cards and gallery photos.

#include <QList>
#include <QSize>
#include <QWidget>

namespace tandivo::hotel {

class TileFlow : public QWidget
{
    Q_OBJECT
public:
    TileFlow(QSize tile, int gap, QWidget *parent = nullptr);

    void addTile(QWidget *tile);
    // Removes and deletes every tile (later: a click may come from one).
    void clear();
    const QList<QWidget *> &tiles() const { return m_tiles; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int columnsFor(int width) const;
    void place();

    QSize m_tile;
    int m_gap;
    QList<QWidget *> m_tiles;
};

} // namespace tandivo::hotel

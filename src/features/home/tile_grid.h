#pragma once

#include <QList>
#include <QWidget>

namespace tandivo::home {

// Tiles at most 200 wide, as many columns as the width allows, all of equal
// width, each 150 high, 12 apart, 16 around. Grows in height to hold them all
// (put it in a scroll area).
class TileGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxTileWidth = 200;
    static constexpr int tileHeight = 150;
    static constexpr int spacing = 12;
    static constexpr int padding = 16;

    explicit TileGrid(QWidget *parent = nullptr);

    void addTile(QWidget *tile);
    const QList<QWidget *> &tiles() const { return m_tiles; }
    static int columnsFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QList<QWidget *> m_tiles;
};

} // namespace tandivo::home

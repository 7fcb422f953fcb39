#pragma once

// The grid of product tiles: the fewest columns that keep each tile no wider
// than the tile extent, each tile exactly that extent high, 8 apart and 8
// from the edges. A list view over the tile model, so that 100,000 products
// cost no widget each; only the tiles in sight are painted.

#include <QListView>

namespace tandivo::pos {

class ProductTileDelegate;

class ProductGrid : public QListView
{
    Q_OBJECT
public:
    static constexpr int gap = 8;

    ProductGrid(ProductTileDelegate *delegate, QWidget *parent = nullptr);

    void setExtent(int extent);
    int extent() const { return m_extent; }
    // The columns and the tile's size at the current width.
    int columns() const { return m_columns; }
    QSize tileSize() const;

    // The columns for a width: the fewest that keep a tile no wider than the extent.
    static int columnsFor(int width, int extent);

Q_SIGNALS:
    // A tile was clicked, or Enter or Space pressed on it.
    void tileChosen(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void relayout();

    ProductTileDelegate *m_delegate;
    int m_extent = 150;
    int m_columns = 1;
    int m_cellWidth = 0;
};

} // namespace tandivo::pos

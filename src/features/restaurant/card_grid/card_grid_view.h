#pragma once

// A grid of cards over a model: the fewest columns that keep a cell no wider
// than its most, each card of a fixed width-to-height ratio, `gap` apart.
// Only the cards in sight are painted, by the view's delegate, which draws
// each card in cardRect() of its cell. A click reports where in the card it
// landed (a card may hold buttons of its own); Enter or Space activates the
// current card, Delete asks to remove it, the wheel may scroll inside a card.

#include <QListView>

#include <functional>

namespace tandivo::restaurant {

class CardGridView : public QListView
{
    Q_OBJECT
public:
    static constexpr int gap = 12;

    // `widthToHeight`: 1 for square cards.
    CardGridView(const QString &objectName, int mostCellWidth, double widthToHeight, QWidget *parent = nullptr);

    QSize cardSize() const;
    // Where the card of a cell is drawn: the cell less half a gap each side.
    static QRect cardRect(const QRect &cell);

    // Wheel turns over a card: true when the card used it (scrolled inside).
    void setWheelHandler(std::function<bool(int row, QPoint inCard, int delta)> handler)
    {
        m_wheel = std::move(handler);
    }

Q_SIGNALS:
    void cardClicked(int row, QPoint inCard);
    void cardActivated(int row);
    void removeAsked(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void relayout();

    int m_mostCellWidth;
    double m_ratio;
    QPersistentModelIndex m_pressed;
    std::function<bool(int, QPoint, int)> m_wheel;
};

} // namespace tandivo::restaurant

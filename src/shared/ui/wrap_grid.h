#pragma once

// Widgets of one height side by side, wrapping to further rows as the width
// asks; the grid grows in height to hold them (put it in a scroll area or a
// column). Stretched (the default): as many to a row as the width allows with
// none wider than `width`, all of one width, filling the row. Fixed: each
// exactly `width` wide, as many as fit, from the left.
//
//     auto *tiles = new ui::WrapGrid({.width = 200, .height = 130, .gap = 12}, this);
//     tiles->addWidget(tile);
//     auto *photos = new ui::WrapGrid({110, 82, 8, ui::WrapGrid::fixed}, this);

#include <QList>
#include <QWidget>

namespace tandivo::ui {

class WrapGrid : public QWidget
{
    Q_OBJECT
public:
    enum Sizing { stretched, fixed };
    struct Measures
    {
        int width; // the widest a stretched widget grows; a fixed one's width
        int height;
        int gap;
        Sizing sizing = stretched;
    };

    explicit WrapGrid(Measures measures, QWidget *parent = nullptr);

    void addWidget(QWidget *widget);
    // Removes and deletes every widget.
    void clear();
    const QList<QWidget *> &widgets() const { return m_widgets; }

    // How many to a row at `width`.
    int columnsFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    Measures m_measures;
    QList<QWidget *> m_widgets;
};

} // namespace tandivo::ui

#pragma once

// The till's selling layout. At least 720 pixels wide: the order panel (360
// wide) at the left, a divider and the catalogue area filling the rest.
// Narrower: one page at a time, the catalogue (page 0) or the order (page
// 1), with the narrow bar under it. The same panels move between the two.

#include <QWidget>

class QFrame;

namespace tandivo::pos {

class MobilePosBar;
class OrderPanel;
class ProductArea;

class SellingLayout : public QWidget
{
    Q_OBJECT
public:
    static constexpr int breakpoint = 720;
    static constexpr int panelWidth = 360;

    SellingLayout(OrderPanel *panel, ProductArea *area, MobilePosBar *bar, QWidget *parent = nullptr);

    bool isWide() const { return m_wide; }
    // The page shown while narrow.
    void setPage(int page);
    int page() const { return m_page; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(bool wide);

    OrderPanel *m_panel;
    ProductArea *m_area;
    MobilePosBar *m_bar;
    QFrame *m_divider;
    bool m_wide = true;
    bool m_arranged = false;
    int m_page = 0;
};

} // namespace tandivo::pos

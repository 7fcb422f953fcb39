#pragma once

// The bar under the till in a narrow window: "Products" and, twice as wide,
// the order button with the number of lines and the total, switching
// between the catalogue page (0) and the order page (1).

#include <QWidget>

class QPushButton;

namespace tandivo::pos {

class CountBadge;

class MobilePosBar : public QWidget
{
    Q_OBJECT
public:
    explicit MobilePosBar(QWidget *parent = nullptr);

    void setState(int page, int lines, double total);

Q_SIGNALS:
    void pageChosen(int page);

private:
    QPushButton *m_products;
    QPushButton *m_order;
    CountBadge *m_badge;
};

} // namespace tandivo::pos

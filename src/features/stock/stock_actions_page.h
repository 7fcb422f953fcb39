#pragma once

// The "Actions" segment of the stock screen: three cards, stocktake, stock
// adjustment and stock movement, each with a line of explanation.
//
// Object names: "stocktakeCard", "adjustmentCard", "movementCard".

#include <QWidget>

namespace tandivo::stock {

class StockActionsPage : public QWidget
{
    Q_OBJECT
public:
    explicit StockActionsPage(QWidget *parent = nullptr);

Q_SIGNALS:
    void stocktakeRequested();
    void adjustmentRequested();
    void movementRequested();
};

} // namespace tandivo::stock

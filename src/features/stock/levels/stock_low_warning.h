#pragma once

// The orange card over the stock totals: how many items are low; a click,
// Enter or Space on it leads to the low items.

#include "shared/ui/notice.h"

namespace tandivo::stock {

class LowWarningCard : public ui::Notice
{
    Q_OBJECT
public:
    explicit LowWarningCard(QWidget *parent = nullptr);

Q_SIGNALS:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tandivo::stock

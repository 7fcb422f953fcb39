#pragma once

// A small count in a pill at the top right corner of a button (held
// orders, waiting orders, order lines); hidden at 0.

#include "shared/ui/theme.h"

#include <QWidget>

namespace tandivo::pos {

class CountBadge : public QWidget
{
    Q_OBJECT
public:
    // Follows `owner`'s corner as it resizes.
    CountBadge(QWidget *owner, ui::ColorRole background = ui::ColorRole::error,
               ui::ColorRole foreground = ui::ColorRole::onError);

    void setCount(int count);
    int count() const { return m_count; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    ui::ColorRole m_background;
    ui::ColorRole m_foreground;
    int m_count = 0;
};

} // namespace tandivo::pos

#pragma once

// The band over the runs with the day's completed production: made, wasted
// (orange when any), the waste rate (red above 5 %) and what it cost. It
// shows only when something was made or wasted today.

#include "services/manufacturing/production_figures.h"

#include <QFrame>

namespace tandivo::ui {
class StatCard;
}

namespace tandivo::manufacturing {

class TodayBand : public QFrame
{
    Q_OBJECT
public:
    explicit TodayBand(QWidget *parent = nullptr);

    // Hides the band when nothing was made or wasted.
    void present(const TodayFigures &today, const QString &currency);

private:
    ui::StatCard *m_made;
    ui::StatCard *m_wasted;
    ui::StatCard *m_rate;
    ui::StatCard *m_cost;
};

} // namespace tandivo::manufacturing

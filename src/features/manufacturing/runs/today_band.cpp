/*
 * Shows the day's production as four figures side by side, hidden until present() receives a day
 * worth showing. The cards are built once and refilled by each such call, so newer figures can be
 * passed at any time.
 */
#include "features/manufacturing/runs/today_band.h"

#include "features/manufacturing/figures/production_text.h"

#include "shared/ui/roles.h"
#include "shared/ui/stat_card.h"

#include <QHBoxLayout>

namespace tandivo::manufacturing {

TodayBand::TodayBand(QWidget *parent)
    : QFrame(parent), m_made(new ui::StatCard(QStringLiteral("madeToday"), tr("Made today"), this)),
      m_wasted(new ui::StatCard(QStringLiteral("wastedToday"), tr("Wasted"), this)),
      m_rate(new ui::StatCard(QStringLiteral("wasteRateToday"), tr("Waste rate"), this)),
      m_cost(new ui::StatCard(QStringLiteral("costToday"), tr("Cost"), this))
{
    setObjectName(QStringLiteral("todayBand"));
    ui::setSurfaceRole(this, ui::SurfaceRole::band);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    for (ui::StatCard *card : {m_made, m_wasted, m_rate, m_cost})
        row->addWidget(card, 1);
    hide();
}

void TodayBand::present(const TodayFigures &today, const QString &currency)
{
    setVisible(today.shown());
    // Leaving here also keeps a day with nothing made or wasted away from the division below.
    if (!today.shown())
        return;
    m_made->setFigure(quantityText(today.made));
    m_wasted->setFigure(quantityText(today.wasted));
    // The cards are reused, so the tone is cleared as well as set; otherwise an earlier warning
    // would remain.
    m_wasted->setTone(today.wasted > 0 ? std::optional(ui::Tone::warning) : std::nullopt);
    // For the tone below, 95 made and 5 wasted give 0.05 and stay plain, while 94 and 6 give 0.06
    // and turn red.
    m_rate->setFigure(rateText(wasteRate(today.made, today.wasted)));
    // Above 5 % of everything made; exactly 5 % is not.
    m_rate->setTone(today.wasted / (today.made + today.wasted) > 0.05 ? std::optional(ui::Tone::error)
                                                                       : std::nullopt);
    m_cost->setFigure(moneyText(currency, today.cost));
}

} // namespace tandivo::manufacturing

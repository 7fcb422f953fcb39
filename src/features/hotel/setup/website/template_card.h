#pragma once

// One design of the booking website as a card 210 wide: a sketch of the
// page in the design's colours and corners, its name (a check mark when it
// is the chosen one) and its blurb. Space or Enter chooses it as a click does.

#include "services/hotel/site_designs.h"

#include <QAbstractButton>

namespace tandivo::hotel {

class TemplateCard : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int cardWidth = 210;
    static constexpr int cardHeight = 196;

    TemplateCard(SiteDesign design, QWidget *parent = nullptr);
    const SiteDesign &design() const { return m_design; }
    QSize sizeHint() const override { return {cardWidth, cardHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintSketch(QPainter &p, const QRectF &area) const;

    SiteDesign m_design;
};

} // namespace tandivo::hotel

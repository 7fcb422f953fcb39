/*
 * Builds one row of colour squares and captions from roomLegend(), so the entries, their order and
 * their wording are changed there and not here.
 */
#include "features/hotel/desk/room_legend.h"

#include "features/hotel/desk/room_tile_look.h"

#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tandivo::hotel {

namespace {

// A 12 by 12 square with corners rounded by 3.
class Swatch : public QWidget
{
public:
    // Keeps the colour's role and not the colour itself: the role is looked up at each paint, so a
    // repaint picks up whatever the theme then gives.
    Swatch(ui::ColorRole colour, QWidget *parent) : QWidget(parent), m_colour(colour) { setFixedSize(12, 12); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color(m_colour));
        p.drawRoundedRect(rect(), 3, 3);
    }

private:
    ui::ColorRole m_colour;
};

} // namespace

RoomLegend::RoomLegend(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("roomLegend"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(16);
    for (const LegendEntry &entry : roomLegend()) {
        auto *item = new QHBoxLayout;
        item->setSpacing(6);
        // The legend is the parent of both widgets; the nested layout only places them.
        item->addWidget(new Swatch(entry.colour, this));
        item->addWidget(ui::label(entry.label, ui::TextRole::caption, this));
        row->addLayout(item);
    }
    // Takes up the spare width, so the entries stay together at the left.
    row->addStretch(1);
}

} // namespace tandivo::hotel

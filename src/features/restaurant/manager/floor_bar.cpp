/*
 * Keeps one scrolling row in which the floor chips are replaced on each read while the three
 * buttons stay. The constructor lays out the buttons alone; setFloors then puts a new chip group
 * in front of them and decides whether rename and delete show. The bar keeps neither the floors
 * nor the choice: a press leaves as a signal, and the owner answers with whatever must change.
 */
#include "features/restaurant/manager/floor_bar.h"

#include "shared/icons.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>

namespace tandivo::restaurant {

namespace {

// The button has an icon and no text, so the tip doubles as its accessible name for screen
// readers.
QToolButton *barButton(const QString &name, Glyph glyph, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icons::icon(glyph, 22, ui::color(ui::ColorRole::primary)));
    b->setIconSize(QSize(22, 22));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

FloorBar::FloorBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("floorBar"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the row grow to the width of the view; the stretch at its end takes the spare room, so
    // the buttons stay at the left.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *row = new QWidget(scroll);
    m_row = new QHBoxLayout(row);
    m_row->setContentsMargins(0, 2, 0, 2);
    m_row->setSpacing(6);
    auto *add = barButton(QStringLiteral("addFloor"), Glyph::addCircle, tr("Add floor"), row);
    m_rename = barButton(QStringLiteral("renameFloor"), Glyph::edit, tr("Rename floor"), row);
    m_delete = barButton(QStringLiteral("deleteFloor"), Glyph::deleteOutline, tr("Delete floor"), row);
    m_row->addWidget(add);
    m_row->addWidget(m_rename);
    m_row->addWidget(m_delete);
    m_row->addStretch(1);
    scroll->setWidget(row);
    // Measured once, while the row holds just the buttons: a hint of 40 gives a height of 56.
    // Chips added later do not change it.
    scroll->setFixedHeight(row->sizeHint().height() + 16);
    outer->addWidget(scroll);
    connect(add, &QToolButton::clicked, this, &FloorBar::addAsked);
    connect(m_rename, &QToolButton::clicked, this, &FloorBar::renameAsked);
    connect(m_delete, &QToolButton::clicked, this, &FloorBar::deleteAsked);
}

// A floor without tables still shows its count, as in "Patio  (0)".
QString FloorBar::chipLabel(const DiningFloor &floor)
{
    return floor.name + QStringLiteral("  (") + QString::number(floor.tables.size()) + u')';
}

void FloorBar::setFloors(const QList<DiningFloor> &floors, const std::optional<QString> &selected)
{
    // Made anew: the chips follow the floors of each read. The old row goes
    // once the event is over (its chip may be the one just pressed).
    if (m_chips) {
        // Hidden at once because the deletion waits for the event loop; until then both groups
        // would show side by side.
        m_chips->hide();
        m_chips->deleteLater();
    }
    // Made without a parent: the layout's insertWidget below hands it to the row widget, which
    // then owns it.
    m_chips = new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("floorChips"));
    for (const DiningFloor &f : floors)
        m_chips->addChip(f.id, chipLabel(f));
    // Set before the signal is connected, so restoring the choice cannot come back as floorChosen.
    if (selected)
        m_chips->setSelected({*selected});
    m_row->insertWidget(0, m_chips);
    connect(m_chips, &ui::FilterChips::changed, this, [this](const QStringList &on) {
        // first() needs a non-empty list, so a change that leaves no chip on is dropped.
        if (!on.isEmpty())
            Q_EMIT floorChosen(on.first());
    });
    // Follows whether an id was passed, not whether that id is among the floors.
    m_rename->setVisible(selected.has_value());
    m_delete->setVisible(selected.has_value());
    setTabOrder(m_chips, m_rename);
}

} // namespace tandivo::restaurant

/*
 * Keeps two pages in a stacked widget: a notice for when there are no floors, and a scroll area
 * holding the floors. setTiles() picks the page from the data it is given and builds the floor
 * page anew on each call, carrying scroll position and focus over from the old one. The board
 * changes no order itself; taps, buttons and F5 leave it as signals.
 */
#include "features/pos/restaurant/table_board.h"

#include "shared/empty_state.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::pos {

TableBoard::TableBoard(QWidget *parent)
    : QWidget(parent), m_pages(new QStackedWidget(this)),
      m_none(new EmptyState(
          Glyph::tableRestaurant, tr("No tables set up yet"),
          tr("Add your dining floors and tables under Settings → Restaurant & Bar. You can "
             "still take take-away orders."),
          tr("Take-away order"), [this] { Q_EMIT takeAwayRequested(); }, m_pages)),
      m_scroll(new QScrollArea(m_pages))
{
    setObjectName(QStringLiteral("tableBoard"));
    m_none->setObjectName(QStringLiteral("noTables"));
    m_scroll->setObjectName(QStringLiteral("tableFloors"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_pages->addWidget(m_none);
    m_pages->addWidget(m_scroll);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages);
    // Lets the board itself take keyboard focus, so F5 reaches keyPressEvent() even when no tile
    // or button has it.
    setFocusPolicy(Qt::StrongFocus);
}

void TableBoard::setTiles(FloorTiles tiles)
{
    // The scroll area keeps its former content here, hidden behind the notice, until a later call
    // with floors replaces it.
    if (tiles.floors.isEmpty()) {
        m_pages->setCurrentWidget(m_none);
        return;
    }
    tiles.side = 100;
    tiles.gap = 12;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("tableBoardContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);

    auto *heading = new QHBoxLayout;
    heading->addWidget(
        ui::label(tr("Select a table"), ui::TextRole::headline, content, QStringLiteral("selectTableTitle")));
    heading->addStretch(1);
    QPushButton *refresh = ui::button(ui::ButtonRole::text, QStringLiteral("refreshTables"), tr("Refresh"),
                                      content, Glyph::refresh);
    connect(refresh, &QPushButton::clicked, this, &TableBoard::refreshRequested);
    heading->addWidget(refresh);
    QPushButton *takeAway =
        ui::button(ui::ButtonRole::outlined, QStringLiteral("boardTakeaway"), tr("Take-away"), content);
    connect(takeAway, &QPushButton::clicked, this, &TableBoard::takeAwayRequested);
    heading->addWidget(takeAway);
    column->addLayout(heading);
    column->addWidget(ui::wrappedLabel(
        tr("Tap a free table to start an order, or an occupied one to open its running order."),
        ui::TextRole::subtitle, content, QStringLiteral("tableHint")));
    addFloorTiles(column, content, tiles, [this](const DiningTable &table) { Q_EMIT tableChosen(table); });
    column->addStretch(1);

    // Both must be read before takeWidget(): afterwards the old content is no longer the scroll
    // area's widget, and setWidget() starts the new one at the top.
    const bool hadFocus = m_scroll->widget() && m_scroll->widget()->isAncestorOf(focusWidget());
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // takeWidget() hands ownership back. Left in place, the old content would be deleted at once
    // by setWidget().
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater(); // a tile of it may be the sender of what led here
    m_scroll->setWidget(content);
    m_scroll->verticalScrollBar()->setValue(scrolled);
    m_pages->setCurrentWidget(m_scroll);
    // Focus was on a widget that is about to go, so it moves to a tile of the new content, not
    // necessarily the same table's. Floors without tables have no tile, and focus is then left
    // alone.
    if (QWidget *tile = content->findChild<QWidget *>(QStringLiteral("tableTile")); tile && hadFocus)
        tile->setFocus(Qt::OtherFocusReason);
}

void TableBoard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        Q_EMIT refreshRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tandivo::pos

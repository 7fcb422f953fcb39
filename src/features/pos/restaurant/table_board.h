#pragma once

// The table board that takes the till's place while a dine-in sale has no
// table: "No tables set up yet" with a way to take-away when there are no
// floors, else "Select a table" with "Take-away", a refresh, and each floor
// with its tables. F5 refreshes as the refresh button does.

#include "features/pos/restaurant/table_floors.h"

#include <QWidget>

class QScrollArea;
class QStackedWidget;

namespace tandivo::pos {

class TableBoard : public QWidget
{
    Q_OBJECT
public:
    explicit TableBoard(QWidget *parent = nullptr);

    // Draws the floors again (side and gap of `tiles` are the board's own).
    void setTiles(FloorTiles tiles);

Q_SIGNALS:
    void tableChosen(const DiningTable &table);
    void takeAwayRequested();
    void refreshRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QStackedWidget *m_pages;
    QWidget *m_none;
    QScrollArea *m_scroll;
};

} // namespace tandivo::pos

#pragma once

// The housekeeping list: every room, dirty ones first, with its status and
// the buttons that move it on ("Clean", "Inspect", "Dirty"), each one PUT
// without a question. A click elsewhere on a row, or Enter, opens the room
// sheet. The cleaner's whole screen, and the desk's third view.

#include "features/hotel/row_choice.h"
#include "services/hotel/hotel_room.h"

#include <QAbstractListModel>
#include <QList>
#include <QStackedWidget>
#include <QStyledItemDelegate>

class QListView;

namespace tandivo::hotel {

class HotelScreen;

// The rooms in housekeeping order.
class HousekeepingModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        subtitleRole = Qt::UserRole + 1,
        statusRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setRooms(QList<HotelRoom> rooms);
    const HotelRoom &at(int row) const { return m_rooms.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<HotelRoom> m_rooms;
};

// Paints a room's row: its status glyph, "Room 101 — Standard Room" over the
// status, and its buttons at the right; a click on a button is reported.
class HousekeepingRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 64;

    using QStyledItemDelegate::QStyledItemDelegate;

    // Where each of the status's buttons stands in a row at `row`, in order.
    static QList<QRect> buttonRects(const QString &status, const QRect &row);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // True once after a click that a button took.
    bool takeButtonClick() { return m_clicks.take(); }

Q_SIGNALS:
    // The row's button that sets `status` was clicked.
    void buttonClicked(const QModelIndex &index, const QString &status);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    ButtonClicks m_clicks;
};

class HousekeepingView : public QStackedWidget
{
    Q_OBJECT
public:
    HousekeepingView(HotelScreen &screen, QWidget *parent = nullptr);

    // Shows what the screen loaded last.
    void refresh();

private:
    HotelScreen &m_screen;
    QWidget *m_noRooms;
    QListView *m_list;
    HousekeepingModel *m_model;
};

} // namespace tandivo::hotel

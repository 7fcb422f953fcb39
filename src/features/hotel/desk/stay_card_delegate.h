#pragma once

// Paints an arrival or departure as a card: a round badge with the sign-in
// (green) or sign-out (orange) glyph, the title over a grey subtitle, and the
// row's button at the right ("Check in" filled, "Check out" tonal). A click
// on the button is reported with buttonClicked; Enter on the row is the
// list's to handle.

#include "features/hotel/desk/stay_list_model.h"

#include <QStyledItemDelegate>

namespace tandivo::hotel {

class StayCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 76;

    StayCardDelegate(StayListModel::Kind kind, QObject *parent = nullptr);

    QString buttonText() const;
    // Where the row's button stands in a row at `row`.
    QRect buttonRect(const QRect &row) const;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

Q_SIGNALS:
    void buttonClicked(const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    StayListModel::Kind m_kind;
};

} // namespace tandivo::hotel

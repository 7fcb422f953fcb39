#pragma once

// Paints an arrival or departure as a card: the row's texts (stay_list_model.h)
// and its button at the right ("Check in" filled, "Check out" tonal). A
// click on the button is reported with buttonClicked; Enter on the row is
// the list's to handle.

#include "features/hotel/desk/stay_list_model.h"

#include "shared/ui/row_delegate.h"

namespace tandivo::hotel {

class StayCardDelegate : public ui::RowDelegate
{
    Q_OBJECT
public:
    static constexpr ui::RowLook look{.height = 76, .badgeSize = 40, .tintedBadge = true, .card = true};

    StayCardDelegate(StayListModel::Kind kind, QObject *parent = nullptr);

    QString buttonText() const;
    // Where the row's button stands in a row at `row`.
    QRect buttonRect(const QRect &row) const;

Q_SIGNALS:
    void buttonClicked(const QModelIndex &index);

protected:
    int paintEnd(QPainter *painter, const QRect &content, const ui::RowTexts &texts) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QRect buttonIn(const QRect &card) const;

    StayListModel::Kind m_kind;
};

} // namespace tandivo::hotel

#pragma once

// The plain background of a painted list row: the surface colour, a tint
// when hovered or chosen, and a hairline under it.
//
//     void MyDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &i) const
//     {
//         ui::paintRowBackground(p, option);
//         ...

class QPainter;
class QStyleOptionViewItem;

namespace tandivo::ui {

void paintRowBackground(QPainter *painter, const QStyleOptionViewItem &option);

} // namespace tandivo::ui

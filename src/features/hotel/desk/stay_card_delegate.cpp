#include "features/hotel/desk/stay_card_delegate.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace tandivo::hotel {

StayCardDelegate::StayCardDelegate(StayListModel::Kind kind, QObject *parent)
    : QStyledItemDelegate(parent), m_kind(kind)
{
}

QString StayCardDelegate::buttonText() const
{
    return m_kind == StayListModel::Kind::arrivals ? tr("Check in") : tr("Check out");
}

QRect StayCardDelegate::buttonRect(const QRect &row) const
{
    const QFont font = ui::font(ui::TextRole::label, ui::Emphasis::strong);
    const int width = QFontMetrics(font).horizontalAdvance(buttonText()) + 40;
    const QRect card = row.adjusted(0, 4, 0, -4);
    return {card.right() - 16 - width, card.center().y() - 18, width, 36};
}

QSize StayCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), rowHeight};
}

void StayCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect.adjusted(0, 4, 0, -4);
    const bool chosen = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    p->setPen(QPen(ui::color(chosen ? ui::ColorRole::primary : ui::ColorRole::outlineVariant), chosen ? 2 : 1));
    p->setBrush(ui::color(option.state & QStyle::State_MouseOver ? ui::ColorRole::surfaceVariant
                                                                 : ui::ColorRole::surface));
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    const bool arriving = m_kind == StayListModel::Kind::arrivals;
    const QColor tint = ui::color(arriving ? ui::ColorRole::success : ui::ColorRole::occupied);
    const QRectF badge(card.left() + 16, card.center().y() - 20, 40, 40);
    QColor faint = tint;
    faint.setAlphaF(0.15);
    p->setPen(Qt::NoPen);
    p->setBrush(faint);
    p->drawEllipse(badge);
    icons::paint(p, badge, arriving ? Glyph::login : Glyph::logout, 22, tint);

    const QRect button = buttonRect(option.rect);
    p->setBrush(ui::color(arriving ? ui::ColorRole::primary : ui::ColorRole::primaryContainer));
    p->drawRoundedRect(button, 18, 18);
    p->setFont(ui::font(ui::TextRole::label, ui::Emphasis::strong));
    p->setPen(ui::color(arriving ? ui::ColorRole::onPrimary : ui::ColorRole::onPrimaryContainer));
    p->drawText(button, Qt::AlignCenter, buttonText());

    const int left = int(badge.right()) + 14;
    const int width = button.left() - 16 - left;
    const QFont titleFont = ui::font(ui::TextRole::rowTitle);
    const QFont subFont = ui::font(ui::TextRole::caption);
    p->setFont(titleFont);
    p->setPen(ui::color(ui::ColorRole::onSurface));
    p->drawText(QRect(left, card.top() + 8, width, card.height() / 2 - 8), Qt::AlignLeft | Qt::AlignBottom,
                QFontMetrics(titleFont).elidedText(index.data().toString(), Qt::ElideRight, width));
    p->setFont(subFont);
    p->setPen(ui::color(ui::ColorRole::mutedText));
    p->drawText(QRect(left, card.center().y() + 2, width, card.height() / 2 - 8), Qt::AlignLeft | Qt::AlignTop,
                QFontMetrics(subFont).elidedText(index.data(StayListModel::subtitleRole).toString(),
                                                 Qt::ElideRight, width));
    p->restore();
}

bool StayCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT buttonClicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace tandivo::hotel

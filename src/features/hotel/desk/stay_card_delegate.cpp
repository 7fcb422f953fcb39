/*
 * Adds a button to the right end of the shared row card, and turns clicks on it into a signal.
 * Painting and hit-testing both get the button's place from buttonIn, so what is drawn is also
 * what can be clicked. The list's kind, fixed at construction, chooses the button's text and
 * colours.
 */
#include "features/hotel/desk/stay_card_delegate.h"

#include "shared/ui/theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace tandivo::hotel {

StayCardDelegate::StayCardDelegate(StayListModel::Kind kind, QObject *parent)
    : ui::RowDelegate(look, parent), m_kind(kind)
{
}

QString StayCardDelegate::buttonText() const
{
    return m_kind == StayListModel::Kind::arrivals ? tr("Check in") : tr("Check out");
}

// Starts from the whole row, as a mouse event gives it, and narrows it to the card first; paintEnd
// is handed the card already and calls buttonIn directly.
QRect StayCardDelegate::buttonRect(const QRect &row) const
{
    return buttonIn(contentRect(row));
}

QRect StayCardDelegate::buttonIn(const QRect &card) const
{
    const QFont font = ui::font(ui::TextRole::label, ui::Emphasis::strong);
    const int width = QFontMetrics(font).horizontalAdvance(buttonText()) + 40;
    // The width follows the translated text plus 20 on each side. With the card's right at 800 and
    // a text 60 wide, the button is 100 wide and starts at 684; half its height of 36 goes above
    // the card's centre.
    return {card.right() - 16 - width, card.center().y() - 18, width, 36};
}

int StayCardDelegate::paintEnd(QPainter *p, const QRect &content, const ui::RowTexts &) const
{
    const bool arriving = m_kind == StayListModel::Kind::arrivals;
    const QRect button = buttonIn(content);
    p->setPen(Qt::NoPen);
    p->setBrush(ui::color(arriving ? ui::ColorRole::primary : ui::ColorRole::primaryContainer));
    p->drawRoundedRect(button, 18, 18);
    p->setFont(ui::font(ui::TextRole::label, ui::Emphasis::strong));
    p->setPen(ui::color(arriving ? ui::ColorRole::onPrimary : ui::ColorRole::onPrimaryContainer));
    p->drawText(button, Qt::AlignCenter, buttonText());
    // Leaves 16 free before the button: one starting at 684 gives 668.
    return button.left() - 16;
}

bool StayCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The mouse position and the row's rectangle are both in the viewport's coordinates, so
        // they compare directly. Returning true marks the release as handled; every other event
        // goes on to the base class.
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT buttonClicked(index);
            return true;
        }
    }
    return ui::RowDelegate::editorEvent(event, model, option, index);
}

} // namespace tandivo::hotel

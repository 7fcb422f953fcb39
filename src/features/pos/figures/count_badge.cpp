/*
 * Paints a number in a rounded pill laid over the top right corner of its owner. setCount()
 * decides whether it shows, and place() measures the text and sets the geometry; an event filter
 * on the owner calls place() again after a resize. The owner is also the Qt parent and must not be
 * null.
 */
#include "features/pos/figures/count_badge.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace tandivo::pos {

namespace {

constexpr int badgeHeight = 16;

QFont badgeFont()
{
    return ui::font(ui::TextRole::counter);
}

} // namespace

CountBadge::CountBadge(QWidget *owner, ui::ColorRole background, ui::ColorRole foreground)
    : QWidget(owner), m_background(background), m_foreground(foreground)
{
    setObjectName(QStringLiteral("countBadge"));
    // Clicks on the pill reach the button beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    owner->installEventFilter(this);
    hide();
}

void CountBadge::setCount(int count)
{
    m_count = count;
    setVisible(count > 0);
    // Measured only when shown: the first measure loads the badge's font,
    // a cost the till's opening need not pay for a badge of nothing.
    if (count > 0)
        place();
    update();
}

void CountBadge::place()
{
    const QString text = QString::number(m_count);
    // Adds 8 pixels of padding but never gets narrower than it is high: text 7 wide gives 16, a
    // circle, and text 14 wide gives 22.
    const int width = std::max(badgeHeight, QFontMetrics(badgeFont()).horizontalAdvance(text) + 8);
    const QWidget *owner = parentWidget();
    setGeometry(owner->width() - width - 1, 1, width, badgeHeight);
    raise();
}

bool CountBadge::eventFilter(QObject *watched, QEvent *event)
{
    // A hidden badge can be skipped because setCount() places it when it shows it again.
    if (watched == parentWidget() && event->type() == QEvent::Resize && !isHidden())
        place();
    return QWidget::eventFilter(watched, event);
}

void CountBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color(m_background));
    p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    p.setFont(badgeFont());
    p.setPen(ui::color(m_foreground));
    p.drawText(rect(), Qt::AlignCenter, QString::number(m_count));
}

} // namespace tandivo::pos

#include "shared/spinner.h"

#include "shared/ui/theme.h"

#include <QPainter>
#include <QTimer>

namespace tandivo {

Spinner::Spinner(int size, QWidget *parent, QColor color)
    : QWidget(parent), m_size(size), m_color(color.isValid() ? color : ui::color(ui::ColorRole::primary)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("spinner"));
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = qMax(2.0, m_size / 10.0);
    QPen stroke(m_color, pen);
    stroke.setCapStyle(Qt::RoundCap);
    p.setPen(stroke);
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    p.drawArc(box, -m_angle * 16, 270 * 16);
}

void Spinner::showEvent(QShowEvent *event)
{
    m_timer->start();
    QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent *event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

} // namespace tandivo

/*
 * Paints label and value pairs as rows inside a rounded frame, with no child widgets. The rows are
 * set at construction, where they are also joined into a description for screen readers, which
 * cannot read painted text. The size hints and the painting both take their row height from
 * lineHeight(), so the height asked for matches the rows drawn.
 */
#include "features/reports/views/summary_box.h"

#include "shared/ui/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace tandivo::reports {

namespace {

constexpr int kPadding = 12;
constexpr int kRadius = 8;

} // namespace

SummaryBox::SummaryBox(const QString &objectName, QList<Line> lines, QWidget *parent)
    : QWidget(parent), m_lines(std::move(lines))
{
    setObjectName(objectName);
    // The fixed vertical policy holds a layout to the height of sizeHint(); only the width may
    // stretch or shrink.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QStringList read;
    for (const Line &l : std::as_const(m_lines))
        read.append(l.first + QStringLiteral(": ") + l.second);
    setAccessibleDescription(read.join(u'\n'));
}

int SummaryBox::lineHeight() const
{
    // The text is centred vertically, so the extra 16 leaves about 8 above and below it.
    return QFontMetrics(ui::font(ui::TextRole::body)).height() + 16;
}

QSize SummaryBox::sizeHint() const
{
    // The 2 is one pixel of border at the top and one at the bottom. With rows 33 high, three
    // lines give 3 * 33 + 2 = 101, and an empty list still gets one row, 35.
    return {360, std::max<int>(1, int(m_lines.size())) * lineHeight() + 2};
}

QSize SummaryBox::minimumSizeHint() const
{
    return {160, sizeHint().height()};
}

void SummaryBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-wide border on whole pixels, so it stays sharp and is not
    // cut off at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, kRadius, kRadius);
    p.save();
    // The row fills are square, so the clip rounds them at the corners. It is lifted before the
    // border is drawn, or it would cut away the outer half of the stroke.
    p.setClipPath(outline);
    const int h = lineHeight();
    const QFont plain = ui::font(ui::TextRole::body, ui::Emphasis::plain);
    const QFont strong = ui::font(ui::TextRole::body, ui::Emphasis::strong);
    const QColor text = ui::color(ui::ColorRole::onSurface);
    for (int i = 0; i < m_lines.size(); ++i) {
        const QRect line(0, 1 + i * h, width(), h);
        p.fillRect(line, ui::color(i % 2 == 1 ? ui::ColorRole::surfaceVariant : ui::ColorRole::surface));
        const QRect inner = line.adjusted(kPadding, 0, -kPadding, 0);
        p.setFont(strong);
        // Measured in the bold font set just above. A value may take half the inner width: at a
        // width of 360 the inner width is 336 and the limit 168. A longer one loses its start and
        // keeps its end.
        const QString value =
            p.fontMetrics().elidedText(m_lines.at(i).second, Qt::ElideLeft, inner.width() / 2);
        const int valueWidth = p.fontMetrics().horizontalAdvance(value);
        p.setPen(text);
        p.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, value);
        p.setFont(plain);
        // The label gets what the value leaves, less a gap: a value 100 wide in 336 leaves 336 -
        // 112 = 224.
        const QRect labelBox = inner.adjusted(0, 0, -(valueWidth + kPadding), 0);
        p.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m_lines.at(i).first, Qt::ElideRight, labelBox.width()));
    }
    p.restore();
    p.setPen(QPen(ui::color(ui::ColorRole::outlineVariant), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

} // namespace tandivo::reports

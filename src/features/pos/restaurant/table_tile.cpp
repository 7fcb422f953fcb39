/*
 * Paints a table as a button and decides what it says. An amount being present is the sole mark of
 * an occupied table: it selects the tone, the border width and the lines under the name. The state
 * is fixed at construction, so a change of order is shown by building a new tile.
 */
#include "features/pos/restaurant/table_tile.h"

#include "core/format.h"
#include "shared/ui/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace tandivo::pos {

QString tableAmountText(const QString &currency, double total)
{
    return currency + QLatin1Char(' ') + format::fixed(total, 0);
}

TableTile::TableTile(const DiningTable &table, std::optional<QString> amount, bool inKitchen, bool current,
                     int side, QWidget *parent)
    : QAbstractButton(parent), m_table(table), m_amount(std::move(amount)), m_inKitchen(inKitchen),
      m_current(current), m_side(side)
{
    setObjectName(QStringLiteral("tableTile"));
    setFixedSize(side, side);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The name is painted from m_table; text and accessible name serve those who ask the button,
    // such as a screen reader.
    setText(table.name);
    setAccessibleName(table.name);
}

// The amount wins over the seats: "GHS 120" with the kitchen flag gives two lines, without it one.
// A free table with seats "4" gives "4p", one with no seats text gives none. The kitchen flag
// counts only together with an amount.
QStringList TableTile::lines() const
{
    if (m_amount && m_inKitchen)
        return {*m_amount, tr("in kitchen")};
    if (m_amount)
        return {*m_amount};
    if (m_table.seats.isEmpty())
        return {};
    return {m_table.seats + QLatin1Char('p')};
}

void TableTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tone = ui::color(occupied() ? ui::ColorRole::occupied : ui::ColorRole::primary);
    const qreal border = occupied() ? 3 : 1.5;
    // The pen is centred on the outline, so half of it falls outside the box. Insetting by half
    // the border plus 1 keeps it from being clipped: an occupied 82 pixel tile has a border of 3,
    // an inset of 2.5 and a box 77 wide.
    const QRectF box =
        QRectF(rect()).adjusted(border / 2 + 1, border / 2 + 1, -border / 2 - 1, -border / 2 - 1);
    QPainterPath shape;
    if (m_table.isRound())
        shape.addEllipse(box);
    else
        shape.addRoundedRect(box, 12, 12);

    // Being current outranks pressed and hovered, so that tile keeps its fill under the mouse.
    QColor fill = ui::color(ui::ColorRole::surface);
    if (m_current)
        fill = tone;
    else if (isDown() || underMouse())
        fill = ui::color(ui::ColorRole::surfacePressed);
    p.fillPath(shape, fill);
    p.setPen(QPen(tone, border));
    p.drawPath(shape);
    if (hasFocus()) {
        p.setPen(QPen(ui::color(ui::ColorRole::onSurface), 1, Qt::DotLine));
        p.drawPath(shape);
    }

    const QColor ink = m_current ? ui::color(ui::ColorRole::onPrimary) : ui::color(ui::ColorRole::onSurface);
    // On a filled tile the tone would vanish into the background, so the small lines take the ink
    // colour there.
    const QColor soft = m_current ? ink : tone;
    // A large tile takes the larger roles.
    const bool large = m_side >= 100;
    const QFont name = ui::font(large ? ui::TextRole::title : ui::TextRole::rowTitle, ui::Emphasis::strong);
    const QFont small = ui::font(large ? ui::TextRole::caption : ui::TextRole::tag, ui::Emphasis::plain);
    const QStringList below = lines();
    const int nameHeight = QFontMetrics(name).height();
    const int smallHeight = QFontMetrics(small).height();
    // Each small line brings its own gap of 2 above it, matching the steps of y below, so name and
    // lines are centred as one block.
    const int total = nameHeight + int(below.size()) * (smallHeight + 2);
    int y = (height() - total) / 2;
    const int inner = width() - 12;
    p.setFont(name);
    p.setPen(ink);
    p.drawText(QRect(6, y, inner, nameHeight), Qt::AlignCenter,
               QFontMetrics(name).elidedText(m_table.name, Qt::ElideRight, inner));
    y += nameHeight + 2;
    p.setFont(small);
    for (const QString &line : below) {
        p.setPen(soft);
        p.drawText(QRect(6, y, inner, smallHeight), Qt::AlignCenter,
                   QFontMetrics(small).elidedText(line, Qt::ElideRight, inner));
        y += smallHeight + 2;
    }
}

void TableTile::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace tandivo::pos

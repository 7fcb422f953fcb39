/*
 * Paints a list of sheet lines from top to bottom in a single widget. heightOf is the one measure
 * of a line: totalHeight adds it up for the size hints and paintEvent moves down by it, so a
 * line's drawing has to fit the height given there. sheetFont likewise serves both measuring and
 * drawing. setLines replaces the list, then asks for a new layout and a repaint.
 */
#include "features/accounting/statements/sheet_lines_view.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace tandivo::accounting {

namespace {

constexpr int kSheetIndent = 12;
// A fixed height in pixels that does not follow the font; headings, bands and status lines add
// their spacing to it.
constexpr int kSheetRowHeight = 26;

QFont sheetFont(const SheetLine &line)
{
    switch (line.kind) {
    case SheetLineKind::shopName:
        return ui::font(ui::TextRole::title, ui::Emphasis::strong, 1.35);
    case SheetLineKind::title:
        return ui::font(ui::TextRole::title);
    case SheetLineKind::range:
    case SheetLineKind::note:
        return ui::font(ui::TextRole::caption);
    case SheetLineKind::heading:
        return ui::font(ui::TextRole::body, ui::Emphasis::strong);
    case SheetLineKind::status:
        return ui::font(ui::TextRole::caption, ui::Emphasis::strong);
    // Rows and bands end up here, and only for them does the line's bold flag count.
    default:
        return ui::font(ui::TextRole::body, line.bold ? ui::Emphasis::strong : ui::Emphasis::plain);
    }
}

void paintSheetRow(QPainter &p, const SheetLine &line, const QRect &box)
{
    const QFont font = sheetFont(line);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int left = box.left() + (line.indent ? kSheetIndent : 0);
    // The amount is measured first and the label gets what is left. In a box 300 wide at x 0,
    // right() is 299; an amount of 60 starts at 235, and an indented label gets 299 - 60 - 16 - 12
    // = 211 pixels from x 12, which leaves 12 free between them.
    const int amountWidth = metrics.horizontalAdvance(line.amount);
    p.setPen(ui::color(line.tone.value_or(ui::ColorRole::onSurface)));
    p.drawText(QRect(box.right() - amountWidth - 4, box.top(), amountWidth + 4, box.height()),
               Qt::AlignRight | Qt::AlignVCenter, line.amount);
    // The tone colours the amount only, so the pen goes back to the text colour for the label.
    p.setPen(ui::color(ui::ColorRole::onSurface));
    // In a very narrow box the amount can take more than the whole width; the label's width then
    // stops at 0 instead of going negative.
    const int labelWidth = std::max(0, box.right() - amountWidth - 16 - left);
    p.drawText(QRect(left, box.top(), labelWidth, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
               metrics.elidedText(line.text, Qt::ElideRight, labelWidth));
}

} // namespace

SheetLinesView::SheetLinesView(const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    // The fixed height policy makes layouts keep to the height in sizeHint, while the width may
    // grow.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SheetLinesView::setLines(QList<SheetLine> lines)
{
    m_lines = std::move(lines);
    // The new lines may need another height, which the layout must hear of; update is still needed
    // for when the height stays the same.
    updateGeometry();
    update();
}

int SheetLinesView::heightOf(const SheetLine &line) const
{
    switch (line.kind) {
    case SheetLineKind::shopName:
        return QFontMetrics(sheetFont(line)).height() + 6;
    case SheetLineKind::title:
    case SheetLineKind::range:
    case SheetLineKind::note:
        return QFontMetrics(sheetFont(line)).height() + 4;
    case SheetLineKind::accentRule:
        // 8 pixels of space, the rule of 2, and 8 more below.
        return 18;
    case SheetLineKind::heading:
        return kSheetRowHeight + 12;
    case SheetLineKind::rule:
        // 4 pixels above the one-pixel rule and 4 below it.
        return 9;
    case SheetLineKind::bandRow:
        // 44 in all: paintEvent leaves the upper 8 blank and tints the other 36.
        return kSheetRowHeight + 18;
    case SheetLineKind::status:
        return kSheetRowHeight + 8;
    case SheetLineKind::row:
        return kSheetRowHeight;
    }
    return kSheetRowHeight;
}

int SheetLinesView::totalHeight() const
{
    int h = 0;
    for (const SheetLine &l : m_lines)
        h += heightOf(l);
    return h;
}

QSize SheetLinesView::sizeHint() const
{
    return {400, totalHeight()};
}

QSize SheetLinesView::minimumSizeHint() const
{
    // The least height is the full height, since lines do not wrap and a narrow width makes none
    // of them taller.
    return {200, totalHeight()};
}

void SheetLinesView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Text lines are measured by their font, so the height worked out before may no longer hold.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
}

void SheetLinesView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    int top = 0;
    const int width = this->width();
    for (const SheetLine &line : m_lines) {
        const int h = heightOf(line);
        const QRect box(0, top, width, h);
        switch (line.kind) {
        case SheetLineKind::shopName:
        case SheetLineKind::title:
        case SheetLineKind::range:
        case SheetLineKind::note: {
            const QFont font = sheetFont(line);
            p.setFont(font);
            const bool muted = line.kind == SheetLineKind::range || line.kind == SheetLineKind::note;
            p.setPen(ui::color(line.kind == SheetLineKind::shopName ? ui::ColorRole::primary
                               : muted                              ? ui::ColorRole::mutedText
                                                                    : ui::ColorRole::onSurface));
            p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(font).elidedText(line.text, Qt::ElideRight, width));
            break;
        }
        case SheetLineKind::accentRule:
            p.fillRect(QRect(0, top + 8, width, 2), ui::color(ui::ColorRole::primary));
            break;
        case SheetLineKind::heading:
            p.setFont(sheetFont(line));
            p.setPen(ui::color(ui::ColorRole::primary));
            // The upper 12 pixels are the space before a section; the text is centred in the 26
            // below.
            p.drawText(box.adjusted(0, 12, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, line.text);
            break;
        case SheetLineKind::rule:
            p.fillRect(QRect(0, top + 4, width, 1), ui::color(ui::ColorRole::outlineVariant));
            break;
        case SheetLineKind::row:
            paintSheetRow(p, line, box);
            break;
        case SheetLineKind::bandRow: {
            const QRect band = box.adjusted(0, 8, 0, 0);
            p.fillRect(band, ui::color(ui::ColorRole::accentTint));
            // Moves label and amount 8 pixels in from both edges of the tint.
            paintSheetRow(p, line, band.adjusted(8, 0, -8, 0));
            break;
        }
        case SheetLineKind::status: {
            // The colour follows ok and not the line's tone, so it cannot disagree with the icon.
            const QColor tone = ui::color(line.ok ? ui::ColorRole::success : ui::ColorRole::error);
            const QRect slot(0, top + 8, 18, kSheetRowHeight - 4);
            icons::paint(&p, slot, line.ok ? Glyph::checkCircle : Glyph::errorOutline, 16, tone);
            p.setFont(sheetFont(line));
            p.setPen(tone);
            // The text starts at 24, 6 pixels after the icon's slot of 18, and has the slot's top
            // and height so that both are centred alike.
            p.drawText(QRect(24, top + 8, width - 24, kSheetRowHeight - 4), Qt::AlignLeft | Qt::AlignVCenter,
                       line.text);
            break;
        }
        }
        top += h;
    }
}

} // namespace tandivo::accounting

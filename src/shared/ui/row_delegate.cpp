/*
 * Draws a list row, as a card or plain, with a mark at the start, up to three lines of text in the
 * middle and a figure or an action at the end. After the frame, paintStart and paintEnd draw the
 * two ends and return the limits between which paintTexts fits its lines, so they must run before
 * it. The same RowLook drives painting and sizeHint, and paintRows installs the delegate on a
 * list's table and prepares that table for it.
 */
#include "shared/ui/row_delegate.h"

#include "shared/icons.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/row_paint.h"
#include "shared/ui/row_texts.h"
#include "shared/ui/theme.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <algorithm>

namespace tandivo::ui {

namespace {

constexpr int kGap = 14;       // between the start mark and the texts
constexpr int kFigureGap = 16; // between the texts and the figure
constexpr int kGlyphSize = 24;
constexpr int kBadgeGlyphSize = 22;

QColor toneOr(const std::optional<ColorRole> &tone, ColorRole otherwise)
{
    return color(tone.value_or(otherwise));
}

int advance(const QFont &font, const QString &text)
{
    return text.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

RowDelegate::RowDelegate(RowLook look, QObject *parent) : QStyledItemDelegate(parent), m_look(look) {}

QRect RowDelegate::contentRect(const QRect &row) const
{
    // A card gives up 4 px above and below, so two neighbouring cards stand 8 px apart while the
    // row keeps its full height.
    return m_look.card ? row.adjusted(0, 4, 0, -4) : row;
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool detail = !rowTextsAt(index).detail.isEmpty();
    return {option.rect.width(), m_look.height + (detail ? RowLook::detailHeight : 0)};
}

void RowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const RowTexts texts = rowTextsAt(index);
    // The view uses the same painter for other cells, so pen, brush, font and antialiasing must
    // not leak out of this one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect content = contentRect(option.rect);
    paintFrame(painter, option, content);
    const int left = paintStart(painter, content, texts);
    const int right = paintEnd(painter, content, texts);
    paintTexts(painter, content, left, right, texts);
    painter->restore();
}

void RowDelegate::paintFrame(QPainter *painter, const QStyleOptionViewItem &option,
                             const QRect &content) const
{
    if (!m_look.card) {
        paintRowBackground(painter, option);
        return;
    }
    const bool chosen = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    painter->setPen(QPen(color(chosen ? ColorRole::primary : ColorRole::outlineVariant), chosen ? 2 : 1));
    painter->setBrush(
        color(option.state & QStyle::State_MouseOver ? ColorRole::surfaceVariant : ColorRole::surface));
    // A 1 px line centred on a half pixel fills exactly one row of pixels; on whole coordinates
    // antialiasing would smear it over two.
    painter->drawRoundedRect(QRectF(content).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// The badge or the glyph at the start; returns where the texts begin.
int RowDelegate::paintStart(QPainter *painter, const QRect &content, const RowTexts &texts) const
{
    const int left = content.left() + m_look.margin;
    // A glyph without badge text goes in the badge only if glyphInBadge is set. With badge text
    // the badge is drawn either way, and a glyph then takes the text's place.
    if (!texts.badge.isEmpty() || (texts.glyph && texts.glyphInBadge)) {
        const int size = m_look.badgeSize;
        const QRect badge(left, content.center().y() - size / 2, size, size);
        QColor fill = color(ColorRole::primaryContainer);
        QColor ink = color(ColorRole::onPrimaryContainer);
        if (m_look.tintedBadge) {
            ink = color(texts.tone);
            fill = ink;
            fill.setAlphaF(0.15);
        }
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawEllipse(badge);
        if (texts.glyph) {
            icons::paint(painter, badge, *texts.glyph, kBadgeGlyphSize, ink);
        } else {
            painter->setPen(ink);
            painter->setFont(font(TextRole::rowTitle));
            painter->drawText(badge, Qt::AlignCenter, texts.badge);
        }
        // With a margin of 16 and a badge of 40, the texts begin 16 + 40 + 14 = 70 px from the
        // content's left edge.
        return left + size + kGap;
    }
    if (texts.glyph) {
        const int slot = m_look.glyphSlot;
        icons::paint(painter, QRect(left, content.center().y() - slot / 2, slot, slot), *texts.glyph,
                     kGlyphSize, color(texts.tone));
        return left + slot + kGap;
    }
    return left;
}

int RowDelegate::paintEnd(QPainter *painter, const QRect &content, const RowTexts &texts) const
{
    const int end = content.right() - m_look.margin;
    // An action takes the figure's place: figure and caption are not drawn beside it. The texts
    // then end 40 px before `end`, 24 for the slot and 16 for the gap.
    if (texts.action) {
        const QRect slot(end - 24, content.center().y() - 10, 20, 20);
        icons::paint(painter, slot, *texts.action, 20, color(ColorRole::onSurface));
        return slot.left() - kFigureGap;
    }
    if (texts.figure.isEmpty() && texts.caption.isEmpty())
        return end;
    const QFont figureFont = font(TextRole::amount);
    const QFont captionFont = font(TextRole::caption);
    // The wider of the two lines plus 8 px, but at most a third of the row, so that the texts keep
    // their room. In a row of 300 px a figure of 80 takes 88, and one of 150 is held to 100.
    const int width =
        std::min(std::max(advance(figureFont, texts.figure), advance(captionFont, texts.caption)) + 8,
                 content.width() / 3);
    const QRect figures(end - width, content.top(), width, content.height());
    const int half = content.height() / 2;
    painter->setFont(figureFont);
    painter->setPen(toneOr(texts.figureTone, ColorRole::onSurface));
    if (texts.caption.isEmpty()) {
        painter->drawText(figures, Qt::AlignVCenter | Qt::AlignRight, texts.figure);
    } else {
        // Figure and caption meet at the middle. At a height of 64, half is 32: the figure stands
        // at the bottom of a box from 8 to 32, the caption hangs from the top of one from 34 to
        // 56.
        painter->drawText(figures.adjusted(0, 8, 0, -half), Qt::AlignBottom | Qt::AlignRight, texts.figure);
        painter->setFont(captionFont);
        painter->setPen(toneOr(texts.captionTone, ColorRole::mutedText));
        painter->drawText(figures.adjusted(0, half + 2, 0, -8), Qt::AlignTop | Qt::AlignRight, texts.caption);
    }
    return figures.left() - kFigureGap;
}

void RowDelegate::paintTexts(QPainter *painter, const QRect &content, int left, int right,
                             const RowTexts &texts) const
{
    const int width = std::max(0, right - left);
    const int half = content.height() / 2;
    QFont titleFont = font(TextRole::rowTitle);
    titleFont.setStrikeOut(texts.struck);
    const QFont lineFont = font(TextRole::caption);
    const QFont subtitleFont =
        font(TextRole::caption, texts.subtitleStrong ? Emphasis::strong : Emphasis::asRole);

    // Three lines share the height evenly; two stand over and under the middle;
    // a title alone is centred.
    QRect titleLine(left, content.top() + 8, width, half - 8);
    QRect subtitleLine(left, content.center().y() + 2, width, half - 10);
    Qt::Alignment titleAlign = Qt::AlignLeft | Qt::AlignBottom;
    Qt::Alignment subtitleAlign = Qt::AlignLeft | Qt::AlignTop;
    if (!texts.detail.isEmpty()) {
        // 8 px stay free above and below. At a height of 76 each line gets 60 / 3 = 20 px,
        // starting at 8, 28 and 48. An empty subtitle still keeps the middle line.
        const int line = (content.height() - 16) / 3;
        titleLine = QRect(left, content.top() + 8, width, line);
        subtitleLine = titleLine.translated(0, line);
        titleAlign = subtitleAlign = Qt::AlignLeft | Qt::AlignVCenter;
        painter->setFont(lineFont);
        painter->setPen(color(ColorRole::mutedText));
        painter->drawText(subtitleLine.translated(0, line), titleAlign,
                          QFontMetrics(lineFont).elidedText(texts.detail, Qt::ElideRight, width));
    } else if (texts.subtitle.isEmpty()) {
        titleLine = QRect(left, content.top(), width, content.height());
        titleAlign = Qt::AlignLeft | Qt::AlignVCenter;
    }

    // What follows the title keeps its room; the title gives way.
    const QFont chipFont = font(TextRole::chip);
    const int tagWidth = texts.tag.isEmpty() ? 0 : advance(lineFont, texts.tag) + 8;
    const int chipWidth = texts.chip.isEmpty() ? 0 : advance(chipFont, texts.chip) + 16;
    const QFontMetrics titleMetrics(titleFont);
    // With a width of 200, no tag and a chip text of 44, chipWidth is 60 and the title gets 200 -
    // 68 = 132 px; the extra 8 is the gap before the chip.
    const QString title = titleMetrics.elidedText(
        texts.title, Qt::ElideRight, std::max(0, width - tagWidth - (chipWidth ? chipWidth + 8 : 0)));
    painter->setFont(titleFont);
    painter->setPen(color(ColorRole::onSurface));
    painter->drawText(titleLine, titleAlign, title);
    // Measured on the elided title, so that a tag or chip follows the text really drawn.
    const int after = titleLine.left() + titleMetrics.horizontalAdvance(title) + 8;
    if (tagWidth) {
        painter->setFont(lineFont);
        painter->setPen(color(ColorRole::error));
        painter->drawText(titleLine.adjusted(after - titleLine.left(), 0, 0, 0), titleAlign, texts.tag);
    }
    if (chipWidth) {
        const ChipColours colours = chipColours(texts.chipTone);
        const int h = QFontMetrics(chipFont).height() + 4;
        // QRect::bottom() is top + height - 1, hence the + 1: the chip then ends on the same pixel
        // row as the title line. A centred title gets a centred chip.
        const int y =
            (titleAlign & Qt::AlignBottom) ? titleLine.bottom() - h + 1 : titleLine.center().y() - h / 2;
        const QRect chip(after, y, chipWidth, h);
        painter->setPen(Qt::NoPen);
        painter->setBrush(color(colours.background));
        painter->drawRoundedRect(chip, h / 2.0, h / 2.0);
        painter->setFont(chipFont);
        painter->setPen(color(colours.text));
        painter->drawText(chip, Qt::AlignCenter, texts.chip);
    }
    if (!texts.subtitle.isEmpty()) {
        painter->setFont(subtitleFont);
        painter->setPen(toneOr(texts.subtitleTone, ColorRole::mutedText));
        painter->drawText(subtitleLine, subtitleAlign,
                          QFontMetrics(subtitleFont).elidedText(texts.subtitle, Qt::ElideRight, width));
    }
}

void paintRows(RecordListView *list, RowLook look)
{
    QTableView *table = list->table();
    // A view does not own its delegate; with the table as parent it is deleted along with the
    // table.
    table->setItemDelegate(new RowDelegate(look, table));
    table->horizontalHeader()->hide();
    // The hidden header still lays out the columns: its last section takes the free width, so that
    // the painted row reaches the right edge.
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(look.height);
    table->setAlternatingRowColors(false);
    table->setMouseTracking(true);
    table->setSortingEnabled(false);
    table->setFrameShape(QFrame::NoFrame);
}

} // namespace tandivo::ui

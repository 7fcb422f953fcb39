/*
 * Paints a ledger row from both ends towards the middle: the badge has a fixed place on the left,
 * the amount takes the width it needs on the right, and the title and subtitle share what is left.
 * The amount is therefore measured before the texts are placed. All content comes through the
 * index's roles, so any model that answers them can be painted.
 */
#include "features/accounting/frame/ledger_row_delegate.h"

#include "services/accounting/ledger_numbers.h"
#include "shared/icons.h"
#include "shared/ui/row_paint.h"
#include "shared/ui/theme.h"

#include <QPainter>

#include <algorithm>

namespace tandivo::accounting {

LedgerRowDelegate::LedgerRowDelegate(QString currency, QObject *parent)
    : QStyledItemDelegate(parent), m_currency(std::move(currency))
{}

// The height is the same for every row and does not depend on the index, which suits a list with
// uniform item sizes.
QSize LedgerRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), rowHeight};
}

void LedgerRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    painter->save();
    // Smooths the edge of the round badge; restore() at the end puts the painter's hint back.
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    ui::paintRowBackground(painter, option);

    const QRect badge(r.left() + 16, r.center().y() - 14, 28, 28);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ui::color(ui::ColorRole::primaryContainer));
    painter->drawEllipse(badge);
    const QString letter = index.data(ledger_rows::badgeRole).toString();
    if (letter.isEmpty()) {
        icons::paint(painter, badge, Glyph::receipt, 16, ui::color(ui::ColorRole::onPrimaryContainer));
    } else {
        painter->setFont(ui::font(ui::TextRole::caption, ui::Emphasis::strong));
        painter->setPen(ui::color(ui::ColorRole::onPrimaryContainer));
        painter->drawText(badge, Qt::AlignCenter, letter);
    }

    const QString amount = ledgerMoney(m_currency, index.data(ledger_rows::amountRole).toDouble());
    const QFont amountFont = ui::font(ui::TextRole::amount);
    // The amount gets its measured width plus 8 pixels, but at most a third of the row, so that a
    // long figure cannot push out the title. In a row 360 wide the limit is 120.
    const int amountWidth = std::min(QFontMetrics(amountFont).horizontalAdvance(amount) + 8, r.width() / 3);
    painter->setFont(amountFont);
    painter->setPen(ui::color(index.data(ledger_rows::redRole).toBool() ? ui::ColorRole::error
                                                                        : ui::ColorRole::onSurface));
    painter->drawText(QRect(r.right() - 16 - amountWidth, r.top(), amountWidth, r.height()),
                      Qt::AlignRight | Qt::AlignVCenter, amount);

    const int textLeft = badge.right() + 14;
    // What remains between the badge and the amount, less a gap of 12. For a row 360 wide starting
    // at 0, the text begins at 57, and an amount 90 wide leaves 359 - 16 - 90 - 12 - 57 = 184. A
    // very narrow row gives 0 rather than a negative width.
    const int textWidth = std::max(0, r.right() - 16 - amountWidth - 12 - textLeft);
    const QFont titleFont = ui::font(ui::TextRole::rowTitle);
    painter->setFont(titleFont);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    painter->drawText(QRect(textLeft, r.top() + 6, textWidth, r.height() / 2 - 6),
                      Qt::AlignLeft | Qt::AlignBottom,
                      QFontMetrics(titleFont).elidedText(index.data().toString(), Qt::ElideRight, textWidth));
    const QFont subFont = ui::font(ui::TextRole::caption);
    painter->setFont(subFont);
    painter->setPen(ui::color(ui::ColorRole::mutedText));
    painter->drawText(QRect(textLeft, r.center().y() + 2, textWidth, r.height() / 2 - 8),
                      Qt::AlignLeft | Qt::AlignTop,
                      QFontMetrics(subFont).elidedText(index.data(ledger_rows::subtitleRole).toString(),
                                                       Qt::ElideRight, textWidth));
    painter->restore();
}

} // namespace tandivo::accounting

/*
 * Lists links as cards and encodes a link the first time its symbol is asked for, which painting
 * does. symbol() looks in a cache keyed by row and fills it on a miss. Row numbers mean something
 * only for the current list, so setCodes() must empty the cache whenever it replaces the list. The
 * view owns the model, and the delegate reads titles and symbols from it directly.
 */
#include "features/restaurant/qr/table_codes_view.h"

#include "features/restaurant/qr/qr_paint.h"

#include "shared/ui/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace tandivo::restaurant {

namespace {

constexpr int kCodeCardWidth = 176;
constexpr int kCodeCardHeight = 196;

} // namespace

void TableCodeModel::setCodes(QList<TableCode> codes)
{
    beginResetModel();
    m_codes = std::move(codes);
    m_symbols.clear();
    endResetModel();
}

// The reference points into the hash, and a later insert may move the entry. Use it before asking
// for another row.
const std::optional<QrSymbol> &TableCodeModel::symbol(int row) const
{
    auto it = m_symbols.find(row);
    // A failed encoding is stored as none and found here next time, so it is not tried again at
    // each repaint.
    if (it == m_symbols.end())
        it = m_symbols.insert(row, qrSymbol(m_codes.at(row).link));
    return *it;
}

int TableCodeModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_codes.size());
}

QVariant TableCodeModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_codes.at(index.row()).title;
    if (role == Qt::ToolTipRole)
        return m_codes.at(index.row()).link;
    return {};
}

void TableCodeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect card = CardGridView::cardRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel inwards, the pen of width 1 covers whole pixels along the straight edges.
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter->fillPath(shape, ui::color(ui::ColorRole::surface));
    painter->setPen(QPen(ui::color((option.state & QStyle::State_HasFocus) ? ui::ColorRole::primary
                                                                            : ui::ColorRole::outlineVariant),
                         1));
    painter->drawPath(shape);
    const QFont title = ui::font(ui::TextRole::caption, ui::Emphasis::strong);
    // Room for two lines whatever the title's length, so that short and long titles leave their
    // codes at the same height.
    const int titleHeight = QFontMetrics(title).height() * 2;
    const QRect titleRect(card.left() + 8, card.top() + 6, card.width() - 16, titleHeight);
    painter->setFont(title);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    painter->drawText(titleRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap,
                      m_model.at(index.row()).title);
    // A card of 176 by 196 with a title 30 high leaves 160 across and 152 down, so the code gets
    // its full 130. On a smaller card the tighter of the two limits decides.
    const int codeSide = std::min(side, std::min(card.width() - 16, card.bottom() - titleRect.bottom() - 8));
    const QRect code(card.center().x() - codeSide / 2, titleRect.bottom() + 4, codeSide, codeSide);
    paintQr(*painter, code, m_model.symbol(index.row()));
    painter->restore();
}

TableCodesView::TableCodesView(QWidget *parent)
    : CardGridView(QStringLiteral("tableCodes"), kCodeCardWidth + gap + 20,
                   double(kCodeCardWidth) / kCodeCardHeight, parent),
      m_model(new TableCodeModel(this))
{
    setItemDelegate(new TableCodeDelegate(*m_model, this));
    setModel(m_model);
}

void TableCodesView::setCodes(QList<TableCode> codes)
{
    m_model->setCodes(std::move(codes));
}

} // namespace tandivo::restaurant

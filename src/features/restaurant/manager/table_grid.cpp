/*
 * Shows tables as painted cards and turns clicks and keys into edit or delete requests. TableGrid
 * owns the model, and the delegate reads whole tables from that same model rather than through
 * roles. Painting and click handling both take the close button's place from closeRect(), so the
 * spot that is drawn is the spot that reacts. Nothing here changes a table: the signals carry the
 * request out, and setTables() brings a new list in.
 */
#include "features/restaurant/manager/table_grid.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tandivo::restaurant {

namespace {

// The limit is for the cell, so the gap is added to the card's 160.
constexpr int kMostTableCell = 160 + CardGridView::gap;

} // namespace

void TableModel::setTables(QList<DiningTable> tables)
{
    // The reset makes attached views drop their indexes, which would otherwise point into the old
    // list.
    beginResetModel();
    m_tables = std::move(tables);
    endResetModel();
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_tables.size());
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_tables.at(index.row()).name;
    return {};
}

QRect TableCardDelegate::closeRect(const QSize &card)
{
    // On a card 160 wide the button covers x 130 to 153 and y 6 to 29, which leaves 6 free at the
    // top and at the right.
    return QRect(card.width() - 30, 6, 24, 24);
}

void TableCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const DiningTable &table = m_model.at(index.row());
    const QRect card = CardGridView::cardRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor main = ui::color(ui::ColorRole::primary);
    QColor tint = main;
    tint.setAlpha(24);
    // Inset by 1 because the pen is centred on the outline, so half its width falls outside.
    const QRectF shape = QRectF(card).adjusted(1, 1, -1, -1);
    painter->setBrush(tint);
    painter->setPen(QPen(main, (option.state & QStyle::State_HasFocus) ? 2.5 : 1));
    if (table.isRound())
        painter->drawEllipse(shape);
    else
        painter->drawRoundedRect(shape, 12, 12);

    // closeRect() counts from the card's corner and the painter from the view's, hence the shift.
    const QRect close = closeRect(card.size()).translated(card.topLeft());
    icons::paint(painter, close, Glyph::close, 18, ui::color(ui::ColorRole::mutedText));

    const QFont name = ui::font(ui::TextRole::headline, ui::Emphasis::strong);
    const QFont seats = ui::font(ui::TextRole::caption);
    const int nameHeight = QFontMetrics(name).height();
    const int seatsHeight = QFontMetrics(seats).height();
    // Name, a gap of 4 and seats are centred as one block: heights of 20 and 14 make it 38 high,
    // starting 19 above the centre.
    const int top = card.center().y() - (nameHeight + 4 + seatsHeight) / 2;
    const int inner = std::max(0, card.width() - 36);
    painter->setFont(name);
    painter->setPen(ui::color(ui::ColorRole::onSurface));
    painter->drawText(QRect(card.left() + 18, top, inner, nameHeight), Qt::AlignCenter,
                      QFontMetrics(name).elidedText(table.name, Qt::ElideRight, inner));
    const QString seatText = tr("%1 seats").arg(table.seats);
    const int textWidth = QFontMetrics(seats).horizontalAdvance(seatText);
    // Icon 18, gap 4, then the text: a text 40 wide makes a row of 62 that starts 31 left of the
    // centre.
    const int rowWidth = 18 + 4 + textWidth;
    const int left = card.center().x() - rowWidth / 2;
    const QRect seatsRow(left, top + nameHeight + 4, rowWidth, seatsHeight);
    icons::paint(painter, QRect(left, seatsRow.top(), 18, seatsHeight), Glyph::people, 16,
                 ui::color(ui::ColorRole::mutedText));
    painter->setFont(seats);
    painter->setPen(ui::color(ui::ColorRole::mutedText));
    painter->drawText(seatsRow.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, seatText);
    painter->restore();
}

TableGrid::TableGrid(QWidget *parent)
    : CardGridView(QStringLiteral("tableGrid"), kMostTableCell, 1.0, parent), m_model(new TableModel(this))
{
    setItemDelegate(new TableCardDelegate(*m_model, this));
    setModel(m_model);
    connect(this, &CardGridView::cardClicked, this, [this](int row, QPoint inCard) {
        // A copy, so the table stays valid if a slot calls setTables() while it handles the
        // signal.
        const DiningTable table = m_model->at(row);
        if (TableCardDelegate::closeRect(cardSize()).contains(inCard))
            Q_EMIT deleteAsked(table);
        else
            Q_EMIT editAsked(table);
    });
    connect(this, &CardGridView::cardActivated, this, [this](int row) { Q_EMIT editAsked(m_model->at(row)); });
    connect(this, &CardGridView::removeAsked, this, [this](int row) { Q_EMIT deleteAsked(m_model->at(row)); });
}

void TableGrid::setTables(QList<DiningTable> tables)
{
    m_model->setTables(std::move(tables));
}

} // namespace tandivo::restaurant

#include "features/purchasing/rows/card_list_view.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace tandivo::purchasing {

// Keeps each row as tall as its card; the card paints itself.
class CardSpaceDelegate : public QStyledItemDelegate
{
public:
    explicit CardSpaceDelegate(CardListView *view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {option.rect.width(), m_view->rowHeight(index.row())};
    }
    void paint(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const override {}
    void changed(const QModelIndex &index) { Q_EMIT sizeHintChanged(index); }

private:
    CardListView *m_view;
};

namespace {

// Rows made beyond the viewport's edges, so a scroll by a wheel step meets cards already there.
constexpr int kRowsAround = 2;
// A card's height before any card of its shape was measured.
constexpr int kGuessedHeight = 160;
// The most rows taken as in view at once (a row is at least a line of text high).
constexpr int kMostInView = 60;
// The height looked at while the view has none of its own yet (not shown).
constexpr int kUnshownHeight = 800;

} // namespace

CardListView::CardListView(const QString &objectName, QWidget *parent)
    : QListView(parent), m_space(new CardSpaceDelegate(this))
{
    setObjectName(objectName);
    setItemDelegate(m_space);
    setUniformItemSizes(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(24);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
    viewport()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fillView(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fillSoon(); });
}

void CardListView::setCards(std::function<QWidget *(int)> make, std::function<int(int)> shape)
{
    m_make = std::move(make);
    m_shape = std::move(shape);
}

void CardListView::setModel(QAbstractItemModel *model)
{
    QListView::setModel(model);
    if (!model)
        return;
    // Cards go at once, not later: nothing shows, or is found, of the rows before.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { dropCards(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_heights.clear();
        fillView();
    });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { dropCards(); });
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { dropCards(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
        m_heights.clear();
        fillSoon();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
        m_heights.clear();
        fillSoon();
    });
}

QWidget *CardListView::cardAt(int row) const
{
    const auto it = m_cards.find(row);
    return it == m_cards.end() ? nullptr : it->second.data();
}

int CardListView::rowHeight(int row) const
{
    if (const auto it = m_heights.find(row); it != m_heights.end())
        return it->second;
    if (m_shape) {
        if (const auto it = m_shapeHeights.find(m_shape(row)); it != m_shapeHeights.end())
            return it->second;
    }
    return kGuessedHeight;
}

void CardListView::dropCards()
{
    for (auto &[row, card] : m_cards) {
        if (!card)
            continue;
        if (model() && row < model()->rowCount())
            setIndexWidget(model()->index(row, 0), nullptr);
        delete card.data();
    }
    m_cards.clear();
}

void CardListView::fillSoon()
{
    if (m_fillPending)
        return;
    m_fillPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fillPending = false;
        fillView();
    });
}

void CardListView::fillView()
{
    if (!model() || !m_make)
        return;
    const int rows = model()->rowCount();
    if (rows == 0) {
        dropCards();
        return;
    }
    // Rows where they are now, not where a layout still to come will put them.
    executeDelayedItemsLayout();
    const int height = viewport()->isVisible() ? viewport()->height() : std::max(viewport()->height(), kUnshownHeight);
    const QModelIndex top = indexAt(QPoint(1, 1));
    if (!top.isValid() && verticalScrollBar()->value() > 0) {
        // Scrolled past the rows a layout still to come makes: look once it is made.
        fillSoon();
        return;
    }
    int first = top.isValid() ? top.row() : 0;
    int last = first;
    while (last + 1 < rows && last - first < kMostInView) {
        const QRect next = visualRect(model()->index(last + 1, 0));
        if (!next.isValid() || next.top() >= height)
            break;
        ++last;
    }
    first = std::max(0, first - kRowsAround);
    last = std::min(rows - 1, last + kRowsAround);

    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (it->first >= first && it->first <= last) {
            ++it;
            continue;
        }
        if (QWidget *card = it->second) {
            setIndexWidget(model()->index(it->first, 0), nullptr);
            delete card;
        }
        it = m_cards.erase(it);
    }
    bool resized = false;
    for (int row = first; row <= last; ++row) {
        if (cardAt(row))
            continue;
        QWidget *card = m_make(row);
        const int h = card->sizeHint().expandedTo(card->minimumSize()).height();
        if (h != rowHeight(row)) {
            m_heights[row] = h;
            resized = true;
        }
        if (m_shape)
            m_shapeHeights[m_shape(row)] = h;
        const QModelIndex index = model()->index(row, 0);
        setIndexWidget(index, card);
        m_cards[row] = card;
        if (resized)
            m_space->changed(index);
    }
    // Cards taller or shorter than guessed move the rows after them: look again once laid out.
    if (resized)
        fillSoon();
}

bool CardListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fillSoon();
    return QListView::eventFilter(watched, event);
}

} // namespace tandivo::purchasing

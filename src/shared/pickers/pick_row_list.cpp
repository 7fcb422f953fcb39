/*
 * Shows picker rows of one or two lines in a list view and reports the row clicked. setRows hands
 * new rows to the model, which serves them by role; the delegate reads those roles to size and
 * paint each row. The highlight is the view's current index, moved from outside through
 * moveHighlight, while the check mark belongs to an item and is independent of it. The row heights
 * are shared by the delegate and contentHeight, which must agree.
 */
#include "shared/pickers/pick_row_list.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace tandivo {

namespace {

constexpr int kOneLine = 30;
constexpr int kTwoLines = 44;
constexpr int kIcon = 18;

class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // This test must match the one in contentHeight, or the height worked out there no longer
        // fits the rows drawn.
        const bool twoLines = !index.data(PickRowList::SubtitleRole).toString().isEmpty();
        return {option.rect.width(), twoLines ? kTwoLines : kOneLine};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget *w = opt.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        // The style draws only the row's panel, such as its selection; icons, title and subtitle
        // are painted below.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, p, w);

        const auto kind = PickRow::Kind(index.data(PickRowList::KindRole).toInt());
        const bool selected = opt.state & QStyle::State_Selected;
        const QColor text = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // From here on `r` is the space left for text, and each icon takes its share. In a row 300
        // wide starting at 0 it runs from 12 to 287; the create icon moves the left edge to 38,
        // the check mark the right edge to 261.
        QRect r = opt.rect.adjusted(12, 3, -12, -3);
        // The view uses the same painter for other rows, so the font and pen set here are put back
        // at the end.
        p->save();
        if (kind == PickRow::Kind::create) {
            p->drawPixmap(r.left(), r.center().y() - kIcon / 2,
                          icons::icon(Glyph::addCircle, kIcon, text).pixmap(kIcon, kIcon));
            r.setLeft(r.left() + kIcon + 8);
        }
        if (index.data(PickRowList::CheckedRole).toBool()) {
            p->drawPixmap(
                r.right() - kIcon, r.center().y() - kIcon / 2,
                icons::icon(Glyph::check, kIcon, ui::color(ui::ColorRole::success)).pixmap(kIcon, kIcon));
            r.setRight(r.right() - kIcon - 8);
        }

        QFont titleFont = opt.font;
        titleFont.setItalic(kind == PickRow::Kind::none);
        if (kind == PickRow::Kind::create)
            titleFont.setWeight(QFont::DemiBold);
        const QString title = index.data(Qt::DisplayRole).toString();
        const QString subtitle = index.data(PickRowList::SubtitleRole).toString();
        const QFontMetrics titleMetrics(titleFont);
        p->setFont(titleFont);
        p->setPen(text);
        if (subtitle.isEmpty()) {
            p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft,
                        titleMetrics.elidedText(title, Qt::ElideRight, r.width()));
        } else {
            // The theme's fonts are sized in pixels: a point size would read as -1.
            QFont small = opt.font;
            // QFont gives -1 for the size unit not in use, so the unit in use is the one scaled:
            // 16 pixels become 14. The lower bound of 1 is there because a pixel size must be
            // above zero.
            if (opt.font.pixelSize() > 0)
                small.setPixelSize(std::max(1, qRound(opt.font.pixelSize() * 0.85)));
            else if (opt.font.pointSizeF() > 0)
                small.setPointSizeF(opt.font.pointSizeF() * 0.85);
            const QFontMetrics smallMetrics(small);
            const QRect top(r.left(), r.top(), r.width(), r.height() / 2);
            // The lower half takes the odd pixel: a height of 37 splits into 18 and 19.
            const QRect bottom(r.left(), r.top() + r.height() / 2, r.width(), r.height() - r.height() / 2);
            p->drawText(top, Qt::AlignVCenter | Qt::AlignLeft,
                        titleMetrics.elidedText(title, Qt::ElideRight, r.width()));
            p->setFont(small);
            p->setPen(selected ? text : ui::color(ui::ColorRole::mutedText));
            p->drawText(bottom, Qt::AlignVCenter | Qt::AlignLeft,
                        smallMetrics.elidedText(subtitle, Qt::ElideRight, r.width()));
        }
        p->restore();
    }
};

} // namespace

// The rows as a list model; text is painted by the delegate (plain text only).
class PickRowList::Model : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // `rows` is replaced by `fresh` only once the views were told: until
    // then they still read the rows they show.
    void reset(QList<PickRow> *rows, QList<PickRow> fresh, std::optional<qsizetype> checkedItem)
    {
        beginResetModel();
        *rows = std::move(fresh);
        // Only a pointer is kept; the rows themselves stay in the widget, where contentHeight
        // reads them too.
        m_rows = rows;
        m_checked = checkedItem;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent) const override
    {
        // A flat list has no children, so a valid parent gives 0, as does a model not yet given
        // rows.
        return parent.isValid() || !m_rows ? 0 : int(m_rows->size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!m_rows || !index.isValid() || index.row() >= m_rows->size())
            return {};
        const PickRow &row = m_rows->at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return row.title;
        case SubtitleRole:
            return row.subtitle;
        case KindRole:
            return int(row.kind);
        case CheckedRole:
            // The check follows the item's index, not the row's: with item 7 checked, row 2 gets
            // the mark if it stands for item 7. Rows of another kind never get it.
            return row.kind == PickRow::Kind::item && m_checked && *m_checked == row.item;
        default:
            return {};
        }
    }

private:
    const QList<PickRow> *m_rows = nullptr;
    std::optional<qsizetype> m_checked;
};

PickRowList::PickRowList(QWidget *parent) : QListView(parent), m_model(new Model(this))
{
    setObjectName(QStringLiteral("pickList"));
    setModel(m_model);
    // The view does not take ownership of a delegate, so the parent given here is what frees it.
    setItemDelegate(new RowDelegate(this));
    // Without focus the view gets no key presses of its own, so they stay with the widget that has
    // it.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(false);
    // Rows of one or two lines: laid out a batch per turn of the event loop,
    // so that tens of thousands of customers never hold up a key press.
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    // Without tracking, mouse moves arrive only while a button is held.
    setMouseTracking(true);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT rowPicked(index.row());
    });
}

void PickRowList::setRows(QList<PickRow> rows, std::optional<qsizetype> checkedItem)
{
    m_model->reset(&m_rows, std::move(rows), checkedItem);
}

// Stops at the ends and does not wrap: of 10 rows, row 8 moved by 5 lands on row 9. With nothing
// highlighted, a move down starts at the first row and a move up at the last. It does not emit
// rowPicked.
void PickRowList::moveHighlight(int delta)
{
    const int count = m_model->rowCount(QModelIndex());
    if (count == 0)
        return;
    const int now = highlightedRow();
    const int next = std::clamp(now < 0 ? (delta > 0 ? 0 : count - 1) : now + delta, 0, count - 1);
    const QModelIndex index = m_model->index(next);
    setCurrentIndex(index);
    scrollTo(index);
}

// Gives -1 when no row is current, as after setRows, since a model reset clears the current index.
int PickRowList::highlightedRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

// Summed from the rows and not asked of the view, whose batched layout may not have reached the
// last rows yet. With a frame of 1, two short rows and one with a subtitle give 2 + 30 + 30 + 44 =
// 106.
int PickRowList::contentHeight() const
{
    int h = 2 * frameWidth();
    for (const PickRow &row : m_rows)
        h += row.subtitle.isEmpty() ? kOneLine : kTwoLines;
    return h;
}

} // namespace tandivo

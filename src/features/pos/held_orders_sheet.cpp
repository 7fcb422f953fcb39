/*
 * Lists held orders in a bottom sheet and returns from a coroutine which one to recall or discard.
 * showHeldOrders() creates a HeldChoice shared with the sheet, opens the sheet and awaits its end.
 * The sheet fills a row model drawn by its own delegate, and choose() writes the pick into the
 * shared object before accepting. Shared ownership keeps the pick readable whatever the sheet's
 * lifetime.
 */
#include "features/pos/held_orders_sheet.h"

#include "features/pos/row_button_view.h"
#include "features/pos/till_text.h"
#include "platform/finished_or_gone.h"
#include "shared/icons.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tandivo::pos {

namespace {

constexpr int rowHeight = 60;
constexpr int subtitleRole = Qt::UserRole + 1;

QFont sheetFont(int pixelSize, bool bold)
{
    QFont f(ui::fontFamily());
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// A held order's row: pause icon, title over subtitle, delete button.
class HeldRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), rowHeight};
    }

    // Lays the row out from both ends, and the texts get what is left between the icon and the
    // button. With the row at 0 and the button starting at 300, the icon covers 8 to 39, the texts
    // start at 51 and are 241 wide.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The view uses one painter for its rows, so the font and pen set here must be undone
        // before returning.
        p->save();
        const QRect row = option.rect;
        if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
            p->fillRect(row, ui::color(ui::ColorRole::surfaceVariant));
        p->setFont(icons::font(24));
        p->setPen(ui::color(ui::ColorRole::primary));
        const QRect glyph(row.left() + 8, row.top(), 32, row.height());
        p->drawText(glyph, Qt::AlignCenter, icons::text(Glyph::pause));

        // Taking the rectangle from RowButtonView keeps the drawn icon where the view itself
        // places the button.
        const QRect button = RowButtonView::buttonRect(row);
        p->setFont(icons::font(20));
        p->setPen(ui::color(ui::ColorRole::error));
        p->drawText(button, Qt::AlignCenter, icons::text(Glyph::deleteOutline));

        const int left = glyph.right() + 12;
        const int width = button.left() - 8 - left;
        const QFont title = sheetFont(14, true);
        const QFont subtitle = sheetFont(12, false);
        const int titleHeight = QFontMetrics(title).height();
        // Centres both texts and their 2 pixel gap as one block: heights of 18 and 15 leave 25 of
        // the 60, so the block starts 12 below the row's top.
        const int top = row.top() + (row.height() - titleHeight - QFontMetrics(subtitle).height() - 2) / 2;
        p->setFont(title);
        p->setPen(ui::color(ui::ColorRole::onSurface));
        // Eliding to the width keeps a long title from running under the delete button.
        p->drawText(QRect(left, top, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(title).elidedText(index.data().toString(), Qt::ElideRight, width));
        p->setFont(subtitle);
        p->setPen(ui::color(ui::ColorRole::mutedText));
        p->drawText(
            QRect(left, top + titleHeight + 2, width, QFontMetrics(subtitle).height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(subtitle).elidedText(index.data(subtitleRole).toString(), Qt::ElideRight, width));
        p->restore();
    }
};

// Titles as the display text, subtitles under their own role.
class HeldRowsModel : public QStringListModel
{
public:
    // Both lists must be in the same order, with one subtitle per title.
    HeldRowsModel(QStringList titles, QStringList subtitles, QObject *parent)
        : QStringListModel(std::move(titles), parent), m_subtitles(std::move(subtitles))
    {}
    QVariant data(const QModelIndex &index, int role) const override
    {
        // A row without a subtitle falls through to the base class, which has no data for this
        // role.
        if (role == subtitleRole && index.isValid() && index.row() < m_subtitles.size())
            return m_subtitles.at(index.row());
        return QStringListModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // QStringListModel makes its rows editable, so without this the view's edit triggers could
        // open a text editor on a title.
        return QStringListModel::flags(index) & ~Qt::ItemIsEditable;
    }

private:
    QStringList m_subtitles;
};

} // namespace

// A ref of "A1" with a total of 12.5 gives "A1   GHS 12.50".
QString heldOrderTitle(const HeldOrder &order, bool taxInclusive)
{
    return order.ref + QStringLiteral("   ") + tillMoney(order.total(taxInclusive));
}

QString heldOrderSubtitle(const HeldOrder &order)
{
    const QString who = order.customer ? order.customer->name : QObject::tr("Walk-in");
    // The middle figure counts cart lines, not units: a single line of 5 pieces reads "1 item(s)".
    return QObject::tr("%1 · %2 item(s) · %3")
        .arg(who)
        .arg(order.lines.size())
        .arg(QLocale::system().toString(order.at.time(), QLocale::ShortFormat));
}

HeldOrdersSheet::HeldOrdersSheet(QWidget *context, const QList<HeldOrder> &held, bool taxInclusive,
                                 std::shared_ptr<HeldChoice> choice)
    : BottomSheet(context), m_choice(std::move(choice))
{
    setObjectName(QStringLiteral("heldOrdersSheet"));
    // Leaves before any rows or connections exist, so m_choice keeps its initial value however the
    // sheet is closed.
    if (held.isEmpty()) {
        QLabel *none =
            ui::label(tr("No held orders"), ui::TextRole::body, this, QStringLiteral("noHeldOrders"));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(120);
        contentLayout()->addWidget(none);
        return;
    }
    setHeightFactor(0.6);
    contentLayout()->addWidget(
        ui::label(tr("Held orders"), ui::TextRole::title, this, QStringLiteral("heldTitle")));
    QStringList titles;
    QStringList subtitles;
    // Walks backwards, so the last order in the list becomes the top row. m_refs is filled in the
    // same pass and must stay in step with the rows, because choose() looks up the ref by row
    // number.
    for (auto it = held.crbegin(); it != held.crend(); ++it) {
        m_refs.push_back(it->ref);
        titles.push_back(heldOrderTitle(*it, taxInclusive));
        subtitles.push_back(heldOrderSubtitle(*it));
    }
    auto *rows = new RowButtonView(this);
    rows->setObjectName(QStringLiteral("heldOrderRows"));
    // A view does not own its model or delegate; making both children of the view deletes them
    // with it.
    rows->setModel(new HeldRowsModel(titles, subtitles, rows));
    rows->setItemDelegate(new HeldRowDelegate(rows));
    // Row 0 exists here because an empty list has returned above.
    rows->setCurrentIndex(rows->model()->index(0, 0));
    connect(rows, &RowButtonView::rowChosen, this,
            [this](int row) { choose(HeldChoice::Kind::recall, row); });
    connect(rows, &RowButtonView::buttonClicked, this,
            [this](int row) { choose(HeldChoice::Kind::discard, row); });
    contentLayout()->addWidget(rows, 1);
    setFocusProxy(rows);
}

void HeldOrdersSheet::choose(HeldChoice::Kind kind, int row)
{
    // The first choice stands: another click or key press that arrives while the sheet closes
    // cannot overwrite it.
    if (row < 0 || row >= m_refs.size() || m_choice->kind != HeldChoice::Kind::none)
        return;
    *m_choice = {kind, m_refs.at(row)};
    accept();
}

QCoro::Task<HeldChoice> showHeldOrders(QWidget *context, QList<HeldOrder> held, bool taxInclusive)
{
    auto choice = std::make_shared<HeldChoice>();
    auto *sheet = new HeldOrdersSheet(context, held, taxInclusive, choice);
    // Set up before open(), so the wait is in place before the sheet can end.
    auto ended = platform::finishedOrGone(sheet);
    sheet->open();
    const std::optional<int> result = co_await std::move(ended);
    // Ending without a result or without acceptance gives the caller a default HeldChoice.
    if (!result || *result != BottomSheet::Accepted)
        co_return HeldChoice{};
    co_return *choice;
}

} // namespace tandivo::pos

/*
 * Shows the rooms as a list with buttons painted into the rows, or a notice when there are none.
 * refresh() takes the rooms the screen holds and hands them to the model, which sorts them; the
 * delegate paints from the model's roles and finds clicked buttons with the same geometry. Button
 * clicks and row clicks both go to the screen's actions, and the list changes when refresh() is
 * called again, not at the click.
 */
#include "features/hotel/housekeeping/housekeeping_view.h"

#include "features/hotel/desk/hotel_screen.h"
#include "features/hotel/housekeeping/housekeeping_rules.h"

#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/ui/row_paint.h"
#include "shared/ui/theme.h"

#include <QListView>
#include <QMouseEvent>
#include <QPainter>

namespace tandivo::hotel {

// The new order can move many rows, so the whole model is reset. Views drop their selection and
// current row with it, and indexes taken before must not be used afterwards.
void HousekeepingModel::setRooms(QList<HotelRoom> rooms)
{
    beginResetModel();
    m_rooms = inHousekeepingOrder(std::move(rooms));
    endResetModel();
}

int HousekeepingModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a room, and rooms have no children.
    return parent.isValid() ? 0 : int(m_rooms.size());
}

QVariant HousekeepingModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid and out-of-range indexes before at(), which requires a row that exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HotelRoom &room = m_rooms.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return roomTitle(room);
    case Qt::AccessibleTextRole:
        return QString(roomTitle(room) + QStringLiteral(", ") + housekeepingSubtitle(room));
    case subtitleRole:
        return housekeepingSubtitle(room);
    case statusRole:
        return room.housekeeping;
    default:
        return {};
    }
}

namespace {

// Shared by measuring and painting. With two different fonts a label could outgrow the box that
// buttonRects() made for it.
QFont housekeepingButtonFont()
{
    return ui::font(ui::TextRole::label, ui::Emphasis::strong);
}

} // namespace

// Places the buttons from the right edge inwards and prepends, so rects[i] still belongs to
// housekeepingButtons(status)[i]; paint() and editorEvent() rely on that. In a row from 0 to 399
// with labels 50 and 40 wide, the second button is 72 wide and starts at 311, and the first is 82
// wide and starts at 225, with a gap of 4 between them.
QList<QRect> HousekeepingRowDelegate::buttonRects(const QString &status, const QRect &row)
{
    const QList<HousekeepingButton> buttons = housekeepingButtons(status);
    const QFontMetrics metrics(housekeepingButtonFont());
    QList<QRect> rects;
    int right = row.right() - 16;
    for (qsizetype i = buttons.size() - 1; i >= 0; --i) {
        const int width = metrics.horizontalAdvance(buttons[i].label) + 32;
        rects.prepend(QRect(right - width, row.center().y() - 16, width, 32));
        right -= width + 4;
    }
    return rects;
}

QSize HousekeepingRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), rowHeight};
}

void HousekeepingRowDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The painter is shared with the view and the other rows, so pen, brush, font and hints are
    // put back at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    ui::paintRowBackground(p, option);
    const QRect r = option.rect;
    const QString status = index.data(HousekeepingModel::statusRole).toString();
    const StatusLook look = housekeepingLook(status);
    icons::paint(p, QRectF(r.left() + 16, r.center().y() - 12, 24, 24), look.glyph, 24, ui::color(look.colour));

    const QList<HousekeepingButton> buttons = housekeepingButtons(status);
    const QList<QRect> rects = buttonRects(status, r);
    p->setFont(housekeepingButtonFont());
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // Moved in by half a pixel so that the 1-wide outline falls on whole pixels instead of
        // blurring across two.
        const QRectF box = QRectF(rects[i]).adjusted(0.5, 0.5, -0.5, -0.5);
        if (buttons[i].tonal) {
            p->setPen(Qt::NoPen);
            p->setBrush(ui::color(ui::ColorRole::primaryContainer));
        } else {
            p->setPen(QPen(ui::color(ui::ColorRole::outline), 1));
            p->setBrush(Qt::NoBrush);
        }
        p->drawRoundedRect(box, 16, 16);
        p->setPen(ui::color(buttons[i].tonal ? ui::ColorRole::onPrimaryContainer : ui::ColorRole::primary));
        p->drawText(rects[i], Qt::AlignCenter, buttons[i].label);
    }

    const int left = r.left() + 56;
    // The texts end 12 before the leftmost button, or 16 before the edge when there is none. With
    // that button at 225 and the row at 0, they run from 56 to 213, so 157 is the width to elide
    // to.
    const int right = rects.isEmpty() ? r.right() - 16 : rects.first().left() - 12;
    const int width = right - left;
    const QFont titleFont = ui::font(ui::TextRole::rowTitle);
    const QFont subFont = ui::font(ui::TextRole::caption);
    p->setFont(titleFont);
    p->setPen(ui::color(ui::ColorRole::onSurface));
    p->drawText(QRect(left, r.top() + 8, width, r.height() / 2 - 8), Qt::AlignLeft | Qt::AlignBottom,
                QFontMetrics(titleFont).elidedText(index.data().toString(), Qt::ElideRight, width));
    p->setFont(subFont);
    p->setPen(ui::color(ui::ColorRole::mutedText));
    p->drawText(QRect(left, r.center().y() + 2, width, r.height() / 2 - 10), Qt::AlignLeft | Qt::AlignTop,
                QFontMetrics(subFont).elidedText(index.data(HousekeepingModel::subtitleRole).toString(),
                                                 Qt::ElideRight, width));
    p->restore();
}

// The buttons are painted and not widgets, so a release of the left button is compared with their
// rectangles, worked out again from the row's current status. Releases that hit none go to the
// base class and may then count as a click on the row.
bool HousekeepingRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                          const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QString status = index.data(HousekeepingModel::statusRole).toString();
        const QList<QRect> rects = buttonRects(status, option.rect);
        const QList<HousekeepingButton> buttons = housekeepingButtons(status);
        for (qsizetype i = 0; i < rects.size(); ++i) {
            if (mouse->button() == Qt::LeftButton && rects[i].contains(mouse->position().toPoint())) {
                // Noted before the signal, because the view can still report a click on the row
                // after this returns true. The row handler asks takeButtonClick() and so does not
                // open the sheet as well.
                m_clicks.note();
                Q_EMIT buttonClicked(index, buttons[i].status);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

HousekeepingView::HousekeepingView(HotelScreen &screen, QWidget *parent)
    : QStackedWidget(parent), m_screen(screen),
      m_noRooms(new EmptyState(Glyph::cleaningServices, tr("No rooms yet"), tr("Add rooms under Settings → Hotel."),
                               std::nullopt, {}, this)),
      m_list(new QListView(this)), m_model(new HousekeepingModel(this))
{
    setObjectName(QStringLiteral("housekeepingView"));
    m_noRooms->setObjectName(QStringLiteral("noHousekeepingRooms"));
    m_list->setObjectName(QStringLiteral("housekeepingList"));
    m_list->setModel(m_model);
    // setItemDelegate() does not take ownership, so the list is made the delegate's parent.
    auto *delegate = new HousekeepingRowDelegate(m_list);
    m_list->setItemDelegate(delegate);
    // Holds because sizeHint() gives the same rowHeight for each room; the list can then measure
    // one row for them all.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(delegate, &HousekeepingRowDelegate::buttonClicked, this,
            [this](const QModelIndex &i, const QString &status) {
                m_screen.actions().setHousekeeping(m_model->at(i.row()), status);
            });
    // A click that no button took, and Enter, open the room sheet.
    onRowChosen(
        m_list, this, [this](const QModelIndex &i) { m_screen.actions().openRoom(m_model->at(i.row())); },
        [delegate] { return delegate->takeButtonClick(); });
    // The first page added becomes the current one, so the notice shows until refresh() is called.
    addWidget(m_noRooms);
    addWidget(m_list);
}

void HousekeepingView::refresh()
{
    const QList<HotelRoom> &rooms = m_screen.data().desk.rooms;
    // The model sorts a copy, so the screen's own list keeps the order it was loaded in.
    m_model->setRooms(rooms);
    setCurrentWidget(rooms.isEmpty() ? m_noRooms : static_cast<QWidget *>(m_list));
}

} // namespace tandivo::hotel

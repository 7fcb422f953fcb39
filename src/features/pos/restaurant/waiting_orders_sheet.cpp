/*
 * Lists waiting orders in a sheet and answers with the position of the one chosen. Each order is
 * first turned into texts by WaitingOrderRow::of(), which are stored in a model under custom
 * roles; WaitingRowDelegate then paints from those roles alone. choose() writes the row to an
 * optional shared with awaitAnswer(), and it stays empty when the sheet closes without a choice.
 */
#include "features/pos/restaurant/waiting_orders_sheet.h"

#include "core/format.h"
#include "features/pos/sheets/awaited_answer.h"
#include "features/pos/sheets/row_button_view.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QLocale>
#include <QPainter>
#include <QStandardItemModel>

namespace tandivo::pos {

namespace {

// What paintRow() reads besides the title, which is the item's own display text. A new role needs
// both a setData() in the sheet's constructor and a read in the delegate.
enum WaitingRole {
    waitingSubtitleRole = Qt::UserRole + 1,
    waitingBadgeRole,
    waitingChannelRole,
    waitingPaidRole,
    waitingTotalRole,
};

enum class Channel { website, whatsApp, selfService };

// The match is exact and case-sensitive; any other channel text, an empty one included, counts as
// self-service.
Channel channelOf(const WaitingOrder &order)
{
    if (order.channel == QLatin1String("ONLINE"))
        return Channel::website;
    if (order.channel == QLatin1String("WHATSAPP"))
        return Channel::whatsApp;
    return Channel::selfService;
}

Glyph channelGlyph(Channel c)
{
    // There is no default, so the compiler can warn about a new Channel left out here.
    // Self-service breaks out to the return below, which also ends the function for values outside
    // the enum. channelColor() and channelWord() are built alike.
    switch (c) {
    case Channel::website:
        return Glyph::language;
    case Channel::whatsApp:
        return Glyph::chat;
    case Channel::selfService:
        break;
    }
    return Glyph::roomService;
}

ui::ColorRole channelColor(Channel c)
{
    switch (c) {
    case Channel::website:
        return ui::ColorRole::online;
    case Channel::whatsApp:
        return ui::ColorRole::success;
    case Channel::selfService:
        break;
    }
    return ui::ColorRole::offlineBar; // blue-grey
}

// Badge, title over subtitle (with the PAID tag), the total at the end.
class WaitingRowDelegate : public SheetRowDelegate
{
public:
    explicit WaitingRowDelegate(QObject *parent) : SheetRowDelegate(64, parent) {}

protected:
    // Works from both ends inwards: the badge has a fixed width and the total takes what its text
    // needs, so title and subtitle get the rest. The total must therefore be measured before the
    // titles are painted.
    void paintRow(QPainter *p, const QRect &row, const QModelIndex &index) const override
    {
        // Undoes the int() cast made when the model was filled. A missing value would read as 0,
        // which is Channel::website.
        const auto channel = Channel(index.data(waitingChannelRole).toInt());
        const QColor tone = ui::color(channelColor(channel));

        // The badge: the channel's icon over its word.
        const QRect badge(row.left() + 8, row.top() + 8, 84, row.height() - 16);
        QColor wash = tone;
        // The same tone at an alpha of 28 out of 255 makes a pale ground on which icon and word
        // stand out in full colour.
        wash.setAlpha(28);
        p->setPen(Qt::NoPen);
        p->setBrush(wash);
        p->drawRoundedRect(badge, 8, 8);
        // The icon gets the upper half of the badge, the word below it the lower half.
        icons::paint(p, badge.adjusted(0, 2, 0, -badge.height() / 2), channelGlyph(channel), 18, tone);
        p->setPen(tone);
        p->setFont(ui::font(ui::TextRole::tag));
        p->drawText(badge.adjusted(2, badge.height() / 2, -2, -2), Qt::AlignCenter,
                    index.data(waitingBadgeRole).toString());

        // The total at the end.
        const QFont totalFont = ui::font(ui::TextRole::amount);
        const QString total = index.data(waitingTotalRole).toString();
        // The text is right-aligned in its box, so the extra 16 is free space on its left.
        const int totalWidth = QFontMetrics(totalFont).horizontalAdvance(total) + 16;
        const QRect totalBox(row.right() - totalWidth - 8, row.top(), totalWidth, row.height());
        p->setFont(totalFont);
        p->setPen(ui::color(ui::ColorRole::onSurface));
        p->drawText(totalBox, Qt::AlignRight | Qt::AlignVCenter, total);

        const int left = badge.right() + 12;
        // For a row 400 wide starting at 0, the badge ends at 91 and the titles start at 103. A
        // total measuring 60 makes a box of 76 starting at 315, which leaves 315 - 8 - 103 = 204
        // for the titles.
        const int width = totalBox.left() - 8 - left;
        const bool paid = index.data(waitingPaidRole).toBool();
        const QString paidText = QObject::tr("PAID");
        const QFont tagFont = ui::font(ui::TextRole::tag);
        // The tag's width is taken off the subtitle's room beforehand: with 204 for the titles and
        // a tag of 42, the subtitle gets 154. An unpaid order has a tag width of 0 and gets 196.
        const int paidWidth = paid ? QFontMetrics(tagFont).horizontalAdvance(paidText) + 12 : 0;
        const Subtitle sub = paintTitles(p, row, left, width, index.data().toString(),
                                         index.data(waitingSubtitleRole).toString(), width - paidWidth - 8);
        if (paid) {
            // The tag follows the subtitle as paintTitles() handed it back, not the model's text,
            // so the two can differ without the tag drifting. The font measured here has to be the
            // one the subtitle is painted in.
            const int x =
                left + QFontMetrics(ui::font(ui::TextRole::caption)).horizontalAdvance(sub.text) + 8;
            const QRect tag(x, sub.box.top(), paidWidth, sub.box.height());
            p->setPen(Qt::NoPen);
            p->setBrush(ui::color(ui::ColorRole::success));
            p->drawRoundedRect(tag, 4, 4);
            p->setPen(ui::color(ui::ColorRole::onPrimary));
            p->setFont(tagFont);
            p->drawText(tag, Qt::AlignCenter, paidText);
        }
    }
};

QString channelWord(Channel c)
{
    switch (c) {
    case Channel::website:
        return QObject::tr("Website");
    case Channel::whatsApp:
        return QObject::tr("WhatsApp");
    case Channel::selfService:
        break;
    }
    return QObject::tr("Self-service");
}

} // namespace

// Prepares all texts of a row away from the painting code. An order with no creation time simply
// has no time in its subtitle.
WaitingOrderRow WaitingOrderRow::of(const WaitingOrder &order, const QString &currency)
{
    WaitingOrderRow row;
    row.badge = channelWord(channelOf(order));
    // The parts present are joined: number "12" and pickup name "Table" give "12 · Table", one
    // alone stands without the dot, and neither gives an empty title.
    QStringList title;
    if (order.number)
        title << *order.number;
    if (order.pickupName)
        title << *order.pickupName;
    row.title = title.join(QStringLiteral(" · "));
    // Counts order lines, not quantities: one line for three of the same dish is 1 item. The time
    // added next is the till's local time in the system's short format.
    row.subtitle = QObject::tr("%1 • %2 item(s)").arg(row.badge).arg(order.lines.size());
    if (order.createdAt)
        row.subtitle +=
            QStringLiteral(" • ") +
            QLocale::system().toString(order.createdAt->toLocalTime().time(), QLocale::ShortFormat);
    row.paid = order.externalPaid;
    row.total = currency + QLatin1Char(' ') + format::fixed(order.total, 2);
    return row;
}

WaitingOrdersSheet::WaitingOrdersSheet(QWidget *context, const QList<WaitingOrder> &waiting,
                                       const QString &currency,
                                       std::shared_ptr<std::optional<qsizetype>> chosen)
    : ChoiceSheet(context), m_count(waiting.size()), m_chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("waitingOrdersSheet"));
    // Without rows nothing is connected to choose(), so an empty list can only end with no answer.
    if (waiting.isEmpty()) {
        showNone(tr("No orders waiting."), QStringLiteral("noWaitingOrders"));
        return;
    }
    auto *model = new QStandardItemModel;
    // One row per order, in the list's order. This is what lets the row number stand for the
    // position in `waiting`.
    for (const WaitingOrder &order : waiting) {
        const WaitingOrderRow row = WaitingOrderRow::of(order, currency);
        auto *item = new QStandardItem(row.title);
        item->setEditable(false);
        item->setData(row.subtitle, waitingSubtitleRole);
        item->setData(row.badge, waitingBadgeRole);
        item->setData(int(channelOf(order)), waitingChannelRole);
        item->setData(row.paid, waitingPaidRole);
        item->setData(row.total, waitingTotalRole);
        model->appendRow(item);
    }
    RowButtonView *rows =
        showRows(tr("Orders waiting"), QStringLiteral("waitingTitle"), QStringLiteral("waitingOrderRows"),
                 model, new WaitingRowDelegate(nullptr));
    // A tap on the row and one on its button mean the same here, so both lead to choose().
    connect(rows, &RowButtonView::rowChosen, this, &WaitingOrdersSheet::choose);
    connect(rows, &RowButtonView::buttonClicked, this, &WaitingOrdersSheet::choose);
}

void WaitingOrdersSheet::choose(int row)
{
    // Accepts only rows of the list and only the first choice; a second signal before the sheet is
    // gone can't overwrite the answer or accept again.
    if (row < 0 || row >= m_count || m_chosen->has_value())
        return;
    *m_chosen = row;
    accept();
}

QCoro::Task<std::optional<qsizetype>> chooseWaitingOrder(QWidget *context, QList<WaitingOrder> waiting,
                                                         QString currency)
{
    // Shared, so that the sheet can write the answer and the waiting side can still read it once
    // the sheet is gone. The result is an index into the caller's list, valid for the list as it
    // was passed in.
    auto chosen = std::make_shared<std::optional<qsizetype>>();
    return awaitAnswer(new WaitingOrdersSheet(context, waiting, currency, chosen), chosen);
}

} // namespace tandivo::pos

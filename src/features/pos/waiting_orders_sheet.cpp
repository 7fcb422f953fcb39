/*
 * Shows the waiting orders in a bottom sheet and hands back the index of the one picked.
 * chooseWaitingOrder() opens the sheet and awaits its end; the sheet turns each order into a
 * WaitingOrderRow, stores its texts in a model under custom roles, and the delegate paints from
 * the model alone. The pick travels back through a shared optional, so it can be read after the
 * sheet is gone. Model rows keep the order of the incoming list, which makes a row number a valid
 * index into it.
 */
#include "features/pos/waiting_orders_sheet.h"

#include "core/format.h"
#include "features/pos/row_button_view.h"
#include "platform/finished_or_gone.h"
#include "shared/icons.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tandivo::pos {

namespace {

constexpr int waitingRowHeight = 64;
// The title uses the default display role; these carry the rest. They are written in the sheet's
// constructor and read in the delegate's paint().
enum WaitingRole {
    waitingSubtitleRole = Qt::UserRole + 1,
    waitingBadgeRole,
    waitingChannelRole,
    waitingPaidRole,
    waitingTotalRole,
};

enum class Channel { website, whatsApp, selfService };

// Any channel text other than the two tested here counts as self-service, a new one included.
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

QFont rowFont(int pixelSize, bool bold)
{
    QFont f(ui::fontFamily());
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Badge, title over subtitle (with the PAID tag), the total at the end.
class WaitingRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every row has the same height, whatever its text; paint() shortens a long title or subtitle
    // instead of wrapping it.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), waitingRowHeight};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect row = option.rect;
        if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
            p->fillRect(row, ui::color(ui::ColorRole::surfaceVariant));
        // The constructor stores the channel as an int, so the cast back has to use the same enum.
        const auto channel = Channel(index.data(waitingChannelRole).toInt());
        const QColor tone = ui::color(channelColor(channel));

        // The badge: the channel's icon over its word.
        const QRect badge(row.left() + 8, row.top() + 8, 84, row.height() - 16);
        // The background is the channel's own colour at an alpha of 28 out of 255, so the icon and
        // word in the full tone stand out on it.
        QColor wash = tone;
        wash.setAlpha(28);
        p->setPen(Qt::NoPen);
        p->setBrush(wash);
        p->drawRoundedRect(badge, 8, 8);
        p->setPen(tone);
        p->setFont(icons::font(18));
        // In a 64-high row the badge is 48 high: the icon gets the upper 24 pixels and the word
        // the lower 24, each with a small inset.
        p->drawText(badge.adjusted(0, 2, 0, -badge.height() / 2), Qt::AlignCenter,
                    icons::text(channelGlyph(channel)));
        p->setFont(rowFont(11, true));
        p->drawText(badge.adjusted(2, badge.height() / 2, -2, -2), Qt::AlignCenter,
                    index.data(waitingBadgeRole).toString());

        // The total at the end.
        const QFont totalFont = rowFont(15, true);
        const QString total = index.data(waitingTotalRole).toString();
        // Measured first, because the title and subtitle get only the width left between badge and
        // total.
        const int totalWidth = QFontMetrics(totalFont).horizontalAdvance(total) + 16;
        const QRect totalBox(row.right() - totalWidth - 8, row.top(), totalWidth, row.height());
        p->setFont(totalFont);
        p->setPen(ui::color(ui::ColorRole::onSurface));
        p->drawText(totalBox, Qt::AlignRight | Qt::AlignVCenter, total);

        const int left = badge.right() + 12;
        const int width = totalBox.left() - 8 - left;
        const QFont title = rowFont(14, true);
        const QFont subtitle = rowFont(12, false);
        const int titleHeight = QFontMetrics(title).height();
        const int subHeight = QFontMetrics(subtitle).height();
        // Centres the two lines and their 2-pixel gap as one block: with line heights of 17 and 14
        // in a 64-high row, the title starts 15 pixels down.
        const int top = row.top() + (row.height() - titleHeight - subHeight - 2) / 2;
        p->setFont(title);
        p->drawText(QRect(left, top, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(title).elidedText(index.data().toString(), Qt::ElideRight, width));
        p->setFont(subtitle);
        p->setPen(ui::color(ui::ColorRole::mutedText));
        const bool paid = index.data(waitingPaidRole).toBool();
        const QString paidText = QObject::tr("PAID");
        const int paidWidth = paid ? QFontMetrics(rowFont(11, true)).horizontalAdvance(paidText) + 12 : 0;
        // The tag's width and the 8-pixel gap are taken off before eliding, so a long subtitle is
        // shortened and the PAID tag still fits behind it.
        const QString sub = QFontMetrics(subtitle).elidedText(index.data(waitingSubtitleRole).toString(),
                                                              Qt::ElideRight, width - paidWidth - 8);
        const QRect subBox(left, top + titleHeight + 2, width, subHeight);
        p->drawText(subBox, Qt::AlignLeft | Qt::AlignVCenter, sub);
        if (paid) {
            const int x = left + QFontMetrics(subtitle).horizontalAdvance(sub) + 8;
            const QRect tag(x, subBox.top(), paidWidth, subHeight);
            p->setPen(Qt::NoPen);
            p->setBrush(ui::color(ui::ColorRole::success));
            p->drawRoundedRect(tag, 4, 4);
            p->setPen(ui::color(ui::ColorRole::onPrimary));
            p->setFont(rowFont(11, true));
            p->drawText(tag, Qt::AlignCenter, paidText);
        }
        p->restore();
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

// An ONLINE order with number A12, pickup name Ama, 3 lines and a creation time reads "A12 · Ama"
// over "Website • 3 item(s) • 14:05", the time being local and in the system's short format. A
// missing number, name or time is left out together with its separator.
WaitingOrderRow WaitingOrderRow::of(const WaitingOrder &order, const QString &currency)
{
    WaitingOrderRow row;
    row.badge = channelWord(channelOf(order));
    QStringList title;
    if (order.number)
        title << *order.number;
    if (order.pickupName)
        title << *order.pickupName;
    row.title = title.join(QStringLiteral(" · "));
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
    : BottomSheet(context), m_count(waiting.size()), m_chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("waitingOrdersSheet"));
    // With nothing to pick, the sheet gets only a message: there is no model, and the count of 0
    // makes choose() refuse any row.
    if (waiting.isEmpty()) {
        QLabel *none =
            ui::label(tr("No orders waiting."), ui::TextRole::body, this, QStringLiteral("noWaitingOrders"));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(120);
        contentLayout()->addWidget(none);
        return;
    }
    setHeightFactor(0.6);
    contentLayout()->addWidget(
        ui::label(tr("Orders waiting"), ui::TextRole::title, this, QStringLiteral("waitingTitle")));
    auto *model = new QStandardItemModel(this);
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
    auto *rows = new RowButtonView(this);
    rows->setObjectName(QStringLiteral("waitingOrderRows"));
    rows->setModel(model);
    rows->setItemDelegate(new WaitingRowDelegate(rows));
    // Gives the keyboard a row to start from; the list is not empty here, so row 0 exists.
    rows->setCurrentIndex(model->index(0, 0));
    // Both signals of the row view end in the same slot, so the button part of a row picks the
    // order just as the row does.
    connect(rows, &RowButtonView::rowChosen, this, &WaitingOrdersSheet::choose);
    connect(rows, &RowButtonView::buttonClicked, this, &WaitingOrdersSheet::choose);
    contentLayout()->addWidget(rows, 1);
    setFocusProxy(rows);
}

void WaitingOrdersSheet::choose(int row)
{
    // The first valid choice wins: once a row is stored, a second signal before the sheet has
    // closed changes nothing.
    if (row < 0 || row >= m_count || m_chosen->has_value())
        return;
    *m_chosen = row;
    accept();
}

// Gives the index into the passed list, or none when the sheet was dismissed or went away without
// a result.
QCoro::Task<std::optional<qsizetype>> chooseWaitingOrder(QWidget *context, QList<WaitingOrder> waiting,
                                                         QString currency)
{
    auto chosen = std::make_shared<std::optional<qsizetype>>();
    auto *sheet = new WaitingOrdersSheet(context, waiting, currency, chosen);
    // Set up before open(), so the sheet's end is watched from the start.
    auto ended = platform::finishedOrGone(sheet);
    sheet->open();
    const std::optional<int> result = co_await std::move(ended);
    if (!result || *result != BottomSheet::Accepted)
        co_return std::nullopt;
    co_return *chosen;
}

} // namespace tandivo::pos

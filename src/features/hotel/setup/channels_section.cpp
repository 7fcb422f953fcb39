/*
 * Rebuilds the channel cards and the export link rows from scratch on each present(), and reports
 * presses as signals without calling the service itself. Two members tie the rebuilds to running
 * syncs: the set of channel ids being synced outlives the cards, while the map from id to button
 * describes just the current ones. setSyncing() updates both sides, so a card built in the middle
 * of a sync comes out right.
 */
#include "features/hotel/setup/channels_section.h"

#include "features/hotel/setup/setup_row.h"
#include "features/hotel/setup/setup_text.h"

#include "shared/empty_state.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace tandivo::hotel {

ChannelsSection::ChannelsSection(QWidget *parent) : SectionList(QStringLiteral("channelsSection"), parent) {}

QWidget *ChannelsSection::card(const ChannelRecord &channel)
{
    auto *card = new ui::Card(nullptr, QStringLiteral("channelCard"));
    auto *row =
        new SetupRow(Glyph::sync, setup_text::channelTitle(channel), setup_text::channelLine(channel), card);
    row->setObjectName(QStringLiteral("channelRow"));
    row->line()->setWordWrap(true);
    // The card gives the margins.
    row->layout()->setContentsMargins(0, 0, 0, 0);
    // A channel that does not import gets no sync button and no entry in the map.
    if (channel.imports()) {
        QPushButton *sync = ui::button(ui::ButtonRole::outlined, QStringLiteral("syncChannel"),
                                       tr("Sync now"), row, Glyph::sync);
        // The cards may be rebuilt while a sync runs; the kept set makes the new button start
        // disabled instead of offering a second sync.
        sync->setEnabled(!m_syncing.contains(channel.id));
        row->addTrailing(sync);
        m_syncButtons.insert(channel.id, sync);
        // The record is captured by copy, since the list passed to present() may be gone when the
        // button is pressed.
        connect(sync, &QPushButton::clicked, this, [this, channel] { Q_EMIT syncAsked(channel); });
    }
    QToolButton *edit = row->addIconButton(QStringLiteral("editChannel"), Glyph::edit,
                                           tr("Edit %1").arg(channel.name), ui::ColorRole::primary);
    connect(edit, &QToolButton::clicked, this, [this, channel] { Q_EMIT editAsked(channel); });
    // A click on the row does the same as its edit button.
    connect(row, &SetupRow::clicked, this, [this, channel] { Q_EMIT editAsked(channel); });
    card->add(row);
    return card;
}

void ChannelsSection::present(const QList<ChannelRecord> &channels, const QList<RoomTypeRecord> &types)
{
    clear();
    // The map holds plain pointers to buttons of the cards just cleared, so it is emptied before
    // card() fills it again.
    m_syncButtons.clear();
    add(ui::wrappedLabel(tr("Connect Booking.com, Airbnb or any site that syncs calendars (iCal). 1. In the "
                            "site's calendar-sync "
                            "settings, copy its EXPORT link and paste it into a channel here. 2. Copy OUR "
                            "export link (below) into "
                            "the site's IMPORT box. Their bookings then block your rooms here, and yours "
                            "block the dates there."),
                         ui::TextRole::helper, nullptr, QStringLiteral("channelsHelp")));
    if (channels.isEmpty()) {
        auto *none = new EmptyState(Glyph::sync, tr("No channels yet"),
                                    tr("Add one per room type you list on an OTA."));
        none->setObjectName(QStringLiteral("noChannels"));
        add(none);
    }
    for (const ChannelRecord &channel : channels)
        add(card(channel));
    add(ui::label(tr("Our export links (paste into the OTA's import box)"), ui::TextRole::title, nullptr,
                  QStringLiteral("exportLinksHeading")));
    for (const RoomTypeRecord &type : types) {
        auto *row = new SetupRow(Glyph::share, type.name, QString());
        row->setObjectName(QStringLiteral("exportLinkRow"));
        // These rows have a title but no second line, so the empty label is hidden.
        row->line()->hide();
        // The row itself has no click handler here; the arrow cursor keeps it from looking
        // clickable, and the button is the way to copy.
        row->setCursor(Qt::ArrowCursor);
        QPushButton *copy = ui::button(ui::ButtonRole::text, QStringLiteral("copyExportLink"),
                                       tr("Copy link"), row, Glyph::contentCopy);
        copy->setAccessibleName(tr("Copy the export link of %1").arg(type.name));
        row->addTrailing(copy);
        connect(copy, &QPushButton::clicked, this, [this, type] { Q_EMIT copyAsked(type); });
        add(row);
    }
    finish();
}

void ChannelsSection::setSyncing(const QString &channelId, bool syncing)
{
    if (syncing)
        m_syncing.insert(channelId);
    else
        m_syncing.remove(channelId);
    // The set is already updated, so a channel with no button now, for which value() gives null,
    // still has the right state at the next rebuild.
    if (QPushButton *b = m_syncButtons.value(channelId))
        b->setEnabled(!syncing);
}

} // namespace tandivo::hotel

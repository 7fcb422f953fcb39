#pragma once

// "Channels": how calendar exchange with a travel site works, one card per
// channel with its last sync ("Sync now" for a channel that imports, off
// while its sync runs) and, for every room type, a button that copies the
// hotel's own export link for the site's import box.

#include "features/hotel/setup/section_list.h"
#include "services/hotel/setup_records.h"

#include <QSet>

#include <optional>

class QPushButton;

namespace tandivo::hotel {

class ChannelsSection : public SectionList
{
    Q_OBJECT
public:
    explicit ChannelsSection(QWidget *parent = nullptr);
    void present(const QList<ChannelRecord> &channels, const QList<RoomTypeRecord> &types);
    // While a channel's sync runs its button is off.
    void setSyncing(const QString &channelId, bool syncing);

Q_SIGNALS:
    void editAsked(const std::optional<tandivo::hotel::ChannelRecord> &channel);
    void syncAsked(const tandivo::hotel::ChannelRecord &channel);
    void copyAsked(const tandivo::hotel::RoomTypeRecord &type);

private:
    QWidget *card(const ChannelRecord &channel);

    QHash<QString, QPushButton *> m_syncButtons;
    QSet<QString> m_syncing;
};

} // namespace tandivo::hotel

#include "features/hotel/setup/hotel_manager.h"

#include "features/hotel/setup/booking_link_strip.h"
#include "features/hotel/setup/channel_dialog.h"
#include "features/hotel/setup/channels_section.h"
#include "features/hotel/setup/lock_connect_dialog.h"
#include "features/hotel/setup/locks_section.h"
#include "features/hotel/setup/room_dialog.h"
#include "features/hotel/setup/room_type_dialog.h"
#include "features/hotel/setup/room_types_section.h"
#include "features/hotel/setup/rooms_section.h"
#include "features/hotel/setup/setup_text.h"
#include "features/hotel/setup/website_section.h"

#include "core/async.h"
#include "core/outcome.h"
#include "platform/clipboard.h"
#include "services/catalog/product_pictures.h"
#include "services/hotel/setup_service.h"
#include "services/media/image_upload.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/buttons.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/segmented_control.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::hotel {

namespace {

const QString kTypes = QStringLiteral("types");
const QString kRooms = QStringLiteral("rooms");
const QString kChannels = QStringLiteral("channels");
const QString kWebsite = QStringLiteral("website");
const QString kLocks = QStringLiteral("locks");

QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

} // namespace

HotelManager::HotelManager(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("hotelManager"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pages);

    m_loading = new QWidget(m_pages);
    m_loading->setObjectName(QStringLiteral("hotelSetupLoading"));
    auto *spin = new QVBoxLayout(m_loading);
    spin->addWidget(new Spinner(40, m_loading), 0, Qt::AlignCenter);
    m_pages->addWidget(m_loading);
    m_failed = new QWidget(m_pages);
    m_failed->setObjectName(QStringLiteral("hotelSetupFailed"));
    new QVBoxLayout(m_failed);
    m_pages->addWidget(m_failed);

    m_content = new QWidget(m_pages);
    m_content->setObjectName(QStringLiteral("hotelSetupContent"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(12);
    auto *bar = new QHBoxLayout;
    m_switch = new ui::SegmentedControl(QStringLiteral("hotelSetupSection"), m_content);
    m_switch->addSegment(kTypes, tr("Room types & rates"), Glyph::bed);
    m_switch->addSegment(kRooms, tr("Rooms"), Glyph::login);
    m_switch->addSegment(kChannels, tr("Channels"), Glyph::sync);
    m_switch->addSegment(kWebsite, tr("Website"), Glyph::language);
    m_switch->addSegment(kLocks, tr("Smart Locks"), Glyph::lock);
    m_switch->setValue(kTypes);
    bar->addWidget(m_switch, 0, Qt::AlignLeft);
    bar->addStretch(1);
    m_add =
        ui::button(ui::ButtonRole::filled, QStringLiteral("hotelSetupAdd"), QString(), m_content, Glyph::add);
    // The bar keeps its height where a section has no add button.
    QSizePolicy keep = m_add->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_add->setSizePolicy(keep);
    bar->addWidget(m_add);
    column->addLayout(bar);
    m_strip = new BookingLinkStrip(m_content);
    column->addWidget(m_strip);

    m_sections = new QStackedWidget(m_content);
    m_typesSection = new RoomTypesSection(m_sections);
    m_roomsSection = new RoomsSection(m_sections);
    m_channelsSection = new ChannelsSection(m_sections);
    m_websiteSection = makeWebsiteSection(scope, m_sections);
    m_locksSection = new LocksSection(m_sections);
    for (QWidget *s : {static_cast<QWidget *>(m_typesSection), static_cast<QWidget *>(m_roomsSection),
                       static_cast<QWidget *>(m_channelsSection), m_websiteSection,
                       static_cast<QWidget *>(m_locksSection)})
        m_sections->addWidget(s);
    column->addWidget(m_sections, 1);
    m_pages->addWidget(m_content);

    connect(m_switch, &ui::SegmentedControl::chosen, this, [this] { presentSection(); });
    connect(m_add, &QPushButton::clicked, this, [this] { addAsked(); });
    connect(m_typesSection, &RoomTypesSection::editAsked, this,
            [this](const std::optional<RoomTypeRecord> &t) { startDetached(editType(t)); });
    connect(m_typesSection, &RoomTypesSection::removeAsked, this,
            [this](const RoomTypeRecord &t) { startDetached(removeType(t)); });
    connect(m_roomsSection, &RoomsSection::editAsked, this,
            [this](const std::optional<RoomRecord> &r) { startDetached(editRoom(r)); });
    connect(m_roomsSection, &RoomsSection::removeAsked, this,
            [this](const RoomRecord &r) { startDetached(removeRoom(r)); });
    connect(m_channelsSection, &ChannelsSection::editAsked, this,
            [this](const std::optional<ChannelRecord> &c) { startDetached(editChannel(c)); });
    connect(m_channelsSection, &ChannelsSection::syncAsked, this,
            [this](const ChannelRecord &c) { startDetached(syncChannel(c)); });
    connect(m_channelsSection, &ChannelsSection::copyAsked, this,
            [this](const RoomTypeRecord &t) { startDetached(copyExportLink(t)); });
    connect(m_locksSection, &LocksSection::testAsked, this, [this] { startDetached(testLocks()); });
    connect(m_locksSection, &LocksSection::refreshAsked, this, [this] { startDetached(loadLocks()); });
    connect(m_locksSection, &LocksSection::connectAsked, this, [this] { startDetached(connectLocks()); });
    connect(m_locksSection, &LocksSection::disconnectAsked, this,
            [this] { startDetached(disconnectLocks()); });
    connect(m_locksSection, &LocksSection::lockPicked, this,
            [this](const RoomRecord &room, const std::optional<DoorLock> &lock) {
                startDetached(mapRoomLock(room, lock));
            });
    connect(&scope.settings(), &SettingsProvider::changed, this,
            [this] { m_strip->present(m_scope.settings().settings().tenantSlug); });
    presentSection();
    startDetached(load());
}

QString HotelManager::section() const
{
    return m_switch->value();
}

QCoro::Task<> HotelManager::load()
{
    const int load = ++m_loads;
    m_pages->setCurrentWidget(m_loading);
    QPointer<HotelManager> self(this);
    HotelSetupService setup(m_scope.api());
    // The four reads start now and are awaited together.
    QCoro::Task<Outcome<QList<RoomTypeRecord>>> typesRead = outcomeOf(setup.roomTypes());
    QCoro::Task<Outcome<QList<RoomRecord>>> roomsRead = outcomeOf(setup.rooms());
    QCoro::Task<Outcome<QList<ChannelRecord>>> channelsRead = outcomeOf(setup.channels());
    QCoro::Task<Outcome<LockStatus>> statusRead = outcomeOf(setup.lockStatus());
    Outcome<QList<RoomTypeRecord>> types = co_await std::move(typesRead);
    Outcome<QList<RoomRecord>> rooms = co_await std::move(roomsRead);
    Outcome<QList<ChannelRecord>> channels = co_await std::move(channelsRead);
    Outcome<LockStatus> status = co_await std::move(statusRead);
    // A later load owns the panel now.
    if (!self || load != m_loads)
        co_return;
    if (const std::exception_ptr error = firstFailure(types, rooms, channels, status)) {
        showFailed(ui::prefixed(ui::failureFrom(error), tr("Could not load: "), ui::Prefix::exceptRefusals));
        co_return;
    }
    m_types = std::move(*types.value);
    m_rooms = std::move(*rooms.value);
    m_channels = std::move(*channels.value);
    m_lockStatus = std::move(*status.value);
    present();
    if (m_lockStatus.connected && m_locks.isEmpty() && !m_loadingLocks)
        startDetached(loadLocks());
}

QCoro::Task<> HotelManager::loadLocks()
{
    const int load = ++m_lockLoads;
    m_loadingLocks = true;
    m_locksSection->present(m_lockStatus, m_rooms, m_locks, true);
    QPointer<HotelManager> self(this);
    QCoro::Task<QList<DoorLock>> read = HotelSetupService(m_scope.api()).locks();
    std::optional<QList<DoorLock>> locks = co_await ui::guarded(this, std::move(read));
    if (!self || load != m_lockLoads)
        co_return;
    m_loadingLocks = false;
    if (locks)
        m_locks = std::move(*locks);
    m_locksSection->present(m_lockStatus, m_rooms, m_locks, false);
}

void HotelManager::showFailed(const QString &text)
{
    if (m_failedState) {
        m_failedState->hide();
        m_failedState->deleteLater();
    }
    m_failedState = new EmptyState(
        Glyph::errorOutline, tr("Could not load"), text, tr("Retry"), [this] { startDetached(load()); },
        m_failed);
    m_failedState->setObjectName(QStringLiteral("hotelSetupError"));
    m_failed->layout()->addWidget(m_failedState);
    m_pages->setCurrentWidget(m_failed);
}

void HotelManager::present()
{
    m_typesSection->present(m_types, m_scope.settings().settings().currency);
    m_roomsSection->present(m_rooms);
    m_channelsSection->present(m_channels, m_types);
    m_locksSection->present(m_lockStatus, m_rooms, m_locks, m_loadingLocks);
    m_strip->present(m_scope.settings().settings().tenantSlug);
    presentSection();
    m_pages->setCurrentWidget(m_content);
}

void HotelManager::presentSection()
{
    const QString shown = section();
    const QList<QString> order{kTypes, kRooms, kChannels, kWebsite, kLocks};
    m_sections->setCurrentIndex(std::max<qsizetype>(0, order.indexOf(shown)));
    m_add->setVisible(shown == kTypes || shown == kRooms || shown == kChannels);
    m_add->setText(shown == kRooms      ? tr("Add room")
                   : shown == kChannels ? tr("Add channel")
                                        : tr("Add room type"));
}

void HotelManager::addAsked()
{
    const QString shown = section();
    if (shown == kTypes)
        startDetached(editType(std::nullopt));
    else if (shown == kRooms)
        startDetached(editRoom(std::nullopt));
    else if (shown == kChannels)
        startDetached(editChannel(std::nullopt));
}

QCoro::Task<> HotelManager::run(QCoro::Task<> change)
{
    QPointer<HotelManager> self(this);
    const bool done = co_await ui::guarded(this, std::move(change));
    if (self && done)
        co_await load();
}

QCoro::Task<> HotelManager::editType(std::optional<RoomTypeRecord> type)
{
    if (m_acting)
        co_return;
    m_acting = true;
    QPointer<HotelManager> self(this);
    HotelSetupService setup(m_scope.api());
    ApiClient &api = m_scope.api();
    const std::optional<QString> id = type ? std::optional<QString>(type->id) : std::nullopt;
    auto *dialog = new RoomTypeDialog(
        this, type, m_scope.settings().settings().currency, &m_scope.shared<catalog::ProductPictures>(),
        [&api](QString path) { return media::uploadImage(api, std::move(path)); },
        [setup, id](RoomTypeDraft draft) mutable { return setup.saveRoomType(id, std::move(draft)); });
    const std::optional<int> result = co_await ui::showDialog(dialog);
    if (!self)
        co_return;
    m_acting = false;
    if (result == QDialog::Accepted)
        co_await load();
}

QCoro::Task<> HotelManager::removeType(RoomTypeRecord type)
{
    if (m_acting)
        co_return;
    m_acting = true;
    QPointer<HotelManager> self(this);
    ui::Question question{.title = tr("Remove %1?").arg(quoted(type.name)),
                          .message = tr("It stops being offered; existing bookings keep their history."),
                          .confirmLabel = tr("Remove"),
                          .destructive = true};
    const bool yes = co_await ui::confirm(this, std::move(question));
    if (!self)
        co_return;
    m_acting = false;
    if (!yes)
        co_return;
    QCoro::Task<> change = HotelSetupService(m_scope.api()).removeRoomType(type.id);
    co_await run(std::move(change));
}

QCoro::Task<> HotelManager::copyExportLink(RoomTypeRecord type)
{
    QCoro::Task<QString> read = HotelSetupService(m_scope.api()).exportLink(type.id);
    const std::optional<QString> url = co_await ui::guarded(this, std::move(read));
    if (!url)
        co_return;
    platform::Clipboard::current().setText(*url);
    SnackBar::show(this, tr("Export calendar link for %1 copied.").arg(quoted(type.name)));
}

QCoro::Task<> HotelManager::editRoom(std::optional<RoomRecord> room)
{
    if (m_types.isEmpty()) {
        showErrorSnackBar(this, tr("Add a room type first — rooms belong to a type."));
        co_return;
    }
    if (m_acting)
        co_return;
    m_acting = true;
    QPointer<HotelManager> self(this);
    HotelSetupService setup(m_scope.api());
    const std::optional<QString> id = room ? std::optional<QString>(room->id) : std::nullopt;
    auto *dialog = new RoomDialog(this, room, m_types, [setup, id](RoomDraft draft) mutable {
        return setup.saveRoom(id, std::move(draft));
    });
    const std::optional<int> result = co_await ui::showDialog(dialog);
    if (!self)
        co_return;
    m_acting = false;
    if (result == QDialog::Accepted)
        co_await load();
}

QCoro::Task<> HotelManager::removeRoom(RoomRecord room)
{
    // The row stays until the reload: a second press is not a second request.
    if (m_removingRooms.contains(room.id))
        co_return;
    m_removingRooms.insert(room.id);
    QPointer<HotelManager> self(this);
    QCoro::Task<> change = HotelSetupService(m_scope.api()).removeRoom(room.id);
    co_await run(std::move(change));
    if (self)
        m_removingRooms.remove(room.id);
}

QCoro::Task<> HotelManager::editChannel(std::optional<ChannelRecord> channel)
{
    if (m_types.isEmpty()) {
        showErrorSnackBar(this, tr("Add a room type first — a channel syncs one room type."));
        co_return;
    }
    if (m_acting)
        co_return;
    m_acting = true;
    QPointer<HotelManager> self(this);
    HotelSetupService setup(m_scope.api());
    const std::optional<QString> id = channel ? std::optional<QString>(channel->id) : std::nullopt;
    auto *dialog = new ChannelDialog(this, channel, m_types, [setup, id](ChannelDraft draft) mutable {
        return setup.saveChannel(id, std::move(draft));
    });
    const std::optional<int> result = co_await ui::showDialog(dialog);
    if (!self)
        co_return;
    m_acting = false;
    if (result == QDialog::Accepted)
        co_await load();
}

QCoro::Task<> HotelManager::syncChannel(ChannelRecord channel)
{
    QPointer<HotelManager> self(this);
    m_channelsSection->setSyncing(channel.id, true);
    QCoro::Task<SyncCounts> sync = HotelSetupService(m_scope.api()).syncChannel(channel.id);
    const std::optional<SyncCounts> counts = co_await ui::guarded(this, std::move(sync));
    if (!self)
        co_return;
    m_channelsSection->setSyncing(channel.id, false);
    if (!counts)
        co_return;
    SnackBar::show(this, setup_text::syncMessage(channel.name, *counts));
    co_await load();
}

QCoro::Task<> HotelManager::testLocks()
{
    if (m_testing)
        co_return;
    m_testing = true;
    m_locksSection->setTesting(true);
    QPointer<HotelManager> self(this);
    QCoro::Task<QString> test = HotelSetupService(m_scope.api()).testLocks();
    const std::optional<QString> count = co_await ui::guarded(this, std::move(test));
    if (!self)
        co_return;
    m_testing = false;
    m_locksSection->setTesting(false);
    if (!count)
        co_return;
    SnackBar::show(this, tr("Connected — %1 lock(s) found on the account.").arg(*count));
    co_await loadLocks();
}

QCoro::Task<> HotelManager::connectLocks()
{
    if (m_acting)
        co_return;
    m_acting = true;
    QPointer<HotelManager> self(this);
    HotelSetupService setup(m_scope.api());
    auto *dialog = new LockConnectDialog(this, [setup](LockConnection connection) mutable {
        return setup.connectLocks(std::move(connection));
    });
    const std::optional<int> result = co_await ui::showDialog(dialog);
    if (!self)
        co_return;
    m_acting = false;
    if (result != QDialog::Accepted)
        co_return;
    // New credentials may reach another account: its locks are fetched anew.
    ++m_lockLoads;
    m_loadingLocks = false;
    m_locks.clear();
    co_await load();
}

QCoro::Task<> HotelManager::disconnectLocks()
{
    if (m_acting)
        co_return;
    m_acting = true;
    QPointer<HotelManager> self(this);
    ui::Question question{.title = tr("Disconnect TTHotel locks?"),
                          .message =
                              tr("New check-ins will stop issuing door codes until you reconnect. Existing "
                                 "codes on the locks are unaffected."),
                          .confirmLabel = tr("Disconnect"),
                          .destructive = true};
    const bool yes = co_await ui::confirm(this, std::move(question));
    if (!self)
        co_return;
    m_acting = false;
    if (!yes)
        co_return;
    QCoro::Task<> change = HotelSetupService(m_scope.api()).disconnectLocks();
    co_await run(std::move(change));
    if (!self)
        co_return;
    // Whatever the answer, the list is fetched anew once connected again.
    ++m_lockLoads;
    m_loadingLocks = false;
    m_locks.clear();
    m_locksSection->present(m_lockStatus, m_rooms, m_locks, false);
}

QCoro::Task<> HotelManager::mapRoomLock(RoomRecord room, std::optional<DoorLock> lock)
{
    QPointer<HotelManager> self(this);
    if (lock) {
        // One lock on two doors: a guest's code for one room would open the other.
        if (const std::optional<QString> other = setup_text::otherDoorWith(lock->id, room, m_rooms)) {
            ui::Question question{
                .title = tr("%1 is on room %2's door").arg(lock->name, *other),
                .message =
                    tr("A guest's door code for room %1 would also open room %2. Put this lock on room %2 "
                       "as well?")
                        .arg(*other, room.number),
                .confirmLabel = tr("Use it for both"),
                .destructive = true};
            const bool yes = co_await ui::confirm(this, std::move(question));
            if (!self)
                co_return;
            if (!yes) {
                m_locksSection->present(m_lockStatus, m_rooms, m_locks, m_loadingLocks);
                co_return;
            }
        }
    }
    QCoro::Task<> change = HotelSetupService(m_scope.api()).setRoomLock(room.id, std::move(lock));
    co_await run(std::move(change));
    // A refusal leaves the choice as it was.
    if (self && m_pages->currentWidget() == m_content)
        m_locksSection->present(m_lockStatus, m_rooms, m_locks, m_loadingLocks);
}

} // namespace tandivo::hotel

/*
 * Runs the hotel's setup page: it reads the setup records, keeps them in members and hands them to
 * the section widgets, whose signals start the coroutines that edit, remove, sync or map. load()
 * fetches the four main reads together and present() spreads the result; the lock list is read
 * apart by loadLocks(). Both kinds of read carry a number, so an answer overtaken by a newer read
 * is dropped. Work that goes on after a wait checks, where it holds a QPointer, that the page
 * still exists before touching members.
 */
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
#include "platform/clipboard.h"
#include "services/catalog/product_pictures.h"
#include "services/hotel/setup_service.h"
#include "services/media/image_upload.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/guarded.h"

#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

namespace tandivo::hotel {

namespace {

// These keys name the sections in the base page and are compared with section() to choose the add
// button's text and action, so a new section with an add button needs a branch in both
// presentSection() and addAsked().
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
    : ui::SetupPage({.loading = QStringLiteral("hotelSetupLoading"),
                     .failed = QStringLiteral("hotelSetupFailed"),
                     .content = QStringLiteral("hotelSetupContent"),
                     .sections = QStringLiteral("hotelSetupSection")},
                    {{kTypes, tr("Room types & rates"), Glyph::bed},
                     {kRooms, tr("Rooms"), Glyph::login},
                     {kChannels, tr("Channels"), Glyph::sync},
                     {kWebsite, tr("Website"), Glyph::language},
                     {kLocks, tr("Smart Locks"), Glyph::lock}},
                    parent),
      m_scope(scope)
{
    setObjectName(QStringLiteral("hotelManager"));
    m_add = ui::button(ui::ButtonRole::filled, QStringLiteral("hotelSetupAdd"), QString(), this, Glyph::add);
    // The bar keeps its height where a section has no add button.
    QSizePolicy keep = m_add->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_add->setSizePolicy(keep);
    addToBar(m_add);
    m_strip = new BookingLinkStrip(this);
    addRow(m_strip);

    m_typesSection = new RoomTypesSection(this);
    m_roomsSection = new RoomsSection(this);
    m_channelsSection = new ChannelsSection(this);
    m_websiteSection = makeWebsiteSection(scope, sectionStack());
    m_locksSection = new LocksSection(this);
    // addSectionWidget() is given no key, only the widget, so this order repeats the order of the
    // sections passed to the base class; keep the two in step.
    for (QWidget *s : {static_cast<QWidget *>(m_typesSection), static_cast<QWidget *>(m_roomsSection),
                       static_cast<QWidget *>(m_channelsSection), m_websiteSection,
                       static_cast<QWidget *>(m_locksSection)})
        addSectionWidget(s);
    // The base page gets the same load() that the constructor starts below, so a reload and the
    // first load follow one path.
    setLoader([this] { return load(); });

    connect(this, &ui::SetupPage::sectionChosen, this, [this] { presentSection(); });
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
    // The slug comes from the settings, not from the setup reads, so the strip follows a settings
    // change directly, without waiting for the next present().
    connect(&scope.settings(), &SettingsProvider::changed, this,
            [this] { m_strip->present(m_scope.settings().settings().tenantSlug); });
    // Gives the add button its text and visibility before the first answer arrives.
    presentSection();
    startDetached(load());
}

QCoro::Task<> HotelManager::load()
{
    // If load A is still waiting when load B starts, A is no longer the newest: its records are
    // dropped below, and its failure does not cover what B shows.
    const int load = startLoad();
    HotelSetupService setup(m_scope.api());
    // The four reads start now and are awaited together; a later load owns the panel.
    auto reads = ui::allOf(setup.roomTypes(), setup.rooms(), setup.channels(), setup.lockStatus());
    auto onFailure = ui::OnFailure::handle([this, load](const ui::Failure &f) {
        if (isNewest(load))
            showFailure(ui::prefixed(f, tr("Could not load: "), ui::Prefix::exceptRefusals));
    });
    auto got = co_await ui::guarded(this, std::move(reads), std::move(onFailure));
    // A failed read leaves nothing to show, and an overtaken one must not write the members; in
    // both cases the earlier records stay untouched.
    if (!got || !isNewest(load))
        co_return;
    // The names refer to the parts of the result in the order the reads were passed to allOf(), so
    // a change there has to be repeated here.
    auto &[types, rooms, channels, status] = *got;
    m_types = std::move(types);
    m_rooms = std::move(rooms);
    m_channels = std::move(channels);
    m_lockStatus = std::move(status);
    present();
    // The lock list is fetched just when it can be and is not there yet. An account with no locks
    // leaves the list empty, so each later load asks again; a list already held is kept across
    // loads.
    if (m_lockStatus.connected && m_locks.isEmpty() && !m_loadingLocks)
        startDetached(loadLocks());
}

QCoro::Task<> HotelManager::loadLocks()
{
    // Takes the next number for this read. If this one is 4 and connectLocks() raises the counter
    // to 5 during the wait, the answer to 4 no longer matches and is dropped.
    const int load = ++m_lockLoads;
    m_loadingLocks = true;
    m_locksSection->present(m_lockStatus, m_rooms, m_locks, true);
    QPointer<HotelManager> self(this);
    QCoro::Task<QList<DoorLock>> read = HotelSetupService(m_scope.api()).locks();
    std::optional<QList<DoorLock>> locks = co_await ui::guarded(this, std::move(read));
    // self is tested first because m_lockLoads belongs to the page, which may have been destroyed
    // during the wait. An overtaken read leaves the loading flag alone, since it may now belong to
    // a newer read.
    if (!self || load != m_lockLoads)
        co_return;
    m_loadingLocks = false;
    // A failed read keeps the locks known so far; the section is still presented again below to
    // end its loading state.
    if (locks)
        m_locks = std::move(*locks);
    m_locksSection->present(m_lockStatus, m_rooms, m_locks, false);
}

// Hands the stored records to the sections without any request. Channels also need the room types,
// for their export links, and locks need the rooms they are mapped to. The website section gets
// nothing from here.
void HotelManager::present()
{
    m_typesSection->present(m_types, m_scope.settings().settings().currency);
    m_roomsSection->present(m_rooms);
    m_channelsSection->present(m_channels, m_types);
    m_locksSection->present(m_lockStatus, m_rooms, m_locks, m_loadingLocks);
    m_strip->present(m_scope.settings().settings().tenantSlug);
    presentSection();
    showContent();
}

void HotelManager::presentSection()
{
    const QString shown = section();
    m_add->setVisible(shown == kTypes || shown == kRooms || shown == kChannels);
    // The last text is also set for the website and lock sections, where the button is hidden and
    // just keeps its space.
    m_add->setText(shown == kRooms      ? tr("Add room")
                   : shown == kChannels ? tr("Add channel")
                                        : tr("Add room type"));
}

void HotelManager::addAsked()
{
    const QString shown = section();
    // A null record means a new one throughout the edit functions. The website and lock sections
    // have no branch, as their add button is hidden.
    if (shown == kTypes)
        startDetached(editType(std::nullopt));
    else if (shown == kRooms)
        startDetached(editRoom(std::nullopt));
    else if (shown == kChannels)
        startDetached(editChannel(std::nullopt));
}

QCoro::Task<> HotelManager::editType(std::optional<RoomTypeRecord> type)
{
    // Builds the dialog when called. The save callback takes its own copy of the service object,
    // because the local one ends with this function while the dialog lives on. The id is null for
    // a new type and otherwise names the type to overwrite.
    auto dialog = [this, type]() -> QDialog * {
        HotelSetupService setup(m_scope.api());
        ApiClient &api = m_scope.api();
        const std::optional<QString> id = type ? std::optional<QString>(type->id) : std::nullopt;
        return new RoomTypeDialog(
            this, type, m_scope.settings().settings().currency, &m_scope.shared<catalog::ProductPictures>(),
            [&api](QString path) { return media::uploadImage(api, std::move(path)); },
            [setup, id](RoomTypeDraft draft) mutable { return setup.saveRoomType(id, std::move(draft)); });
    };
    co_await reloadIfAccepted(std::move(dialog));
}

// The record is taken by value: the coroutine runs on after the signal that passed it by reference
// has returned.
QCoro::Task<> HotelManager::removeType(RoomTypeRecord type)
{
    ui::Question question{.title = tr("Remove %1?").arg(quoted(type.name)),
                          .message = tr("It stops being offered; existing bookings keep their history."),
                          .confirmLabel = tr("Remove"),
                          .destructive = true};
    // Made before the co_await: g++ 12 destroys a lambda made inside one twice.
    std::function<QCoro::Task<>()> change = [setup = HotelSetupService(m_scope.api()),
                                             id = type.id]() mutable { return setup.removeRoomType(id); };
    co_await runIfConfirmed(std::move(question), std::move(change));
}

QCoro::Task<> HotelManager::copyExportLink(RoomTypeRecord type)
{
    QCoro::Task<QString> read = HotelSetupService(m_scope.api()).exportLink(type.id);
    const std::optional<QString> url = co_await ui::guarded(this, std::move(read));
    // Without a link the clipboard keeps its content and no success message appears.
    if (!url)
        co_return;
    platform::Clipboard::current().setText(*url);
    SnackBar::show(this, tr("Export calendar link for %1 copied.").arg(quoted(type.name)));
}

QCoro::Task<> HotelManager::editRoom(std::optional<RoomRecord> room)
{
    // Checked before the dialog is built, since the dialog is given m_types as the types to choose
    // from and a room cannot be saved without one.
    if (m_types.isEmpty()) {
        showErrorSnackBar(this, tr("Add a room type first — rooms belong to a type."));
        co_return;
    }
    auto dialog = [this, room]() -> QDialog * {
        HotelSetupService setup(m_scope.api());
        const std::optional<QString> id = room ? std::optional<QString>(room->id) : std::nullopt;
        return new RoomDialog(this, room, m_types, [setup, id](RoomDraft draft) mutable {
            return setup.saveRoom(id, std::move(draft));
        });
    };
    co_await reloadIfAccepted(std::move(dialog));
}

QCoro::Task<> HotelManager::removeRoom(RoomRecord room)
{
    // The row stays until the reload: a second press is not a second request.
    if (m_removingRooms.contains(room.id))
        co_return;
    // The id is marked before the first wait, which is what makes the test above work. It is
    // unmarked once run() returns, whatever the service answered, so a refused removal can be
    // tried again. Other rooms can be removed meanwhile, as the mark is per id.
    m_removingRooms.insert(room.id);
    QPointer<HotelManager> self(this);
    QCoro::Task<> change = HotelSetupService(m_scope.api()).removeRoom(room.id);
    co_await run(std::move(change));
    if (self)
        m_removingRooms.remove(room.id);
}

QCoro::Task<> HotelManager::editChannel(std::optional<ChannelRecord> channel)
{
    // The channel dialog yields no draft without a room type, so with none to choose it could not
    // be saved.
    if (m_types.isEmpty()) {
        showErrorSnackBar(this, tr("Add a room type first — a channel syncs one room type."));
        co_return;
    }
    auto dialog = [this, channel]() -> QDialog * {
        HotelSetupService setup(m_scope.api());
        const std::optional<QString> id = channel ? std::optional<QString>(channel->id) : std::nullopt;
        return new ChannelDialog(this, channel, m_types, [setup, id](ChannelDraft draft) mutable {
            return setup.saveChannel(id, std::move(draft));
        });
    };
    co_await reloadIfAccepted(std::move(dialog));
}

QCoro::Task<> HotelManager::syncChannel(ChannelRecord channel)
{
    QPointer<HotelManager> self(this);
    m_channelsSection->setSyncing(channel.id, true);
    QCoro::Task<SyncCounts> sync = HotelSetupService(m_scope.api()).syncChannel(channel.id);
    const std::optional<SyncCounts> counts = co_await ui::guarded(this, std::move(sync));
    if (!self)
        co_return;
    // Done before the result is looked at: a failed sync has to give the button back too. It also
    // precedes load(), so the rebuilt card starts with its button enabled.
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
    // The flag turns away a second test while one runs; the section is told as well so that it can
    // show it.
    m_testing = true;
    m_locksSection->setTesting(true);
    QPointer<HotelManager> self(this);
    QCoro::Task<QString> test = HotelSetupService(m_scope.api()).testLocks();
    const std::optional<QString> count = co_await ui::guarded(this, std::move(test));
    if (!self)
        co_return;
    // Both are reset before the result is tested, otherwise one failed test would block later
    // ones.
    m_testing = false;
    m_locksSection->setTesting(false);
    if (!count)
        co_return;
    SnackBar::show(this, tr("Connected — %1 lock(s) found on the account.").arg(*count));
    // A successful test reached the account, so the lock list is read again even if one is already
    // held; the other records are not reloaded.
    co_await loadLocks();
}

QCoro::Task<> HotelManager::connectLocks()
{
    auto dialog = [this]() -> QDialog * {
        HotelSetupService setup(m_scope.api());
        return new LockConnectDialog(this, [setup](LockConnection connection) mutable {
            return setup.connectLocks(std::move(connection));
        });
    };
    if (!co_await accepted(std::move(dialog)))
        co_return;
    // New credentials may reach another account: its locks are fetched anew.
    ++m_lockLoads;
    // A read still running was just outdated and will return without resetting this flag. load()
    // starts loadLocks() only with the flag off and the list empty, so both are reset before it is
    // called.
    m_loadingLocks = false;
    m_locks.clear();
    co_await load();
}

QCoro::Task<> HotelManager::disconnectLocks()
{
    // Taken before the question, because the page may go away while the question or the request is
    // waiting.
    QPointer<HotelManager> self(this);
    ui::Question question{.title = tr("Disconnect TTHotel locks?"),
                          .message =
                              tr("New check-ins will stop issuing door codes until you reconnect. Existing "
                                 "codes on the locks are unaffected."),
                          .confirmLabel = tr("Disconnect"),
                          .destructive = true};
    if (!co_await confirmed(std::move(question)))
        co_return;
    QCoro::Task<> change = HotelSetupService(m_scope.api()).disconnectLocks();
    co_await run(std::move(change));
    if (!self)
        co_return;
    // Whatever the answer, the list is fetched anew once connected again.
    ++m_lockLoads;
    // As in connectLocks(), the outdated read no longer clears the flag itself.
    m_loadingLocks = false;
    m_locks.clear();
    // Takes the old locks off the section at once, since it still shows the list it was last
    // given.
    m_locksSection->present(m_lockStatus, m_rooms, m_locks, false);
}

QCoro::Task<> HotelManager::mapRoomLock(RoomRecord room, std::optional<DoorLock> lock)
{
    QPointer<HotelManager> self(this);
    // A null lock cannot be shared between doors, so it goes straight to the request. For a lock
    // already on room 101 and now picked for 102, the other door is "101" and the question says
    // that a code for room 101 would also open room 102.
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
                // The stored rooms were not changed, so presenting them again puts the section
                // back to the mapping before the pick.
                m_locksSection->present(m_lockStatus, m_rooms, m_locks, m_loadingLocks);
                co_return;
            }
        }
    }
    // The lock is moved away here, so it must not be read after this line; the question above
    // needed its id and name first.
    QCoro::Task<> change = HotelSetupService(m_scope.api()).setRoomLock(room.id, std::move(lock));
    co_await run(std::move(change));
    // A refusal leaves the choice as it was.
    if (self && isShowingContent())
        m_locksSection->present(m_lockStatus, m_rooms, m_locks, m_loadingLocks);
}

} // namespace tandivo::hotel

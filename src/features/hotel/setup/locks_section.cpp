/*
 * Shows the state of the lock integration as a card and, while connected, a card for each room
 * with a drop-down of locks. present() clears the list and builds it anew from its arguments, so
 * no record is kept as a member. What does outlast a rebuild is the testing flag, and m_test
 * follows the test button of the newest status card. Clicks and picks leave as signals; the
 * requests and the next present() are up to the listener.
 */
#include "features/hotel/setup/locks_section.h"

#include "features/hotel/setup/setup_row.h"
#include "features/hotel/setup/setup_text.h"

#include "shared/spinner.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/combo.h"
#include "shared/ui/labels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWheelEvent>

namespace tandivo::hotel {

namespace {

// A door's lock is changed only by a choice from the open list: the wheel
// over it scrolls the page and the keys that would step through the locks
// open the list, so passing over or through the cards never moves a lock.
class LockChoiceBox : public QComboBox
{
public:
    // Strong focus is taken by Tab and click but not by the wheel, so scrolling over a box does
    // not hand it the keyboard.
    explicit LockChoiceBox(QWidget *parent = nullptr) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    // An ignored wheel event goes on to the parent widget, which lets the page take it.
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent *event) override
    {
        // On a closed combo box these keys change the current item and emit activated() at once,
        // which would send lockPicked() for every lock stepped over.
        const bool steps = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                           event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown ||
                           event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
        const QString text = event->text();
        // A printable character would start the combo box's own search and select a match: typing
        // "2" could pick a lock whose name starts with 2. The key only opens the list and is not
        // passed on to it. Space is left to the base class, which opens the list for it, and Tab
        // or Escape carry no printable text. The empty test must come before at(0).
        const bool searches = !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
        if (steps || searches) {
            showPopup();
            event->accept();
            return;
        }
        QComboBox::keyPressEvent(event);
    }
};

} // namespace

LocksSection::LocksSection(QWidget *parent) : SectionList(QStringLiteral("locksSection"), parent) {}

// Besides building the card this points m_test at the new test button, so it belongs to a rebuild
// of the whole list and not to making a second card beside the first.
QWidget *LocksSection::statusCard(const LockStatus &status)
{
    auto *card = new ui::Card(nullptr, QStringLiteral("lockStatusCard"));
    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(
        icons::label(status.connected ? Glyph::lock : Glyph::lockOpen, 28,
                     ui::color(status.connected ? ui::ColorRole::success : ui::ColorRole::mutedText), card));
    QLabel *title =
        ui::label(status.connected ? tr("TTHotel locks connected") : tr("TTHotel locks not connected"),
                  ui::TextRole::rowTitle, card, QStringLiteral("lockStatusTitle"));
    ui::setEmphasis(title, true);
    head->addWidget(title, 1);
    card->column()->addLayout(head);
    if (status.connected) {
        card->add(ui::label(setup_text::lockAccount(status), ui::TextRole::body, card,
                            QStringLiteral("lockAccount")));
    } else {
        card->add(ui::wrappedLabel(
            tr("Guest door codes are issued automatically at check-in. You need a TTLock developer account "
               "(open.ttlock.com) for a Client ID & Secret, plus the hotel's TTLock login."),
            ui::TextRole::helper, card, QStringLiteral("lockNote")));
    }
    // Shown in both states, since a connected account can carry an error as well.
    if (!status.lastError.isEmpty()) {
        QLabel *error = ui::wrappedLabel(tr("Last error: %1").arg(status.lastError), ui::TextRole::error,
                                         card, QStringLiteral("lockLastError"));
        // A label guesses its format by default and would render an error text that looks like
        // HTML as markup.
        error->setTextFormat(Qt::PlainText);
        card->add(error);
    }
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The button of the previous card goes away with that card. Without this reset, setTesting()
    // would reach for it after a change to "not connected", where no new one is made.
    m_test = nullptr;
    if (status.connected) {
        m_test = ui::button(ui::ButtonRole::outlined, QStringLiteral("testLocks"), tr("Test connection"),
                            card, Glyph::checkCircle);
        // A rebuild can happen while a test is running; the remembered flag keeps the new button
        // off until setTesting(false).
        m_test->setEnabled(!m_testing);
        QPushButton *refresh = ui::button(ui::ButtonRole::outlined, QStringLiteral("refreshLocks"),
                                          tr("Refresh locks"), card, Glyph::refresh);
        QPushButton *reconnect = ui::button(ui::ButtonRole::outlined, QStringLiteral("reconnectLocks"),
                                            tr("Reconnect"), card, Glyph::sync);
        QPushButton *disconnect =
            ui::button(ui::ButtonRole::text, QStringLiteral("disconnectLocks"), tr("Disconnect"), card);
        for (QPushButton *b : {m_test, refresh, reconnect, disconnect})
            buttons->addWidget(b);
        connect(m_test, &QPushButton::clicked, this, &LocksSection::testAsked);
        connect(refresh, &QPushButton::clicked, this, &LocksSection::refreshAsked);
        // "Reconnect" sends the same signal as "Connect TTHotel" below, so a listener cannot tell
        // the two apart by it.
        connect(reconnect, &QPushButton::clicked, this, &LocksSection::connectAsked);
        connect(disconnect, &QPushButton::clicked, this, &LocksSection::disconnectAsked);
    } else {
        QPushButton *connectButton = ui::button(ui::ButtonRole::filled, QStringLiteral("connectLocks"),
                                                tr("Connect TTHotel"), card, Glyph::lock);
        buttons->addWidget(connectButton);
        connect(connectButton, &QPushButton::clicked, this, &LocksSection::connectAsked);
    }
    buttons->addStretch(1);
    card->column()->addLayout(buttons);
    return card;
}

// One room with its lock box. The card is made without a parent, and present() hands it to the
// list.
QWidget *LocksSection::roomCard(const RoomRecord &room, const QList<DoorLock> &locks)
{
    auto *card = new ui::Card(nullptr, QStringLiteral("roomLockCard"));
    auto *row = new SetupRow(Glyph::login, tr("Room %1").arg(room.number), room.roomTypeName, card);
    // Nothing is connected to a click on the row here, so it shows the plain arrow; only the box
    // reacts.
    row->setCursor(Qt::ArrowCursor);
    // The card gives the margins.
    row->layout()->setContentsMargins(0, 0, 0, 0);
    auto *choice = new LockChoiceBox;
    choice->setObjectName(QStringLiteral("roomLock"));
    choice->setFixedWidth(200);
    choice->setAccessibleName(tr("Lock on room %1").arg(room.number));
    choice->setPlaceholderText(tr("No lock"));
    // Box index and list index must stay the same, as the handler below looks up choices[index].
    // Items added, sorted or left out in the box alone would send the wrong lock.
    const QList<setup_text::LockChoice> choices = setup_text::lockChoices(room, locks);
    for (const setup_text::LockChoice &c : choices)
        choice->addItem(c.label, c.value);
    ui::selectData(choice, room.lockId.value_or(QString()));
    row->addTrailing(choice);
    // activated() comes from the user's choice and not from selectData() above, so filling the box
    // sends nothing. Room and choices are captured by value, as the references given to this
    // method need not live until the pick.
    connect(choice, &QComboBox::activated, this, [this, room, choices](int index) {
        if (index < 0 || index >= choices.size())
            return;
        // The same lock again is no change.
        if (choices[index].value == room.lockId.value_or(QString()))
            return;
        // With lock "A" on the room, picking "A" has returned above, picking "B" sends that lock,
        // and picking "No lock" sends an empty optional.
        Q_EMIT lockPicked(room, choices[index].lock);
    });
    card->add(row);
    return card;
}

// Rooms and locks are looked at only while connected; otherwise the status card is the whole
// section. Both ways out end with finish().
void LocksSection::present(const LockStatus &status, const QList<RoomRecord> &rooms,
                           const QList<DoorLock> &locks, bool loadingLocks)
{
    clear();
    add(statusCard(status));
    if (!status.connected) {
        finish();
        return;
    }
    auto *heading = new QWidget;
    auto *headRow = new QHBoxLayout(heading);
    headRow->setContentsMargins(0, 12, 0, 0);
    headRow->addWidget(
        ui::label(tr("Map rooms to locks"), ui::TextRole::title, heading, QStringLiteral("mapHeading")));
    headRow->addStretch(1);
    // The spinner only joins the heading: the count and the room cards below are still drawn from
    // the locks passed in, so an empty list reads "0 lock(s)" during the load.
    if (loadingLocks) {
        auto *spin = new Spinner(18, heading);
        spin->setObjectName(QStringLiteral("locksLoading"));
        headRow->addWidget(spin);
    }
    add(heading);
    add(ui::wrappedLabel(
        tr("%1 lock(s) on the account. Pick which lock is on each room's door.").arg(locks.size()),
        ui::TextRole::helper, nullptr, QStringLiteral("lockCountLine")));
    if (rooms.isEmpty())
        add(ui::label(tr("Add rooms first (Rooms tab)."), ui::TextRole::body, nullptr,
                      QStringLiteral("noRoomsForLocks")));
    for (const RoomRecord &room : rooms)
        add(roomCard(room, locks));
    finish();
}

// The flag is stored even when there is no test button, so that the next statusCard() can apply
// it.
void LocksSection::setTesting(bool testing)
{
    m_testing = testing;
    if (m_test)
        m_test->setEnabled(!testing);
}

} // namespace tandivo::hotel

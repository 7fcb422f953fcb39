/*
 * Shows what a door lock issued, sends a smartphone key, and lists a room's unlock records, in
 * three dialogs built on DialogFrame. The first only displays the result it is given.
 * SendKeyDialog's confirm check stores the trimmed account in m_typed before send() passes it to
 * the service and keeps the answer. DoorEventsDialog starts load() from its constructor and again
 * from its button; a ticket taken per load lets only the newest answer change the page, the
 * records and the button.
 */
#include "features/hotel/stay/door_dialogs.h"

#include "features/hotel/stay/stay_sheet.h"

#include "core/async.h"
#include "services/hotel/hotel_service.h"
#include "shared/spinner.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/user_message.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace tandivo::hotel {

// The two parts are optional and independent: with a passcode and an ekeyId both blocks show, with
// neither only the guest's name does.
DoorAccessDialog::DoorAccessDialog(QWidget *parent, const DoorResult &door, const QString &guestName)
    : DialogFrame(parent, {.objectName = QStringLiteral("doorAccessDialog"),
                           .title = tr("Room door access"),
                           .width = ui::DialogWidth::narrow})
{
    QLabel *guest = ui::label(guestName, ui::TextRole::subtitle, this, QStringLiteral("doorGuest"));
    // A guest name with characters such as & or angle brackets must appear as written, not be read
    // as rich text.
    guest->setTextFormat(Qt::PlainText);
    body()->addWidget(guest);
    if (door.passcode) {
        body()->addWidget(ui::label(tr("Door PIN"), ui::TextRole::caption, this, QStringLiteral("doorPinCaption")));
        auto *row = new QHBoxLayout;
        QLabel *pin = ui::label(*door.passcode, ui::TextRole::code, this, QStringLiteral("doorPin"));
        pin->setTextFormat(Qt::PlainText);
        pin->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(pin);
        QPushButton *copy =
            ui::button(ui::ButtonRole::text, QStringLiteral("copyDoorPin"), tr("Copy"), this, Glyph::contentCopy);
        copy->setToolTip(tr("Copy the PIN"));
        // The lambda keeps its own copy, since door is a reference that need not outlive the
        // constructor.
        const QString text = *door.passcode;
        connect(copy, &QPushButton::clicked, this, [this, text] { copyPin(this, text); });
        row->addWidget(copy);
        row->addStretch(1);
        body()->addLayout(row);
        body()->addWidget(ui::label(tr("Valid for the guest's stay dates."), ui::TextRole::caption, this,
                                    QStringLiteral("doorPinValidity")));
    }
    if (door.ekeyId)
        body()->addWidget(ui::wrappedLabel(tr("Smartphone key sent to the guest's TTLock account."), ui::TextRole::body,
                                           this, QStringLiteral("doorKeySent")));
    addConfirmButton(QStringLiteral("doorDone"), tr("Done"));
}

SendKeyDialog::SendKeyDialog(QWidget *parent, HotelService hotel, Reservation booking)
    : DialogFrame(parent,
                  {.objectName = QStringLiteral("sendKeyDialog"), .title = tr("Send smartphone key")}),
      m_hotel(std::move(hotel)), m_booking(std::move(booking)),
      m_account(new ui::FormField(QStringLiteral("keyAccount"), tr("Guest TTLock account")))
{
    body()->addWidget(ui::wrappedLabel(
        tr("Enter the guest's TTLock account — the phone number or email they use in the TTHOTEL-GUEST app."),
        ui::TextRole::helper, this, QStringLiteral("keyHelp")));
    m_account->setRequired(tr("Enter the guest's TTLock account."));
    // A booking without a phone number starts with an empty field.
    m_account->edit()->setText(m_booking.guestPhone.value_or(QString()));
    body()->addWidget(m_account);
    addDismissButton(QStringLiteral("cancelKey"), tr("Cancel"));
    addConfirmButton(QStringLiteral("sendKey"), tr("Send"));
    setConfirmCheck([this] {
        if (!m_account->validate())
            return false;
        // send() reads m_typed, not the field, so it sends exactly the text checked here. Text of
        // spaces alone trims to empty and is refused below even if validate() let it through.
        m_typed = m_account->value().trimmed();
        if (m_typed.isEmpty())
            m_account->setError(tr("Enter the guest's TTLock account."));
        return !m_typed.isEmpty();
    });
    setConfirmAction([this] { return send(); });
    m_account->edit()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> SendKeyDialog::send()
{
    // The draft and the service copy live in the coroutine's frame, so they do not depend on the
    // dialog during the wait; self guards the one write to a member afterwards.
    QPointer<SendKeyDialog> self(this);
    const AccessDraft draft{m_booking.id, {QStringLiteral("ekey")}, m_typed};
    HotelService hotel = m_hotel;
    QCoro::Task<DoorResult> issuing = hotel.issueAccess(draft);
    DoorResult result = co_await std::move(issuing);
    if (self)
        m_result = std::move(result);
}

DoorEventsDialog::DoorEventsDialog(QWidget *parent, HotelService hotel, QString roomId, const QString &title)
    : DialogFrame(parent, {.objectName = QStringLiteral("doorEventsDialog"),
                           .title = tr("Door events — %1").arg(title),
                           .width = ui::DialogWidth::content}),
      m_hotel(std::move(hotel)), m_roomId(std::move(roomId)), m_pages(new QStackedWidget(this)),
      m_spinner(new Spinner(36)),
      m_text(ui::wrappedLabel(QString(), ui::TextRole::body, nullptr, QStringLiteral("doorEventsText"))),
      m_list(new QListView), m_records(new QStandardItemModel(this))
{
    m_pages->setObjectName(QStringLiteral("doorEventsPages"));
    m_pages->setFixedSize(400, 380);
    auto *spinnerPage = new QWidget;
    auto *spinnerColumn = new QVBoxLayout(spinnerPage);
    spinnerColumn->addWidget(m_spinner, 0, Qt::AlignCenter);
    // The spinner page must stay the first one added: load() shows it by index 0, while the other
    // two pages are chosen by widget.
    m_pages->addWidget(spinnerPage);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setTextFormat(Qt::PlainText);
    m_pages->addWidget(m_text);
    m_list->setObjectName(QStringLiteral("doorEventsList"));
    m_list->setModel(m_records);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setIconSize(QSize(22, 22));
    m_list->setSpacing(2);
    m_pages->addWidget(m_list);
    body()->addWidget(m_pages);
    m_refresh = addButton(ui::ButtonRole::outlined, QStringLiteral("refreshDoorEvents"), tr("Refresh"));
    connect(m_refresh, &QPushButton::clicked, this, [this] { startDetached(load()); });
    addConfirmButton(QStringLiteral("closeDoorEvents"), tr("Close"));
    // Started last because load() uses m_refresh and the pages at once, before its first wait.
    startDetached(load());
}

QString DoorEventsDialog::shownText() const
{
    return m_pages->currentWidget() == m_text ? m_text->text() : QString();
}

void DoorEventsDialog::showText(const QString &text, ui::TextRole role)
{
    m_text->setText(text);
    ui::setTextRole(m_text, role);
    m_pages->setCurrentWidget(m_text);
}

QCoro::Task<> DoorEventsDialog::load()
{
    // Each call takes a new ticket, which makes the earlier ones stale. The button is off during a
    // read, but load() is public and calls can still overlap: if load 2 starts while load 1 waits,
    // the answer to 1 is dropped whichever arrives first.
    const int ticket = m_loads.next();
    m_refresh->setEnabled(false);
    m_pages->setCurrentIndex(0);
    HotelService hotel = m_hotel;
    QCoro::Task<DoorEvents> reading = hotel.doorEvents(m_roomId);
    auto onFailure = ui::OnFailure::handle([this, ticket](const ui::Failure &f) {
        // A stale failure must not enable the button or replace the spinner of the newer read.
        if (!m_loads.isCurrent(ticket))
            return;
        m_refresh->setEnabled(true);
        // The old rows go too, so records() does not return those of an earlier read beside the
        // error.
        m_records->clear();
        showText(f.status ? f.message : tr("Could not load door events."), ui::TextRole::error);
    });
    std::optional<DoorEvents> got = co_await ui::guarded(this, std::move(reading), std::move(onFailure));
    // The result is empty after a failure, which the handler has already dealt with; a stale
    // answer leaves the screen to the newer load.
    if (!got || !m_loads.isCurrent(ticket))
        co_return;
    m_refresh->setEnabled(true);
    m_records->clear();
    // Each record becomes one row of two lines. For username ama and a failed attempt, the first
    // line is the how() text followed by the bullet, ama and the failure mark, and the second line
    // is when(). An empty username leaves out the bullet as well.
    for (const DoorEvent &e : got->records) {
        QString title = e.how();
        if (!e.username.isEmpty())
            title += tr(" • %1").arg(e.username);
        if (!e.succeeded)
            title += tr("  failed");
        auto *item = new QStandardItem(title + QLatin1Char('\n') + e.when());
        item->setIcon(icons::icon(e.succeeded ? Glyph::lockOpen : Glyph::lock, 22,
                                  ui::color(e.succeeded ? ui::ColorRole::success : ui::ColorRole::error)));
        if (!e.succeeded)
            item->setForeground(ui::color(ui::ColorRole::error));
        m_records->appendRow(item);
    }
    // The notice stands even when records came back.
    if (!got->lockMapped)
        showText(tr("No smart lock is mapped to this room."), ui::TextRole::helper);
    else if (got->records.isEmpty())
        showText(tr("No unlock events recorded yet."), ui::TextRole::helper);
    else
        m_pages->setCurrentWidget(m_list);
}

} // namespace tandivo::hotel

/*
 * Collects a new booking in one form, keeps the shown stay, total and free rooms in step with it,
 * and sends it. Choosing a type or a day changes the rate or m_stay, redraws the texts and then
 * asks for availability again; typing a rate redraws just the total. On confirming, readDraft
 * checks the fields and its result is stored in m_draft, which book then sends. Work that waits
 * runs in coroutines that may outlive the dialog, so those that touch it after waiting check for
 * it first.
 */
#include "features/hotel/reservations/booking_dialog.h"

#include "features/hotel/hotel_text.h"

#include "core/async.h"
#include "core/clock.h"
#include "services/hotel/hotel_money.h"
#include "services/hotel/hotel_service.h"
#include "services/scope/app_scope.h"
#include "shared/day_picker.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/money_field.h"
#include "shared/ui/roles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace tandivo::hotel {

namespace {

// Two fields side by side, sharing the width in the given parts.
QWidget *besideEachOther(QWidget *parent, QWidget *left, int leftParts, QWidget *right, int rightParts)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Both fields hold to the top, so they stay level when one grows taller, as with a message
    // under it.
    layout->addWidget(left, leftParts, Qt::AlignTop);
    layout->addWidget(right, rightParts, Qt::AlignTop);
    return row;
}

} // namespace

// `types` and `currency` are moved from in the initialiser list, so the body must read m_types and
// m_currency instead. The widgets made there have no parent until the body places them in a
// layout.
BookingDialog::BookingDialog(QWidget *parent, AppScope &scope, QList<RoomType> types, QString currency)
    : DialogFrame(parent, {.objectName = QStringLiteral("bookingDialog"), .title = tr("New booking")}),
      m_scope(scope), m_types(std::move(types)), m_currency(std::move(currency)),
      m_stay(openingSpan(scope.clock().now())),
      m_guest(new ui::FormField(QStringLiteral("guestName"), tr("Guest name"))),
      m_phone(new ui::FormField(QStringLiteral("guestPhone"), tr("Phone (optional)"))),
      m_guests(ui::comboBox(QStringLiteral("guests"))),
      m_typeBox(ui::comboBox(QStringLiteral("roomType"))),
      m_checkIn(ui::button(ui::ButtonRole::outlined, QStringLiteral("checkInDay"), QString(), nullptr, Glyph::login)),
      m_checkOut(
          ui::button(ui::ButtonRole::outlined, QStringLiteral("checkOutDay"), QString(), nullptr, Glyph::logout)),
      m_nights(ui::label(QString(), ui::TextRole::caption, nullptr, QStringLiteral("nights"))),
      m_availability(ui::label(QString(), ui::TextRole::caption, nullptr, QStringLiteral("availability"))),
      m_rate(new ui::MoneyField(QStringLiteral("rate"))), m_source(ui::comboBox(QStringLiteral("source"))),
      m_deposit(new ui::MoneyField(QStringLiteral("deposit"))), m_paid(new ui::MoneyField(QStringLiteral("paidNow"))),
      m_total(ui::label(QString(), ui::TextRole::amount, nullptr, QStringLiteral("bookingTotal")))
{
    m_guest->setRequired(tr("Enter the guest name."));
    body()->addWidget(m_guest);

    // The number is also the item's data, which readDraft reads back as the guest count.
    for (int n = 1; n <= 8; ++n)
        m_guests->addItem(QString::number(n), n);
    auto *guestsField = new ui::FormField(m_guests, QStringLiteral("guests"), tr("Guests"));
    body()->addWidget(besideEachOther(this, m_phone, 3, guestsField, 2));

    // Items follow the order of m_types, so chooseType can use the box's index in that list. The
    // id goes along as item data for roomTypeId; sorting or filtering the box alone would break
    // the first of these.
    for (const RoomType &t : m_types)
        m_typeBox->addItem(tr("%1 — %2/night").arg(t.name, hotelMoney(m_currency, t.baseRate)), t.id);
    m_type = new ui::FormField(m_typeBox, QStringLiteral("roomType"), tr("Room type"));
    body()->addWidget(m_type);
    // `activated` is sent when the user picks an item, not when code changes the index. Picking
    // the same type again also sends it, which puts that type's rate back.
    connect(m_typeBox, &QComboBox::activated, this, [this] { chooseType(); });

    body()->addWidget(besideEachOther(this, m_checkIn, 1, m_checkOut, 1));
    // A slot cannot wait for a coroutine, so the picker is started and left to finish by itself.
    connect(m_checkIn, &QPushButton::clicked, this, [this] { startDetached(pickCheckIn()); });
    connect(m_checkOut, &QPushButton::clicked, this, [this] { startDetached(pickCheckOut()); });

    auto *line = new QWidget(this);
    auto *lineRow = new QHBoxLayout(line);
    lineRow->setContentsMargins(0, 0, 0, 0);
    lineRow->addWidget(m_nights);
    lineRow->addStretch(1);
    lineRow->addWidget(m_availability);
    ui::setEmphasis(m_availability, true);
    body()->addWidget(line);

    m_rateField = new ui::FormField(m_rate, QStringLiteral("rate"), tr("Rate / night"));
    m_rateField->setRequired(tr("Enter the nightly rate."));
    m_source->addItem(tr("Walk-in"), booking_source::walkIn);
    m_source->addItem(tr("Phone"), booking_source::phone);
    m_source->addItem(tr("Online"), booking_source::online);
    m_source->addItem(tr("Agency/OTA"), booking_source::agency);
    auto *sourceField = new ui::FormField(m_source, QStringLiteral("source"), tr("Source"));
    body()->addWidget(besideEachOther(this, m_rateField, 1, sourceField, 1));
    connect(m_rateField, &ui::FormField::valueChanged, this, [this] { showTotal(); });

    m_depositField = new ui::FormField(m_deposit, QStringLiteral("deposit"), tr("Deposit (%1)").arg(m_currency));
    m_paidField = new ui::FormField(m_paid, QStringLiteral("paidNow"), tr("Paid now (%1)").arg(m_currency));
    body()->addWidget(besideEachOther(this, m_depositField, 1, m_paidField, 1));

    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setEmphasis(m_total, true);
    body()->addWidget(m_total);

    addDismissButton(QStringLiteral("cancelBooking"), tr("Cancel"));
    addConfirmButton(QStringLiteral("book"), tr("Book"));
    // The check leaves its result in m_draft for the action below, which takes no arguments. When
    // the form cannot be read, m_draft keeps its former content and nothing is confirmed.
    setConfirmCheck([this] {
        std::optional<BookingDraft> draft = readDraft();
        if (!draft)
            return false;
        m_draft = std::move(*draft);
        return true;
    });
    setConfirmAction([this] { return book(); });
    ui::tellKeptOnClose(this, m_bookKey);

    // The box selects its first item by itself as items are added, without `activated`, so the
    // matching rate has to be set here. It comes before showStay so that the first total has a
    // rate to work with.
    m_rate->setValue(m_types.first().baseRate);
    showStay();
    m_guest->edit()->setFocus(Qt::OtherFocusReason);
    startDetached(checkAvailability());
}

QString BookingDialog::roomTypeId() const
{
    return m_typeBox->currentData().toString();
}

QString BookingDialog::availabilityText() const
{
    return m_availability->text();
}

void BookingDialog::chooseType()
{
    // The chosen type's rate replaces whatever was typed.
    const int at = m_typeBox->currentIndex();
    // The index is -1 when nothing is selected, and then the rate is left alone.
    if (at >= 0 && at < m_types.size())
        m_rate->setValue(m_types.at(at).baseRate);
    showTotal();
    startDetached(checkAvailability());
}

// Must follow every change of m_stay: the day buttons, the night count and the total are all
// derived from it, and none of them updates by itself.
void BookingDialog::showStay()
{
    m_checkIn->setText(tr("In: %1").arg(deskDay(m_stay.start.date())));
    m_checkOut->setText(tr("Out: %1").arg(deskDay(m_stay.end.date())));
    m_nights->setText(tr("%1 night(s)").arg(m_stay.days()));
    showTotal();
}

void BookingDialog::showTotal()
{
    // A rate that does not read shows no total: "Book" says why.
    const std::optional<double> rate = m_rate->problem() ? std::nullopt : m_rate->value();
    // A draft with just the rate and dates is enough for the total, and using its total() avoids a
    // second formula here. The 0 for a missing rate is never shown, since the dash is chosen by
    // `rate` itself.
    BookingDraft priced;
    priced.rate = rate.value_or(0);
    priced.checkIn = m_stay.start;
    priced.checkOut = m_stay.end;
    m_total->setText(rate ? tr("Total: %1").arg(hotelMoney(m_currency, priced.total())) : tr("Total: —"));
}

QCoro::Task<> BookingDialog::pickCheckIn()
{
    QPointer<BookingDialog> self(this);
    const PickableDays days = pickableDays(m_scope.clock().now());
    const std::optional<QDate> picked =
        co_await pickDay(this, tr("Check-in"), m_stay.start.date(), days.first, days.last);
    // The dialog may have been destroyed while the picker was open, so `self` is tested before any
    // member is touched. Without a picked day the stay remains as it was and no new question is
    // sent.
    if (!self || !picked)
        co_return;
    m_stay = withStartDay(m_stay, *picked);
    showStay();
    co_await checkAvailability();
}

QCoro::Task<> BookingDialog::pickCheckOut()
{
    QPointer<BookingDialog> self(this);
    const PickableDays days = pickableDays(m_scope.clock().now());
    const std::optional<QDate> picked =
        co_await pickDay(this, tr("Check-out"), m_stay.end.date(), days.first, days.last);
    if (!self || !picked)
        co_return;
    // The helper returns a whole stay rather than one day, so showStay rewrites both buttons, not
    // just the one clicked.
    m_stay = withEndDay(m_stay, *picked);
    showStay();
    co_await checkAvailability();
}

QCoro::Task<> BookingDialog::checkAvailability()
{
    QPointer<BookingDialog> self(this);
    // Each question takes a number so that a slow answer cannot overwrite a newer one. If a day is
    // picked and then another type before the first answer is back, that answer is no longer
    // current and is dropped, whichever arrives first.
    const int ask = m_availabilityAsks.next();
    // Cleared before waiting, so the former answer does not stand beside a new type or stay.
    m_availability->clear();
    // The service object lives in the coroutine's frame and so lasts until the answer is in.
    HotelService hotel(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<Availability> asking = hotel.availability(roomTypeId(), m_stay.start, m_stay.end);
    ui::OnFailure quietly = ui::OnFailure::silent();
    std::optional<Availability> free = co_await ui::guarded(this, std::move(asking), std::move(quietly));
    // The answer of the latest question only; a failure shows nothing.
    if (!self || !m_availabilityAsks.isCurrent(ask) || !free)
        co_return;
    m_availability->setText(free->text());
    ui::setTextRole(m_availability, free->noneFree() ? ui::TextRole::error : ui::TextRole::success);
    ui::setEmphasis(m_availability, true);
}

std::optional<BookingDraft> BookingDialog::readDraft()
{
    bool readable = m_guest->validate();
    // validate() stands to the left of && so that it runs even after an earlier field failed. With
    // the order reversed, an empty guest name would hide the messages of the other fields.
    readable = m_rateField->validate() && readable;
    readable = m_depositField->validate() && readable;
    readable = m_paidField->validate() && readable;
    if (!readable)
        return std::nullopt;
    BookingDraft draft;
    draft.guestName = m_guest->value().trimmed();
    const QString phone = m_phone->value().trimmed();
    // A phone of blanks alone is trimmed to nothing and sent as no phone rather than an empty
    // text.
    draft.guestPhone = phone.isEmpty() ? std::nullopt : std::optional(phone);
    draft.guests = m_guests->currentData().toInt();
    draft.roomTypeId = roomTypeId();
    draft.checkIn = m_stay.start;
    draft.checkOut = m_stay.end;
    draft.rate = m_rate->value().value_or(0);
    // A deposit or payment left blank counts as 0.
    draft.deposit = m_deposit->value().value_or(0);
    draft.amountPaid = m_paid->value().value_or(0);
    draft.source = m_source->currentData().toString();
    // A second round, possible only once each field reads by itself, because here the amounts are
    // judged together in one draft. All three fields are given their result before the draft is
    // refused, so several messages can show at once.
    const AmountProblems problems = amountProblems(draft, m_currency);
    m_rateField->setError(problems.rate);
    m_depositField->setError(problems.deposit);
    m_paidField->setError(problems.amountPaid);
    if (problems.any())
        return std::nullopt;
    return draft;
}

QCoro::Task<> BookingDialog::book()
{
    HotelService hotel(m_scope.api(), m_scope.syncEngine());
    // The key belongs to the dialog, not to this call, so another press of "Book" passes the same
    // key object.
    co_await hotel.book(m_draft, m_bookKey);
}

} // namespace tandivo::hotel

/*
 * Turns a typed booking into its request body, its retry key and the messages about its amounts.
 * The total follows from the rate and the nights, and amountProblems measures the deposit and
 * payment against it. keyText reuses toJson, so a field added to the body also becomes part of the
 * key.
 */
#include "services/hotel/booking_draft.h"

#include "services/hotel/hotel_money.h"

#include "core/day_span.h"
#include "core/iso_text.h"
#include "core/json_writer.h"
#include "core/money.h"

#include <QObject>

namespace tandivo::hotel {

int BookingDraft::nights() const
{
    return calendarDaysBetween(checkIn, checkOut);
}

double BookingDraft::total() const
{
    return roundCents(rate * nights());
}

json::bj::object BookingDraft::toJson(const QString &clientUuid) const
{
    json::bj::object body;
    body["guestName"] = json::toJsonString(guestName);
    body["guestPhone"] = json::toJsonValue(guestPhone);
    body["guests"] = guests;
    body["roomTypeId"] = json::toJsonString(roomTypeId);
    body["checkIn"] = json::toJsonString(isoUtcText(checkIn));
    body["checkOut"] = json::toJsonString(isoUtcText(checkOut));
    body["rate"] = rate;
    body["deposit"] = deposit;
    body["amountPaid"] = amountPaid;
    body["source"] = json::toJsonString(source);
    body["clientUuid"] = json::toJsonString(clientUuid);
    return body;
}

QString BookingDraft::keyText() const
{
    // The body without its UUID says everything that makes another booking.
    return json::toJsonText(toJson(QString()));
}

AmountProblems amountProblems(const BookingDraft &draft, const QString &currency)
{
    AmountProblems p;
    const QString negative = QObject::tr("Enter an amount of 0 or more.");
    if (draft.rate < 0)
        p.rate = negative;
    if (draft.deposit < 0)
        p.deposit = negative;
    if (draft.amountPaid < 0)
        p.amountPaid = negative;
    // Compared only once no amount is negative. Rounding the sum keeps binary fractions from
    // tipping it over: 0.1 + 0.2 is slightly above 0.3. With a total of 200, a deposit of 50 and a
    // payment of 160 make 210, and the message goes to the payment field.
    if (!p.any() && roundCents(draft.deposit + draft.amountPaid) > draft.total())
        p.amountPaid = draft.deposit > 0
                           ? QObject::tr("The deposit and the payment come to more than the total of %1.")
                                 .arg(hotelMoney(currency, draft.total()))
                           : QObject::tr("More than the total of %1.").arg(hotelMoney(currency, draft.total()));
    return p;
}

} // namespace tandivo::hotel

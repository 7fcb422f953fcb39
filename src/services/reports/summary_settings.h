#pragma once

// The close-of-business summary's settings as the service keeps them under
// "/reports/daily-summary/settings": read with their defaults (on, 20:00,
// a notification on this device, WhatsApp and e-mail off, days without
// sales skipped) and written whole, ten keys, with the device's offset from
// UTC. The fallbacks are the service's own contacts, only read.
//
//     SummarySettings s = SummarySettings::fromJson(answer);
//     const json::bj::object body = s.toBody(s.utcOffsetMinutesAtNext(clock.now()));

#include "core/json.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace tandivo::reports {

struct SummarySettings
{
    bool enabled = true;
    int hour = 20;
    int minute = 0;
    bool viaApp = true;
    bool viaEmail = false;
    bool viaWhatsapp = false;
    bool skipIfNoSales = true;
    QString email;
    QString whatsapp;
    QString fallbackEmail;
    QString fallbackPhone;

    // Whether the notification on this device is wanted.
    bool notifiesHere() const { return enabled && viaApp; }

    // "enabled", "viaApp" and "skipIfNoSales" are off only when false;
    // "viaEmail" and "viaWhatsapp" on only when true; "hour" and "minute" JSON
    // numbers cut to their whole part (json::FormatError when not a number or
    // not on a clock); texts empty when missing or null.
    static SummarySettings fromJson(const json::bj::value &answer);
    // The ten keys in order; "email" and "whatsapp" trimmed, null when empty.
    json::bj::object toBody(int utcOffsetMinutes) const;
    // The offset from UTC in `zone` when its clock next shows the closing
    // time after `now`: the service sends at that time, also when summer
    // time begins or ends before then.
    int utcOffsetMinutesAtNext(const QDateTime &now, const QTimeZone &zone = QTimeZone::systemTimeZone()) const;
};

// What a send now went out by.
struct SummarySent
{
    bool email = false;
    bool whatsapp = false;

    // "email" and "whatsapp" on only when the JSON value true.
    static SummarySent fromJson(const json::bj::value &answer);
};

} // namespace tandivo::reports

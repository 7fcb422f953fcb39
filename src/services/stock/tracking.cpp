/*
 * Reads serial and batch records from the service's answers and words them as rows for display.
 * serialsOf and batchesOf both go through trackRecords, which skips elements that are not objects.
 * Dates and figures that do not read stay empty optionals, so the row builders can leave their
 * text out or say that they are missing. serialRow and batchRow then pick a tone, an icon and
 * texts; batchRow is given the current time by its caller, so it reads no clock itself.
 */
#include "services/stock/tracking.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "services/stock/stocktake.h"

#include <QLocale>
#include <QObject>

#include <cmath>

namespace tandivo::stock {

namespace {

namespace bj = boost::json;

const QString kDot = QStringLiteral("  \u00B7  ");

QString trackText(const bj::object &o, std::string_view key)
{
    const bj::value *v = json::member(o, key);
    return v ? json::textForm(*v) : QString();
}

std::optional<QString> optionalText(const bj::object &o, std::string_view key)
{
    const bj::value *v = json::member(o, key);
    if (!v)
        return std::nullopt;
    return json::textForm(*v);
}

// Reads a date-time, else a date alone, placed at the start of that day in local time. A text that
// is neither gives none, not an error, so one bad date does not cost the whole record.
std::optional<QDateTime> isoDateTime(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid())
            return std::nullopt;
        at = d.startOfDay();
    }
    return at;
}

template <typename Read> auto trackRecords(const std::optional<bj::value> &answer, const Read &read)
{
    QList<decltype(read(std::declval<const bj::object &>()))> out;
    if (!answer || !answer->is_array())
        return out;
    for (const bj::value &v : answer->get_array())
        if (const bj::object *o = v.if_object())
            out.append(read(*o));
    return out;
}

} // namespace

std::optional<QDate> isoDate(const QString &text)
{
    const std::optional<QDateTime> at = isoDateTime(text);
    if (!at)
        return std::nullopt;
    // The day as the text's own offset gives it, without conversion to local time: 23:30Z on 12
    // March stays the 12th.
    return at->date();
}

QString trackDate(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("dd MMM yyyy"));
}

QList<SerialRecord> serialsOf(const std::optional<bj::value> &answer)
{
    return trackRecords(answer, [](const bj::object &o) {
        SerialRecord r;
        r.serial = trackText(o, "serial");
        r.productName = trackText(o, "productName");
        r.status = trackText(o, "status");
        const bj::value *w = json::member(o, "underWarranty");
        // Only a JSON true counts; the text "true" or the number 1 leaves the serial not under
        // warranty.
        r.underWarranty = w && w->is_bool() && w->get_bool();
        r.warrantyEnd = isoDate(trackText(o, "warrantyEnd"));
        r.soldAt = isoDate(trackText(o, "soldAt"));
        r.orderNo = optionalText(o, "orderNo");
        r.customerName = optionalText(o, "customerName");
        return r;
    });
}

QList<BatchRecord> batchesOf(const std::optional<bj::value> &answer)
{
    return trackRecords(answer, [](const bj::object &o) {
        BatchRecord b;
        b.productName = trackText(o, "productName");
        b.qtyRemaining = countFigure(json::member(o, "qtyRemaining"));
        // Keeps the time of day, which warrantyEnd drops, since daysLeft works in milliseconds.
        b.expiry = isoDateTime(trackText(o, "expiry"));
        const bj::value *e = json::member(o, "expired");
        b.expired = e && e->is_bool() && e->get_bool();
        b.batchNo = optionalText(o, "batchNo");
        b.branchName = trackText(o, "branchName");
        return b;
    });
}

SerialRow serialRow(const SerialRecord &r)
{
    // Starts as expired with a crossed shield, which the last two branches below keep. The
    // returned status is tested first, so such a serial shows as returned even while its warranty
    // runs.
    SerialRow row{TrackTone::expired, TrackIcon::shieldCross, r.productName + kDot + r.serial, {}, {}};
    if (r.status == QLatin1String("RETURNED")) {
        row.tone = TrackTone::returned;
        row.icon = TrackIcon::undo;
        row.status = QObject::tr("Returned");
    } else if (r.underWarranty) {
        row.tone = TrackTone::valid;
        row.icon = TrackIcon::shieldTick;
        row.status = QObject::tr("Under warranty");
        if (r.warrantyEnd)
            row.status += QObject::tr(" until ") + trackDate(*r.warrantyEnd);
    } else if (r.warrantyEnd) {
        row.status = QObject::tr("Warranty expired ") + trackDate(*r.warrantyEnd);
    } else {
        row.status = QObject::tr("No warranty on record");
    }
    // Each part stands alone: with no sale date the text can read "on A-17 to Ama", and with
    // nothing known it is empty.
    QStringList sale;
    if (r.soldAt)
        sale << QObject::tr("Sold ") + trackDate(*r.soldAt);
    if (r.orderNo)
        sale << QObject::tr("on ") + *r.orderNo;
    if (r.customerName)
        sale << QObject::tr("to ") + *r.customerName;
    row.sale = sale.join(QLatin1Char(' '));
    return row;
}

std::optional<qint64> daysLeft(const BatchRecord &b, const QDateTime &now)
{
    if (!b.expiry)
        return std::nullopt;
    // 36 hours ahead is 129600000 ms, which divided by 86400000 gives 1; 12 hours past gives 0,
    // and 36 hours past gives -1.
    const qint64 ms = now.msecsTo(*b.expiry);
    return ms / (24LL * 3600 * 1000); // C++ division drops the fraction toward zero
}

BatchRow batchRow(const BatchRecord &b, const QDateTime &now)
{
    BatchRow row{TrackTone::later, TrackIcon::clock, daysLeft(b, now), {}, {}};
    // The service's flag decides before the day count does. The limit of 30 is included, and as
    // fractions are dropped, 30 days and 23 hours still counts as soon.
    if (b.expired) {
        row.tone = TrackTone::expired;
        row.icon = TrackIcon::danger;
    } else if (row.daysLeft && *row.daysLeft <= 30) {
        row.tone = TrackTone::soon;
    }
    // A figure that does not read is said so, never shown as none left.
    row.title = b.productName + kDot +
                (b.qtyRemaining ? countText(*b.qtyRemaining) + QObject::tr(" left") : QObject::tr("unreadable"));
    QStringList parts;
    // daysLeft is set exactly when expiry is, so it can be read in here without a check of its
    // own.
    if (b.expiry) {
        const QString date = trackDate(b.expiry->date());
        if (b.expired)
            parts << QObject::tr("Expired ") + date;
        else
            parts << QObject::tr("Expires %1 (%2 days)").arg(date).arg(*row.daysLeft);
    }
    if (b.batchNo && !b.batchNo->isEmpty())
        parts << QObject::tr("Batch ") + *b.batchNo;
    if (!b.branchName.isEmpty())
        parts << b.branchName;
    row.subtitle = parts.join(kDot);
    return row;
}

ExpiryCounts expiryCounts(const QList<BatchRecord> &batches)
{
    ExpiryCounts c;
    for (const BatchRecord &b : batches)
        ++(b.expired ? c.expired : c.expiring);
    return c;
}

QString expiryBannerText(const ExpiryCounts &counts)
{
    // An empty list joins to an empty text, so with both counts at 0 there is nothing to show.
    QStringList parts;
    if (counts.expired > 0)
        parts << QObject::tr("%1 batch(es) already expired").arg(counts.expired);
    if (counts.expiring > 0)
        parts << QObject::tr("%1 expiring within 30 days").arg(counts.expiring);
    return parts.join(QStringLiteral(" \u00B7 "));
}

QList<Horizon> expiryHorizons()
{
    // Built on each call, so that the labels follow the language installed at that time.
    return {{QObject::tr("30 days"), 30}, {QObject::tr("90 days"), 90}, {QObject::tr("6 months"), 180},
            {QObject::tr("1 year"), 365}};
}

} // namespace tandivo::stock

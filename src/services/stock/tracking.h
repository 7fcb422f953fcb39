#pragma once

// Serials and batches as the service answers them, and how a row shows each:
// a sold unit's warranty (returned first, then under warranty, expired, or
// none on record), a batch's days left and its tone, and the expiry
// banner's text. Dates are read as the text gives them, never moved to
// local time.
//
//     const SerialRow row = serialRow(record);          // row.tone, row.status, row.title, row.sale
//     const BatchRow b = batchRow(batch, clock.now());  // b.tone, b.title, b.subtitle

#include <boost/json/value.hpp>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo::stock {

struct SerialRecord
{
    QString serial;
    QString productName;
    QString status;
    bool underWarranty = false;
    std::optional<QDate> warrantyEnd;
    std::optional<QDate> soldAt;
    std::optional<QString> orderNo;
    std::optional<QString> customerName;
};

struct BatchRecord
{
    QString productName;
    std::optional<double> qtyRemaining; // none when it does not read
    std::optional<QDateTime> expiry; // as written, its own offset kept
    bool expired = false;
    std::optional<QString> batchNo;
    QString branchName;
};

enum class TrackTone { returned, valid, expired, soon, later };
enum class TrackIcon { undo, shieldTick, shieldCross, danger, clock };

struct SerialRow
{
    TrackTone tone;
    TrackIcon icon;
    QString title;  // "Phone X  ·  SN123"
    QString status; // "Under warranty until 01 Jan 2027"
    QString sale;   // "Sold 03 Feb 2026 on INV-0012 to Ama"
};

struct BatchRow
{
    TrackTone tone;
    TrackIcon icon;
    std::optional<qint64> daysLeft;
    QString title;    // "Milk  ·  12 left", "Milk  ·  unreadable"
    QString subtitle; // "Expires 01 Apr 2026 (30 days)  ·  Batch B1  ·  Accra"
};

// Elements that are not objects are left out.
QList<SerialRecord> serialsOf(const std::optional<boost::json::value> &answer);
QList<BatchRecord> batchesOf(const std::optional<boost::json::value> &answer);

// An ISO 8601 date or date-time text as its date; none when it does not read.
std::optional<QDate> isoDate(const QString &text);
// "05 Mar 2026".
QString trackDate(const QDate &date);

SerialRow serialRow(const SerialRecord &r);
// Whole days from `now` to the expiry, the fraction dropped toward zero.
std::optional<qint64> daysLeft(const BatchRecord &b, const QDateTime &now);
BatchRow batchRow(const BatchRecord &b, const QDateTime &now);

// The banner's counts of a 30-day answer: flagged expired, and the others.
struct ExpiryCounts
{
    int expired = 0;
    int expiring = 0;
};
ExpiryCounts expiryCounts(const QList<BatchRecord> &batches);
// "2 batch(es) already expired · 5 expiring within 30 days"; empty when both are 0.
QString expiryBannerText(const ExpiryCounts &counts);

// The horizons of the expiring list: "30 days" 30, "90 days" 90, "6 months" 180, "1 year" 365.
struct Horizon
{
    QString label;
    int days;
};
QList<Horizon> expiryHorizons();

} // namespace tandivo::stock

#pragma once

// What the vouchers screen sends and shows of a voucher: the batch as the
// form reads it with its rules, the filter and its counts, and a row's texts.

#include "core/json.h"
#include "services/pricing/voucher.h"
#include "services/pricing/voucher_batch.h"
#include "shared/ui/theme.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo::pricing {

// The filters in chip order; "all" last.
const QStringList &voucherFilters();

struct VoucherDraft
{
    QString kind = QStringLiteral("BALANCE");
    bool percentOff = false;
    QString value;
    QString minSpend;
    QString note;
    QString count = QStringLiteral("1");
    std::optional<QDateTime> expiry;
};

// The batch the typed fields make (the service builds its body).
VoucherBatch voucherBatch(const VoucherDraft &draft);

// The value field's message, or none when it passes.
std::optional<QString> voucherValueError(const QString &kind, bool percentOff, const QString &value);
// The count field's message, or none for 1 to 200.
std::optional<QString> voucherCountError(const QString &count);
// A picked day's expiry: 23:59:59 local time that day.
QDateTime voucherExpiry(QDate day);

// The vouchers the filter shows, in the service's order.
QList<Voucher> vouchersShown(const QList<Voucher> &vouchers, const QString &filter);
int voucherCount(const QList<Voucher> &vouchers, const QString &filter);
// "Ready (3)" for the chip of that filter.
QString voucherChipLabel(const QString &filter, int count);
// "Gift card GHS 50.00  ·  GHS 20.00 left  ·  over GHS 100  ·  expires 1 Jan 2027  ·  note".
QString voucherSubtitle(const Voucher &voucher, const QString &currency);
// A state's colour: "ready" success, "used" info, "expired" warning, "cancelled" error.
ui::ColorRole voucherTone(const QString &state);

} // namespace tandivo::pricing

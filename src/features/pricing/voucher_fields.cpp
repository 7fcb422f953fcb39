/*
 * Holds the voucher rules and texts that need no widget: turning a draft into a batch, checking
 * typed values, filtering by state and wording a row. The functions keep no state apart from
 * constant texts. The error functions return nothing when the input is fine and otherwise a
 * sentence to show; voucherBatch does not call them, so checks belong before it.
 */
#include "features/pricing/voucher_fields.h"

#include "features/pricing/offer_fields.h"

#include "core/format.h"
#include "core/iso_text.h"
#include "core/iso_time.h"
#include "core/json_convert.h"
#include "shared/date_range.h"
#include "shared/ui/number_text.h"

#include <QStringList>

namespace tandivo::pricing {

namespace {

namespace bj = json::bj;

const QString kJoin = QStringLiteral("  \u00b7  ");

} // namespace

const QStringList &voucherFilters()
{
    static const QStringList filters{QStringLiteral("ready"), QStringLiteral("used"),
                                     QStringLiteral("expired"), QStringLiteral("cancelled"),
                                     QStringLiteral("all")};
    return filters;
}

VoucherBatch voucherBatch(const VoucherDraft &d)
{
    // A count that cannot be read becomes 1 here, whereas voucherCountError treats the same text
    // as 0 and turns it down.
    VoucherBatch batch{.kind = d.kind,
                       .percentOff = d.percentOff,
                       .value = ui::decimalOrZero(d.value),
                       .note = d.note.trimmed(),
                       .count = wholeOf(d.count).value_or(1),
                       .expiry = d.expiry};
    // Blank or spaces-only text leaves the minimum spend untouched, which keeps "no minimum" apart
    // from a minimum of zero.
    if (!d.minSpend.trimmed().isEmpty())
        batch.minSpend = decimalOf(d.minSpend);
    return batch;
}

std::optional<QString> voucherValueError(const QString &kind, bool percentOff, const QString &value)
{
    const double n = ui::decimalOrZero(value);
    // Written as "not above zero" so that a NaN is refused along with zero and negative numbers.
    if (!(n > 0))
        return QStringLiteral("Put a number in.");
    // The limit is for percentages only: 100 passes and 100.5 does not, while a fixed discount or
    // a gift card of 150 is accepted.
    if (kind == u"DISCOUNT" && percentOff && n > 100)
        return QStringLiteral("A percentage cannot be over 100.");
    return std::nullopt;
}

std::optional<QString> voucherCountError(const QString &count)
{
    // Text that is no whole number counts as 0 and so falls outside the range.
    const qint64 n = wholeOf(count).value_or(0);
    if (n < 1 || n > 200)
        return QStringLiteral("Between 1 and 200.");
    return std::nullopt;
}

QDateTime voucherExpiry(QDate day)
{
    return endOfDay(day);
}

// Any filter but "all" is compared with the state exactly, so an unknown one gives an empty list.
// Order is kept.
QList<Voucher> vouchersShown(const QList<Voucher> &vouchers, const QString &filter)
{
    if (filter == u"all")
        return vouchers;
    QList<Voucher> shown;
    for (const Voucher &v : vouchers) {
        if (v.state == filter)
            shown.append(v);
    }
    return shown;
}

int voucherCount(const QList<Voucher> &vouchers, const QString &filter)
{
    // Counts through the same filter as the list, so a chip's number agrees with the rows it
    // shows.
    return int(vouchersShown(vouchers, filter).size());
}

QString voucherChipLabel(const QString &filter, int count)
{
    QString name = filter;
    // The empty check guards the access to the first character; "ready" with 3 becomes "Ready
    // (3)".
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name + QStringLiteral(" (") + QString::number(count) + u')';
}

QString voucherSubtitle(const Voucher &voucher, const QString &cur)
{
    QStringList parts;
    if (voucher.kind == u"BALANCE") {
        QString gift = QStringLiteral("Gift card ") + cur + u' ' + format::fixed(voucher.value, 2);
        // The remainder is shown only when known and different from the face value: 50 with 20
        // left reads "Gift card GBP 50.00  ·  GBP 20.00 left", an unspent card just the first
        // part.
        if (voucher.balance && *voucher.balance != voucher.value)
            gift += kJoin + cur + u' ' + format::fixed(*voucher.balance, 2) + QStringLiteral(" left");
        parts << gift;
    } else if (voucher.percentOff) {
        parts << QStringLiteral("Discount ") + format::fixed(voucher.value, 0) + u'%';
    } else {
        parts << QStringLiteral("Discount ") + cur + u' ' + format::fixed(voucher.value, 2);
    }
    if (voucher.minSpend)
        parts << QStringLiteral("over ") + cur + u' ' + format::fixed(*voucher.minSpend, 0);
    if (voucher.expiresAt)
        parts << QStringLiteral("expires ") + dayText(voucher.expiresAt->date());
    if (!voucher.note.isEmpty())
        parts << voucher.note;
    return parts.join(kJoin);
}

// A state not named here gets the muted colour instead of failing.
ui::ColorRole voucherTone(const QString &state)
{
    if (state == u"ready")
        return ui::ColorRole::success;
    if (state == u"used")
        return ui::ColorRole::info;
    if (state == u"expired")
        return ui::ColorRole::warning;
    if (state == u"cancelled")
        return ui::ColorRole::error;
    return ui::ColorRole::mutedText;
}

} // namespace tandivo::pricing

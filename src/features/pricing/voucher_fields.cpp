#include "features/pricing/voucher_fields.h"

#include "features/pricing/offer_fields.h"

#include "core/format.h"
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

json::bj::object voucherIssueBody(const VoucherDraft &d)
{
    const bool discount = d.kind == u"DISCOUNT";
    bj::object body;
    body["kind"] = json::toJsonString(d.kind);
    body["value"] = ui::decimalOrZero(d.value);
    body["percentOff"] = discount && d.percentOff;
    if (!d.minSpend.trimmed().isEmpty()) {
        const std::optional<double> min = decimalOf(d.minSpend);
        body["minSpend"] = min ? bj::value(*min) : bj::value(nullptr);
    }
    if (!d.note.trimmed().isEmpty())
        body["note"] = json::toJsonString(d.note.trimmed());
    if (d.expiry)
        body["expiresAt"] = json::toJsonString(isoUtcMillis(*d.expiry));
    body["count"] = wholeOf(d.count).value_or(1);
    return body;
}

std::optional<QString> voucherValueError(const QString &kind, bool percentOff, const QString &value)
{
    const double n = ui::decimalOrZero(value);
    if (!(n > 0))
        return QStringLiteral("Put a number in.");
    if (kind == u"DISCOUNT" && percentOff && n > 100)
        return QStringLiteral("A percentage cannot be over 100.");
    return std::nullopt;
}

std::optional<QString> voucherCountError(const QString &count)
{
    const qint64 n = wholeOf(count).value_or(0);
    if (n < 1 || n > 200)
        return QStringLiteral("Between 1 and 200.");
    return std::nullopt;
}

QDateTime voucherExpiry(QDate day)
{
    return endOfDay(day);
}

QString voucherState(const json::bj::object &voucher)
{
    const bj::value *v = json::member(voucher, "state");
    return v && !v->is_null() ? json::textForm(*v) : QString();
}

QList<json::bj::object> vouchersShown(const QList<json::bj::object> &vouchers, const QString &filter)
{
    if (filter == u"all")
        return vouchers;
    QList<json::bj::object> shown;
    for (const bj::object &v : vouchers) {
        if (voucherState(v) == filter)
            shown.append(v);
    }
    return shown;
}

int voucherCount(const QList<json::bj::object> &vouchers, const QString &filter)
{
    return int(vouchersShown(vouchers, filter).size());
}

QString voucherChipLabel(const QString &filter, int count)
{
    QString name = filter;
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name + QStringLiteral(" (") + QString::number(count) + u')';
}

QString voucherSubtitle(const json::bj::object &voucher, const QString &cur)
{
    QStringList parts;
    const double value = json::numberOr(voucher, "value", 0);
    if (textOf(voucher, "kind") == u"BALANCE") {
        QString gift = QStringLiteral("Gift card ") + cur + u' ' + format::fixed(value, 2);
        const std::optional<double> balance = json::numberOrNull(voucher, "balance");
        if (balance && *balance != value)
            gift += kJoin + cur + u' ' + format::fixed(*balance, 2) + QStringLiteral(" left");
        parts << gift;
    } else if (json::flagIfTrue(voucher, "percentOff")) {
        parts << QStringLiteral("Discount ") + format::fixed(value, 0) + u'%';
    } else {
        parts << QStringLiteral("Discount ") + cur + u' ' + format::fixed(value, 2);
    }
    if (const std::optional<double> min = json::numberOrNull(voucher, "minSpend"))
        parts << QStringLiteral("over ") + cur + u' ' + format::fixed(*min, 0);
    const bj::value *expires = json::member(voucher, "expiresAt");
    if (expires && expires->is_string()) {
        if (const std::optional<IsoTime> t = readIsoTime(json::toQString(expires->get_string())))
            parts << QStringLiteral("expires ") + dayText(toDateTime(*t).date());
    }
    const QString note = textOf(voucher, "note");
    if (!note.isEmpty())
        parts << note;
    return parts.join(kJoin);
}

} // namespace tandivo::pricing

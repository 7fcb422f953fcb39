/*
 * Turns the service's JSON for purchases into PurchaseRecord values and writes figures and dates
 * as text. Small lookups that treat null like a missing key feed fromJson, which fills the record
 * field by field and then walks the movements, so a value that does not read costs only itself.
 * Plain numbers fall back to 0, while optional fields stay none when their key is missing or null.
 */
#include "services/purchasing/purchase_record.h"

#include "core/json_convert.h"
#include "data/remote/record_list.h"

#include <QLocale>

#include <cmath>

namespace tandivo::purchasing {

namespace {

namespace bj = boost::json;

const bj::value *at(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v && !v->is_null() ? v : nullptr;
}

QString textAt(const bj::object &o, std::string_view key)
{
    const bj::value *v = at(o, key);
    return v ? json::textForm(*v) : QString();
}

std::optional<QString> textOrNone(const bj::object &o, std::string_view key)
{
    const bj::value *v = at(o, key);
    if (!v)
        return std::nullopt;
    return json::textForm(*v);
}

// None means missing or null only: a value that is there but does not read gives 0, not none.
std::optional<double> numberOrNone(const bj::object &o, std::string_view key)
{
    const bj::value *v = at(o, key);
    if (!v)
        return std::nullopt;
    return leniently(v);
}

const bj::object *objectAt(const bj::object &o, std::string_view key)
{
    const bj::value *v = at(o, key);
    return v ? v->if_object() : nullptr;
}

} // namespace

QString PurchaseMovement::name() const
{
    return productName.value_or(QStringLiteral("Product"));
}

double leniently(const bj::value *v)
{
    if (!v)
        return 0;
    return json::numberOf(*v).value_or(0);
}

// A value that is no object gives a record with every field at its default instead of an
// exception.
PurchaseRecord PurchaseRecord::fromJson(const bj::value &v)
{
    const bj::object *o = v.if_object();
    return o ? fromJson(*o) : PurchaseRecord();
}

PurchaseRecord PurchaseRecord::fromJson(const bj::object &object)
{
    PurchaseRecord r;
    const bj::object *o = &object;
    r.id = textAt(*o, "id");
    r.purchaseNo = textAt(*o, "purchaseNo");
    r.status = textAt(*o, "status");
    r.replacesId = textOrNone(*o, "replacesId");
    r.supplierId = textAt(*o, "supplierId");
    if (const bj::object *supplier = objectAt(*o, "supplier"))
        r.supplierName = textAt(*supplier, "name");
    r.branchId = textAt(*o, "branchId");
    r.reference = textOrNone(*o, "reference");
    r.total = leniently(at(*o, "total"));
    r.amountPaid = leniently(at(*o, "amountPaid"));
    r.balance = numberOrNone(*o, "balance");
    r.createdAt = textAt(*o, "createdAt");
    r.currency = textOrNone(*o, "currency");
    r.fxRate = numberOrNone(*o, "fxRate");
    // Anything but an array leaves the movements empty, and an element that is no object is
    // dropped without a trace in the record.
    if (const bj::value *moves = at(*o, "movements"); moves && moves->is_array()) {
        for (const bj::value &m : moves->get_array()) {
            const bj::object *mo = m.if_object();
            if (!mo)
                continue;
            PurchaseMovement move;
            move.productId = textAt(*mo, "productId");
            if (const bj::object *product = objectAt(*mo, "product"))
                move.productName = textOrNone(*product, "name");
            move.quantity = leniently(at(*mo, "quantity"));
            move.unitCost = numberOrNone(*mo, "unitCost");
            // The figures are looked at again because leniently has already turned an unreadable
            // one into 0. A quantity of "x" is stored as 0 and sets the flag; a missing or null
            // one is 0 too but does not.
            for (const std::string_view key : {"quantity", "unitCost"}) {
                const bj::value *figure = at(*mo, key);
                move.unreadable = move.unreadable || (figure && !json::numberOf(*figure));
            }
            r.movements.append(std::move(move));
        }
    }
    return r;
}

std::optional<QDateTime> PurchaseRecord::created() const
{
    const QDateTime t = QDateTime::fromString(createdAt, Qt::ISODateWithMs);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QList<PurchaseRecord> purchaseRecords(const bj::array &answer)
{
    return recordList<PurchaseRecord>(answer, "the purchases", BadRow::skip);
}

QString quantityText(double x)
{
    // The bound keeps the cast well inside the range of qint64. 12.0 gives "12", while 2.5, NaN
    // and infinity fall through to the general form.
    if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e15)
        return QString::number(qint64(x));
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

QString writtenDate(const QString &iso)
{
    // The date is taken in the text's own offset, not in local time: "2024-03-01T23:30:00-05:00"
    // gives "2024-03-01".
    const QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
    return t.isValid() ? t.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace tandivo::purchasing

/*
 * Turns the service's stocktake answers into plain records, and pending counts back into a request
 * body. Reading is lenient: an answer of the wrong shape gives an empty list or a blank result,
 * and a line's figure that does not read stays distinct from 0. lineKey and lineIdsOf are a pair:
 * a pending count carries only the key, and countsBody splits it back into ids, so the two must
 * change together. The remaining functions word the list, the count sheet and the completion.
 */
#include "services/stock/stocktake.h"

#include "core/iso_text.h"
#include "core/json.h"
#include "core/json_convert.h"
#include "services/products/product_draft.h"

#include <QLocale>

namespace tandivo::stock {

namespace {

namespace bj = boost::json;

QString takeText(const bj::object &o, std::string_view key)
{
    const bj::value *v = json::member(o, key);
    return v ? json::textForm(*v) : QString();
}

} // namespace

QList<Stocktake> stocktakesOf(const std::optional<bj::value> &answer)
{
    QList<Stocktake> out;
    if (!answer || !answer->is_array())
        return out;
    for (const bj::value &v : answer->get_array()) {
        if (const bj::object *o = v.if_object())
            out.append(stocktakeOf(*o));
    }
    return out;
}

Stocktake stocktakeOf(const bj::object &o)
{
    Stocktake t;
    t.id = takeText(o, "id");
    t.takeNo = takeText(o, "takeNo");
    t.status = takeText(o, "status");
    t.startedAt = takeText(o, "startedAt");
    // Set only when sent, because stocktakeSubtitle leaves the name out when the optional is
    // empty, whatever its text would be.
    if (json::member(o, "userName"))
        t.userName = takeText(o, "userName");
    return t;
}

StocktakeLine StocktakeLine::fromJson(const bj::object &o)
{
    StocktakeLine l;
    l.productId = takeText(o, "productId");
    l.variantId = takeText(o, "variantId");
    l.expectedQty = countFigure(json::member(o, "expectedQty"));
    // Absent, null or blank: not counted yet; anything else that does not read is unreadable.
    if (const bj::value *counted = json::member(o, "countedQty");
        counted && !(counted->is_string() && json::textForm(*counted).trimmed().isEmpty())) {
        l.countedQty = countFigure(counted);
        l.countUnreadable = !l.countedQty;
    }
    return l;
}

StocktakeResult stocktakeResultOf(const std::optional<bj::value> &answer)
{
    StocktakeResult r;
    const bj::object *o = answer ? answer->if_object() : nullptr;
    if (!o)
        return r;
    r.adjusted = takeText(*o, "adjusted");
    r.up = countValue(json::member(*o, "up"));
    r.down = countValue(json::member(*o, "down"));
    return r;
}

// Joins the ids with a bar, putting a backslash before each bar or backslash of the product id.
// Product a|b with variant c gives a\|b|c, while product a with variant b|c gives a|b|c. The
// variant needs no escaping, since lineIdsOf takes everything after the first bare bar as it
// stands.
QString lineKey(const QString &productId, const QString &variantId)
{
    if (!productId.contains(u'|') && !productId.contains(u'\\'))
        return productId + u'|' + variantId;
    QString key;
    // Room for the worst case, in which every character is escaped.
    key.reserve(productId.size() * 2 + 1 + variantId.size());
    for (const QChar c : productId) {
        if (c == u'|' || c == u'\\')
            key += u'\\';
        key += c;
    }
    return key + u'|' + variantId;
}

// Undoes lineKey in one walk: a\|b|c gives product a|b and variant c. A text without a bare bar
// gives none, and so does one whose last character is a backslash with nothing left to escape; a
// key that ends in its bar gives an empty variant.
std::optional<LineIds> lineIdsOf(QStringView key)
{
    QString product;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c == u'|')
            return LineIds{product, key.sliced(i + 1).toString()};
        if (c == u'\\') {
            // Steps onto the escaped character, so that a bar there joins the product id instead
            // of ending it.
            if (++i == key.size())
                return std::nullopt;
            product += key.at(i);
        } else {
            product += c;
        }
    }
    return std::nullopt;
}

bj::object countsBody(const QList<PendingCount> &counts)
{
    bj::array list;
    list.reserve(size_t(counts.size()));
    for (const PendingCount &c : counts) {
        // A key the sheet did not make names no line: not sent.
        const std::optional<LineIds> ids = lineIdsOf(c.key);
        if (!ids)
            continue;
        bj::object o;
        o["productId"] = json::toJsonString(ids->productId);
        if (!ids->variantId.isEmpty())
            o["variantId"] = json::toJsonString(ids->variantId);
        o["countedQty"] = c.qty;
        if (c.typedAt.isValid())
            o["countedAt"] = json::toJsonString(isoUtcText(c.typedAt));
        list.emplace_back(std::move(o));
    }
    bj::object body;
    body["counts"] = std::move(list);
    return body;
}

std::optional<double> typedCount(const QString &text)
{
    const std::optional<double> x = typedNumber(text);
    if (!x || *x < 0)
        return std::nullopt;
    return *x == 0 ? 0.0 : *x; // "-0" is 0
}

QString countText(double x)
{
    return shortNumber(x);
}

// Folds unreadable into 0 for the totals of a completion; a line's figures go through countFigure,
// which keeps the difference.
double countValue(const bj::value *v)
{
    return countFigure(v).value_or(0);
}

std::optional<double> countFigure(const bj::value *v)
{
    return v ? json::numberOf(*v) : std::nullopt;
}

QString stocktakeSubtitle(const Stocktake &take)
{
    QString date;
    const QDateTime at = QDateTime::fromString(take.startedAt, Qt::ISODateWithMs);
    // The C locale keeps the month names English whatever the user's language is.
    if (at.isValid())
        date = QLocale::c().toString(at.date(), QStringLiteral("d MMM yyyy"));
    QString out = date;
    if (take.userName)
        out += QStringLiteral(" - ") + *take.userName;
    return out + QStringLiteral(" - ") + take.status.toLower();
}

QString completionText(const QString &takeNo, const StocktakeResult &result)
{
    // One arg call with all four texts fills the places in a single pass, so a "%2" inside the
    // stocktake number is not replaced in turn.
    return QObject::tr("%1 done - %2 product(s) corrected (%3 found, %4 missing).")
        .arg(takeNo, result.adjusted, countText(result.up), countText(result.down));
}

QString completedEarlierText(const QString &takeNo)
{
    return QObject::tr("%1 is completed.").arg(takeNo);
}

QString countHelpText(int toCount, int lines)
{
    if (toCount == 0)
        return QObject::tr("Everything has a count.");
    return QObject::tr("%1 of %2 still to count. Saves as you type.").arg(toCount).arg(lines);
}

QString completionQuestion(int counted, int lines)
{
    return QObject::tr("%1 of %2 products have been counted. Completing applies the differences as stock "
                       "corrections dated today. Products nobody counted are left untouched - an unfinished "
                       "walk is not a loss.")
        .arg(counted)
        .arg(lines);
}

} // namespace tandivo::stock

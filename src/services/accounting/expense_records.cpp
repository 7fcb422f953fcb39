/*
 * Reads expense rows into the texts a list shows and builds what the record-expense form sends. On
 * the way out, expenseAmount vets the typed amount, then expenseBody and expenseKeyText each write
 * out the same five draft fields. A field added to the body belongs in the key text too, or drafts
 * that differ only there would share one action key.
 */
#include "services/accounting/expense_records.h"

#include "services/accounting/ledger_numbers.h"

#include "core/format.h"
#include "core/iso_text.h"
#include "core/json_convert.h"

#include <QObject>

#include <cmath>

namespace tandivo::accounting {

namespace {

std::optional<QString> expenseText(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    return v ? std::optional<QString>(json::textForm(*v)) : std::nullopt;
}

// Anything but bank comes out as "cash", credit included, so both callers test for credit before
// they call this.
QString payMethod(ExpensePay pay)
{
    return pay == ExpensePay::bank ? QStringLiteral("bank") : QStringLiteral("cash");
}

} // namespace

Expense Expense::fromJson(const json::bj::object &o)
{
    Expense e;
    const std::optional<QString> description = expenseText(o, "description");
    const std::optional<QString> account = expenseText(o, "account");
    // The fallbacks apply to a missing member, not to an empty one: a description sent as "" gives
    // an empty title.
    e.title = description.value_or(account.value_or(QObject::tr("Expense")));
    QString date;
    if (const json::bj::value *d = json::member(o, "date"); d && d->is_string()) {
        if (const std::optional<QDate> day = ledgerDayNamed(json::toQString(d->get_string()))) {
            date = listDayText(*day);
            e.dayNumber = day->toJulianDay();
        }
    }
    // Only a JSON true means credit; the text "true" or the number 1 falls through to the method.
    const json::bj::value *unpaid = o.if_contains("unpaid");
    const QString how = unpaid && unpaid->is_bool() && unpaid->get_bool()
                            ? QObject::tr("On credit")
                            : expenseText(o, "method").value_or(QObject::tr("paid"));
    e.subtitle = date + QStringLiteral(" · ") + account.value_or(QString()) + QStringLiteral(" · ") + how;
    e.amount = ledgerNumber(o.if_contains("amount"));
    return e;
}

const QList<ExpensePay> &expensePays()
{
    static const QList<ExpensePay> pays{ExpensePay::cash, ExpensePay::bank, ExpensePay::credit};
    return pays;
}

QString expensePayLabel(ExpensePay pay)
{
    switch (pay) {
    case ExpensePay::cash:
        return QObject::tr("Paid — Cash");
    case ExpensePay::bank:
        return QObject::tr("Paid — Bank / Mobile Money");
    case ExpensePay::credit:
        return QObject::tr("On credit (Payable)");
    }
    return {};
}

std::optional<double> expenseAmount(const QString &typed)
{
    const QString text = typed.trimmed();
    // Kept in a named variable because the string_view below points into its bytes.
    const QByteArray utf8 = text.toUtf8();
    const std::optional<double> x =
        json::parseDecimal(std::string_view(utf8.constData(), size_t(utf8.size())));
    // The finite test is needed beside the sign test: NaN compares false with 0 and would pass as
    // an amount.
    if (!x || !std::isfinite(*x) || *x <= 0)
        return std::nullopt;
    // Cents at most: a third decimal would be stored as another amount than typed.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // For "12.345" the point is at 2 and the size is 6, which leaves 3 decimals, so it is refused;
    // "12.50" leaves 2 and passes.
    if (point >= 0 && text.size() - point - 1 > 2)
        return std::nullopt;
    // An exponent would slip past the decimal count: "1e-3" has no point, yet it means 0.001.
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return std::nullopt;
    return x;
}

json::bj::object expenseBody(const ExpenseDraft &draft, const QString &clientUuid)
{
    json::bj::object body;
    body["date"] = json::toJsonString(isoLocalText(draft.date));
    body["accountCode"] = json::toJsonString(draft.accountCode);
    body["amount"] = draft.amount;
    if (draft.pay != ExpensePay::credit)
        body["method"] = json::toJsonString(payMethod(draft.pay));
    body["unpaid"] = draft.pay == ExpensePay::credit;
    body["description"] = json::toJsonString(draft.description);
    body["clientUuid"] = json::toJsonString(clientUuid);
    return body;
}

QString expenseKeyText(const ExpenseDraft &draft)
{
    // The line breaks keep neighbouring fields apart: account "60" with amount 15 would otherwise
    // read the same as account "601" with amount 5. The description comes last because it is free
    // text and may hold line breaks itself.
    return isoLocalText(draft.date) + u'\n' + draft.accountCode + u'\n' +
           format::shortestDecimal(draft.amount) + u'\n' +
           (draft.pay == ExpensePay::credit ? QStringLiteral("credit") : payMethod(draft.pay)) + u'\n' +
           draft.description;
}

} // namespace tandivo::accounting

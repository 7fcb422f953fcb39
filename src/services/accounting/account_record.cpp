/*
 * Turns the service's account list into Account values, answers lookups on that list, and builds
 * what the account form sends. accountsOf reads each element through Account::fromJson;
 * chartGroups, expenseAccounts and accountOfCode then scan the resulting list and return copies,
 * so their results stay valid when the list is replaced. In the other direction, AccountDraft::of
 * fills the form and accountBody turns its texts into the request body.
 */
#include "services/accounting/account_record.h"

#include "core/json_convert.h"

namespace tandivo::accounting {

namespace {

QString accountText(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    return v ? json::textForm(*v) : QString();
}

} // namespace

Account Account::fromJson(const json::bj::object &o)
{
    Account a;
    const json::bj::value *id = json::member(o, "id");
    // An id whose text is empty counts as none, because saveAccount takes any id it is given as an
    // edit of an existing account.
    if (id && !json::textForm(*id).isEmpty())
        a.id = json::textForm(*id);
    a.code = accountText(o, "code");
    a.name = accountText(o, "name");
    a.type = accountText(o, "type");
    a.group = accountText(o, "group");
    return a;
}

QString Account::codeAndName() const
{
    return code + QLatin1Char(' ') + name;
}

QList<Account> accountsOf(const json::bj::value &answer)
{
    QList<Account> out;
    for (const json::bj::value &v : json::asArray(answer, "the account list"))
        out.append(Account::fromJson(json::asObject(v, "an account")));
    return out;
}

const QStringList &accountTypes()
{
    static const QStringList types{QStringLiteral("CASH"),
                                   QStringLiteral("BANK"),
                                   QStringLiteral("RECEIVABLE"),
                                   QStringLiteral("INVENTORY"),
                                   QStringLiteral("CURRENT_ASSET"),
                                   QStringLiteral("PAYABLE"),
                                   QStringLiteral("CURRENT_LIABILITY"),
                                   QStringLiteral("EQUITY"),
                                   QStringLiteral("INCOME"),
                                   QStringLiteral("EXPENSE")};
    return types;
}

const QStringList &accountGroups()
{
    static const QStringList groups{QStringLiteral("ASSET"), QStringLiteral("LIABILITY"),
                                    QStringLiteral("EQUITY"), QStringLiteral("INCOME"),
                                    QStringLiteral("EXPENSE")};
    return groups;
}

QList<ChartGroup> chartGroups(const QList<Account> &accounts)
{
    QList<ChartGroup> out;
    // The fixed group order drives the outer loop, so the chart's order does not depend on the
    // order the accounts came in. The price is one pass over all accounts per group.
    for (const QString &group : accountGroups()) {
        ChartGroup g{group, {}};
        for (const Account &a : accounts)
            if (a.group == group)
                g.accounts.append(a);
        if (!g.accounts.isEmpty())
            out.append(std::move(g));
    }
    return out;
}

QList<Account> expenseAccounts(const QList<Account> &accounts)
{
    QList<Account> out;
    for (const Account &a : accounts)
        if (a.group == u"EXPENSE")
            out.append(a);
    return out;
}

std::optional<Account> accountOfCode(const QList<Account> &accounts, const QString &code)
{
    // The comparison is exact, case and spaces included, and the first match wins when two
    // accounts share a code.
    for (const Account &a : accounts)
        if (a.code == code)
            return a;
    return std::nullopt;
}

AccountDraft AccountDraft::of(const std::optional<Account> &account)
{
    if (!account)
        return {QString(), QString(), QStringLiteral("EXPENSE")};
    // Only an empty type is replaced; one that accountTypes() does not list is kept as it came.
    return {account->code, account->name,
            account->type.isEmpty() ? QStringLiteral("EXPENSE") : account->type};
}

json::bj::object accountBody(const AccountDraft &draft)
{
    json::bj::object body;
    // Trimming happens here and not in the draft, so a code of nothing but spaces goes out as an
    // empty string.
    body["code"] = json::toJsonString(draft.code.trimmed());
    body["name"] = json::toJsonString(draft.name.trimmed());
    body["type"] = json::toJsonString(draft.type);
    return body;
}

} // namespace tandivo::accounting

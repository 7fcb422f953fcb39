/*
 * Reads and writes the shop's settings from one table, kSettingsMembers, whose rows tie a JSON key
 * to a field and a reading rule. fromJson() runs each row through readSettingsMember(), and
 * toJson() runs the rows to be sent through writeSettingsMember(); both visit the row's member
 * pointer, whose type picks the branch. A new setting therefore needs a field and a row, and the
 * functions change only when its type or rule is new. The business-type questions at the end work
 * on the finished record.
 */
#include "services/settings/business_settings.h"

#include "core/json_convert.h"

#include <type_traits>
#include <variant>

namespace tandivo {

namespace {

using namespace tandivo::json;

// Text with a default for a missing or blank value; kept untrimmed otherwise.
QString nonBlankOr(const bj::object &o, std::string_view key, const QString &def)
{
    // A text of blanks gives the default, while " Shop " keeps its blanks, as trimming serves only
    // the test.
    const QString s = textOr(o, key, def);
    return s.trimmed().isEmpty() ? def : s;
}

QString textOrEmpty(const bj::object &o, std::string_view key)
{
    return textOr(o, key, QString());
}

QStringList textList(const bj::object &o, std::string_view key)
{
    QStringList out;
    const bj::value *v = member(o, key);
    // A member that is not found gives an empty list, but one of another kind fails the whole
    // read. Empty texts are dropped, so "a", "", "b" becomes "a", "b" and later positions shift.
    if (!v)
        return out;
    if (!v->is_array())
        failField(key, "a list");
    for (const bj::value &e : v->get_array()) {
        QString s = textForm(e);
        if (!s.isEmpty())
            out.push_back(std::move(s));
    }
    return out;
}

std::optional<QString> nonEmptyOrNull(const bj::object &o, std::string_view key)
{
    // Folds "" into none, so a logo read as "" is written back as null.
    std::optional<QString> s = textOrNull(o, key);
    if (s && s->isEmpty())
        return std::nullopt;
    return s;
}

bj::string str(const QString &s)
{
    return toJsonString(s);
}

QString typeLower(const std::optional<QString> &t)
{
    return t ? t->toLower() : QString();
}

// How a member is read; written back as it is held.
enum class SettingsRule {
    text,            // "" when missing
    nonBlank,        // the default when missing or blank
    flagIfTrue,      // false unless true
    flagUnlessFalse, // true unless false
    number,          // the default when missing
    textOrNull,      // none when missing or null; not written when none
    nonEmptyOrNull,  // none when missing, null or ""; written as null when none
    textList,        // the non-empty texts of a list
};

// The rule only chooses between the readers of one field type. A rule that does not fit the type
// still compiles and falls to that type's other reader: `number` on a bool field would read as
// flagIfTrue.
struct SettingsMember
{
    std::string_view key;
    // Lists the field types a row may point to. A new type needs an alternative here and a branch
    // in both visitors, since their last else is written for QStringList.
    std::variant<QString BusinessSettings::*, bool BusinessSettings::*, double BusinessSettings::*,
                 std::optional<QString> BusinessSettings::*, QStringList BusinessSettings::*>
        field;
    SettingsRule rule;
    bool sent = true; // the service's own members are read, never sent
};

// Every member, in the order the body is written.
const SettingsMember kSettingsMembers[] = {
    {"shopName", &BusinessSettings::shopName, SettingsRule::nonBlank},
    {"addressLine", &BusinessSettings::addressLine, SettingsRule::text},
    {"city", &BusinessSettings::city, SettingsRule::text},
    {"phone", &BusinessSettings::phone, SettingsRule::text},
    {"email", &BusinessSettings::email, SettingsRule::text},
    {"website", &BusinessSettings::website, SettingsRule::text},
    {"receiptFooter", &BusinessSettings::receiptFooter, SettingsRule::nonBlank},
    {"docTemplate", &BusinessSettings::docTemplate, SettingsRule::nonBlank},
    {"receiptTemplate", &BusinessSettings::receiptTemplate, SettingsRule::nonBlank},
    {"taxInclusive", &BusinessSettings::taxInclusive, SettingsRule::flagIfTrue},
    {"customerDisplayEnabled", &BusinessSettings::customerDisplayEnabled, SettingsRule::flagIfTrue},
    {"shipmentsEnabled", &BusinessSettings::shipmentsEnabled, SettingsRule::flagIfTrue},
    {"selfServiceEnabled", &BusinessSettings::selfServiceEnabled, SettingsRule::flagIfTrue},
    {"allowNegativeStock", &BusinessSettings::allowNegativeStock, SettingsRule::flagUnlessFalse},
    {"businessType", &BusinessSettings::businessType, SettingsRule::textOrNull},
    {"notifyDebtWhatsapp", &BusinessSettings::notifyDebtWhatsapp, SettingsRule::flagIfTrue},
    {"momoNumber", &BusinessSettings::momoNumber, SettingsRule::text},
    {"momoName", &BusinessSettings::momoName, SettingsRule::text},
    {"momoCode", &BusinessSettings::momoCode, SettingsRule::text},
    {"loyaltyEnabled", &BusinessSettings::loyaltyEnabled, SettingsRule::flagIfTrue},
    {"loyaltyEarnPerCurrency", &BusinessSettings::loyaltyEarnPerCurrency, SettingsRule::number},
    {"loyaltyRedeemValue", &BusinessSettings::loyaltyRedeemValue, SettingsRule::number},
    {"adHeadline", &BusinessSettings::adHeadline, SettingsRule::text},
    {"adImages", &BusinessSettings::adImages, SettingsRule::textList},
    {"currency", &BusinessSettings::currency, SettingsRule::nonBlank},
    {"logoData", &BusinessSettings::logoData, SettingsRule::nonEmptyOrNull},
    {"tenantSlug", &BusinessSettings::tenantSlug, SettingsRule::textOrNull, false},
    {"demo", &BusinessSettings::demo, SettingsRule::flagIfTrue, false},
};

void readSettingsMember(const SettingsMember &m, const bj::object &o, BusinessSettings &s)
{
    // One default-built record supplies the defaults, so they live only in the struct: a blank
    // currency or a missing loyaltyRedeemValue takes the value the struct starts with.
    static const BusinessSettings d;
    std::visit(
        [&](auto field) {
            using T = std::remove_reference_t<decltype(s.*field)>;
            if constexpr (std::is_same_v<T, QString>)
                s.*field =
                    m.rule == SettingsRule::nonBlank ? nonBlankOr(o, m.key, d.*field) : textOrEmpty(o, m.key);
            else if constexpr (std::is_same_v<T, bool>)
                s.*field = m.rule == SettingsRule::flagUnlessFalse ? flagUnlessFalse(o, m.key)
                                                                   : flagIfTrue(o, m.key);
            else if constexpr (std::is_same_v<T, double>)
                s.*field = numberOr(o, m.key, d.*field);
            else if constexpr (std::is_same_v<T, std::optional<QString>>)
                s.*field =
                    m.rule == SettingsRule::nonEmptyOrNull ? nonEmptyOrNull(o, m.key) : textOrNull(o, m.key);
            else
                s.*field = textList(o, m.key);
        },
        m.field);
}

void writeSettingsMember(const SettingsMember &m, const BusinessSettings &s, bj::object &o)
{
    std::visit(
        [&](auto field) {
            const auto &v = s.*field;
            using T = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>) {
                o[m.key] = str(v);
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, double>) {
                o[m.key] = v;
            } else if constexpr (std::is_same_v<T, std::optional<QString>>) {
                // None is written in two ways: an empty logoData goes out as null, while an empty
                // businessType leaves its key out of the body.
                if (v || m.rule == SettingsRule::nonEmptyOrNull)
                    o[m.key] = toJsonValue(v);
            } else {
                // An empty list is still written, as [], so removing the last image shows in the
                // body.
                bj::array list;
                for (const QString &e : v)
                    list.push_back(str(e));
                o[m.key] = std::move(list);
            }
        },
        m.field);
}

} // namespace

BusinessSettings BusinessSettings::fromJson(const bj::object &o)
{
    BusinessSettings s;
    // A row that throws ends the whole read, so the caller gets a complete record or none.
    for (const SettingsMember &m : kSettingsMembers)
        readSettingsMember(m, o, s);
    return s;
}

bj::object BusinessSettings::toJson() const
{
    bj::object o;
    for (const SettingsMember &m : kSettingsMembers) {
        // tenantSlug and demo are skipped, so a record that is read and written back lacks these
        // two keys.
        if (m.sent)
            writeSettingsMember(m, *this, o);
    }
    return o;
}

bool BusinessSettings::isHotel() const
{
    // The comparison ignores case but not blanks: "HOTEL" matches and " hotel" does not. A missing
    // type reads as "" and matches none of these questions.
    return typeLower(businessType) == QLatin1String("hotel");
}

bool BusinessSettings::isRestaurant() const
{
    return typeLower(businessType) == QLatin1String("restaurant");
}

bool BusinessSettings::isRental() const
{
    return typeLower(businessType) == QLatin1String("rental");
}

bool BusinessSettings::isManufacturing() const
{
    return typeLower(businessType) == QLatin1String("manufacturing");
}

bool BusinessSettings::hasRestaurant() const
{
    // A hotel counts as having a restaurant although isRestaurant() is false for it, so the two
    // questions are not interchangeable.
    return isRestaurant() || isHotel();
}

} // namespace tandivo

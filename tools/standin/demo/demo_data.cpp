/*
 * Builds the demo shop's JSON records and writes them into a store. The helpers in the unnamed
 * namespace only build values and touch no store; seedDemoData takes their results, together with
 * those of the catalogue, tax and sales document code, and puts them in one after another, ending
 * with the seeded mark. Two later adjustments work on a store that is already filled:
 * setBusinessType rewrites one member of the settings, and setDemoPassword replaces the hashes of
 * the same two user ids that the seeding created.
 */
#include "demo_data.h"

#include "demo_sales_documents.h"

#include "credentials.h"
#include "demo_catalogue.h"
#include "json_members.h"
#include "text_rules.h"

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Passed first to demoCatalogue, so this branch gets the larger stock, and both demo users belong
// to it. The manufacturing demo spells the same id out in its fallback manager, so a change here
// has to be made there too.
constexpr std::string_view kMainBranch = "br-accra";
constexpr std::string_view kSecondBranch = "br-kumasi";
// seedDemoData takes index 0 for the admin and index 1 for the cashier, while setDemoPassword
// walks the whole array. An id added here needs a user seeded for it as well.
constexpr std::string_view kDemoUserIds[] = {"user-admin", "user-cashier"};

// One of the business types the settings offer ("Retail", "Hotel" ...), for
// the --business name of it; another text as it is.
std::string offeredType(std::string_view type)
{
    constexpr std::string_view offered[] = {"Retail", "Pharmacy", "Supermarket",   "Restaurant",
                                            "Hotel",  "Rental",   "Manufacturing", "Other"};
    // The spelling of the list is returned, not the caller's: "hotel" comes back as "Hotel". A
    // text that matches no entry falls through unchanged, so an unknown type is neither rejected
    // nor turned into "Other".
    for (std::string_view name : offered) {
        if (sameText(name, type))
            return std::string(name);
    }
    return std::string(type);
}

bj::object demoSettings(std::string_view businessType)
{
    return bj::object{
        {"shopName", "Demo Shop"},
        {"addressLine", "12 Independence Avenue"},
        {"city", "Accra"},
        {"phone", "+233 30 200 1000"},
        {"email", "shop@demo.tandivo"},
        {"website", ""},
        {"receiptFooter", "Thank you for shopping with us!"},
        {"docTemplate", "classic"},
        {"receiptTemplate", "classic"},
        {"taxInclusive", false},
        {"customerDisplayEnabled", false},
        {"shipmentsEnabled", false},
        {"selfServiceEnabled", false},
        {"allowNegativeStock", true},
        {"businessType", offeredType(businessType)},
        {"notifyDebtWhatsapp", false},
        {"momoNumber", "0244000000"},
        {"momoName", "Demo Shop"},
        {"momoCode", ""},
        {"loyaltyEnabled", true},
        {"loyaltyEarnPerCurrency", 1},
        {"loyaltyRedeemValue", 0.01},
        {"adHeadline", ""},
        {"adImages", bj::array()},
        {"currency", "GHS"},
        {"logoData", nullptr},
        {"tenantSlug", "demo-shop"},
        {"demo", true},
    };
}

bj::array demoBranches()
{
    return bj::array{
        bj::object{{"id", kMainBranch},
                   {"name", "Accra Main Shop"},
                   {"code", "ACC"},
                   {"isWarehouse", false},
                   {"address", "12 Independence Avenue, Accra"}},
        bj::object{{"id", kSecondBranch},
                   {"name", "Kumasi Branch"},
                   {"code", "KSI"},
                   {"isWarehouse", false},
                   {"address", "4 Harper Road, Adum, Kumasi"}},
    };
}

// One number fills phone, mobile and whatsappNumber. The bj::value parameters are those that may
// be null, so the caller passes nullptr for a person without a company, e-mail or price tier.
bj::object customer(std::string_view id, std::string_view name, std::string_view type, bj::value companyName,
                    std::string_view phone, bj::value email, std::string_view city, double loyaltyPoints,
                    double creditLimit, bj::value pricingCategoryId)
{
    return bj::object{
        {"id", id},
        {"name", name},
        {"type", type},
        {"companyName", std::move(companyName)},
        {"phone", phone},
        {"mobile", phone},
        {"whatsappNumber", phone},
        {"email", std::move(email)},
        {"website", nullptr},
        {"loyaltyPoints", loyaltyPoints},
        {"address", nullptr},
        {"city", city},
        {"region", nullptr},
        {"country", "Ghana"},
        {"taxId", nullptr},
        {"notes", nullptr},
        {"creditLimit", creditLimit},
        {"pricingCategoryId", std::move(pricingCategoryId)},
    };
}

// Only the company has a price tier. Its id is written out as text and has to stay equal to
// kWholesale in demo_items.h.
bj::array demoCustomers()
{
    return bj::array{
        customer("cust-001", "Kwame Mensah", "Individual", nullptr, "+233 24 123 4567",
                 "kwame.mensah@example.com", "Accra", 120, 0, nullptr),
        customer("cust-002", "Abena Owusu", "Individual", nullptr, "+233 20 987 6543", nullptr, "Kumasi", 45,
                 0, nullptr),
        customer("cust-003", "Makola Traders Ltd", "Company", "Makola Traders Ltd", "+233 30 222 3344",
                 "orders@makolatraders.example.com", "Accra", 0, 5000, "pc-wholesale"),
        customer("cust-004", "Yaw Boateng", "Individual", nullptr, "+233 27 555 0101", nullptr, "Tema", 10, 0,
                 nullptr),
        customer("cust-005", "Efua Asante", "Individual", nullptr, "+233 54 321 7788",
                 "efua.asante@example.com", "Cape Coast", 0, 500, nullptr),
    };
}

// mayRefund decides two rights at once, canRefund and canAdjustStock. maxDiscountPct is a JSON
// value so that it can be null, as it is for the admin, or a number, 10 for the cashier.
bj::object user(std::string_view id, std::string_view name, std::string_view email, std::string_view role,
                bool owner, bool mayRefund, bj::value maxDiscountPct)
{
    return bj::object{
        {"id", id},
        {"name", name},
        {"email", email},
        {"role", role},
        {"position", nullptr},
        {"branchId", kMainBranch},
        {"active", true},
        {"canPrintOrders", true},
        {"canRefund", mayRefund},
        {"canAdjustStock", mayRefund},
        {"maxDiscountPct", std::move(maxDiscountPct)},
        {"isOwner", owner},
    };
}

} // namespace

// Weights the digits 1, 3, 1, 3 ... from the left and returns what lifts the sum to the next
// multiple of ten. For "123456789012" the sum is 26 + 3 * 22 = 92, so the result is '8'.
// Characters after the twelfth are ignored; the text must hold digits, which is not checked.
char ean13CheckDigit(std::string_view first12)
{
    int sum = 0;
    for (size_t i = 0; i < first12.size() && i < 12; ++i)
        sum += (first12[i] - '0') * (i % 2 == 0 ? 1 : 3);
    // The outer modulo handles a sum that already ends in 0: 10 - 0 would give 10, which is no
    // single digit, and becomes 0.
    return char('0' + (10 - sum % 10) % 10);
}

void seedDemoData(StandinStore &store, std::string_view businessType, std::string_view demoPassword)
{
    store.putSettings(demoSettings(businessType));
    for (const bj::value &b : demoBranches())
        store.putRecord("branch", b.as_object());
    store.putRecord("tax", demoTax());
    for (const bj::value &c : demoPricingCategories())
        store.putRecord("pricing_category", c.as_object());

    const DemoCatalogue catalogue = demoCatalogue({std::string(kMainBranch), std::string(kSecondBranch)});
    for (const bj::value &c : catalogue.categories)
        store.putRecord("category", c.as_object());
    for (const bj::value &p : catalogue.products)
        store.putRecord("product", p.as_object());
    for (const bj::value &s : catalogue.stockItems)
        store.putStockItem(s.as_object());
    for (const bj::value &c : demoCustomers())
        store.putRecord("customer", c.as_object());
    seedDemoSalesDocuments(store);

    // The plain password is not put into the user record; its hash goes to the store as a separate
    // argument.
    store.putUser(user(kDemoUserIds[0], "Akosua Mensah", "admin@demo.tandivo", "ADMIN", true, true, nullptr),
                  hashPassword(demoPassword));
    store.putUser(user(kDemoUserIds[1], "Kojo Asante", "cashier@demo.tandivo", "CASHIER", false, false, 10),
                  hashPassword(demoPassword));
    // Comes last, so an exception from an earlier step leaves the store without the mark.
    store.markSeeded();
}

void setBusinessType(StandinStore &store, std::optional<std::string_view> businessType)
{
    // Works on a copy of the whole settings object, so the other members go back unchanged when it
    // is stored.
    bj::object settings = store.settings();
    const std::string stored = textMember(settings, "businessType").value_or("");
    // Without an argument the stored text itself is looked up: "hotel" becomes "Hotel" and is
    // written back, while "Hotel" gives itself and ends at the check below without a write.
    const std::string named = offeredType(businessType.value_or(stored));
    if (named == stored)
        return;
    settings["businessType"] = named;
    store.putSettings(settings);
}

void setDemoPassword(StandinStore &store, std::string_view demoPassword)
{
    for (std::string_view id : kDemoUserIds)
        store.setPasswordHash(id, hashPassword(demoPassword));
}

} // namespace tandivo::standin

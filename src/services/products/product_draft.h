#pragma once

// A product as the editor holds it while the user works on it: every field
// as the text typed (or the choice made), the codes in order (the first is
// the SKU), the variant, bundle and component rows. Made from a stored
// product or for a new one, checked, and written as the body that POST and
// PUT "/products" take.
//
//     ProductDraft draft = ProductDraft::of(product);
//     draft.applyStoredPrices(product, reference.standardTiers);
//     if (draft.problems().isEmpty())
//         api.put(apiPath(u"/products/%1", {product.id}), draft.toJson(BusinessKind::shop, tiers));
//
// A number field that holds text that does not read (not blank) is a
// problem, never 0: "12,5" typed for a price must not be saved as free.

#include "data/models/product.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <boost/json/object.hpp>

#include <optional>

namespace tandivo {

struct BusinessSettings;

// Which layout of the editor a business gets; a restaurant is never a rental.
enum class BusinessKind { shop, restaurant, rental };
BusinessKind businessKindOf(const BusinessSettings &business);

// The ids of the four price tiers every business has once an editor opened.
struct StandardTiers
{
    std::optional<QString> retail;
    std::optional<QString> wholesale;
    std::optional<QString> trade;
    std::optional<QString> bundle;
};

struct VariantRow
{
    std::optional<QString> size;
    std::optional<QString> colour;
    QString sku;
    QString priceDelta;
    // The stored variant's id; none for a row made here. Sent back so that the
    // service keeps the variant (its stock and serials) rather than making anew.
    std::optional<QString> id;

    QString label() const;
    bool operator==(const VariantRow &) const = default;
};

struct BundleRow
{
    QString qty;
    QString price;
    bool operator==(const BundleRow &) const = default;
};

struct PackageRow
{
    std::optional<QString> productId;
    QString qty;
    bool operator==(const PackageRow &) const = default;
};

// A stored number behind a text shown rounded ("1.26" for 1.255).
struct KeptNumber
{
    QString shown;
    double value = 0;
    bool operator==(const KeptNumber &) const = default;
};

// A number field's text that cannot be taken, with the message for its field.
struct FieldProblem
{
    QString field; // the draft's field key ("retail", "minLevel", ...)
    QString message;
    bool operator==(const FieldProblem &) const = default;
};

struct ProductDraft
{
    std::optional<QString> id; // none: a new product

    QString name, description, supplier, notes;
    QString retail = QStringLiteral("0"), cost;
    QString wholesalePrice, wholesaleQty, tradePrice, tradeQty;
    QString unit, bin, minLevel, reorder, shelfLife;
    QString image, brand, shortDescription;
    QString weight, length, width, height;
    QString warranty, rentalPrice, rentalUnits = QStringLiteral("1");

    bool isIngredient = false;
    QString itemType = QStringLiteral("STOCK");
    std::optional<QString> categoryId;
    std::optional<QString> taxId;
    bool printOnInvoice = true;
    bool trackExpiry = false;
    bool trackSerial = false;
    bool canRent = false;
    bool isPackage = false;
    std::optional<QString> prepStationId;
    bool sellOnline = true;

    QStringList codes; // the first is the SKU
    QList<VariantRow> variants;
    QList<BundleRow> bundles;
    QList<PackageRow> components;

    // The stored product had variants: removing them all sends an empty list.
    bool hadVariants = false;
    // Stored prices of tiers this editor does not manage (a customer tier such
    // as "VIP"), sent back as they came.
    QList<PriceLevel> otherPrices;
    // Stored numbers shown rounded, by field key ("retail", "wholesalePrice",
    // "tradePrice", "bundle <box qty text>"): a text still as shown saves the
    // stored number, so an unchanged save changes no price.
    QHash<QString, KeptNumber> kept;

    static ProductDraft forNew(bool asIngredient, bool defaultCanRent);
    static ProductDraft of(const Product &p);

    // The tier prices and bundles of the stored product, once the tier ids are known.
    void applyStoredPrices(const Product &p, const StandardTiers &tiers);

    QString sku() const { return codes.isEmpty() ? QString() : codes.first(); }
    // The code list already holds it, case ignored.
    bool hasCode(const QString &code) const;

    // Number fields that hold what cannot be saved: unreadable text, or a
    // negative value where none may be; in form order.
    QList<FieldProblem> problems() const;

    // The body of the save; call when problems() is empty.
    boost::json::object toJson(BusinessKind kind, const StandardTiers &tiers) const;

    // The number a price field saves: the stored one while its text is as
    // shown at load, else the text read; none when it does not read.
    std::optional<double> numberOf(const QString &key, const QString &text) const;

    bool operator==(const ProductDraft &) const = default;
};

// 12 for 12, 12.5 for 12.5: whole numbers without decimals, others shortest.
QString shortNumber(double x);
// 12.0 for 12, 12.5 for 12.5: the shortest form, whole numbers with one decimal.
QString plainDecimal(double x);
// A number typed in a field: none when blank or when it does not read.
std::optional<double> typedNumber(const QString &text);
// The automatic SKU of a variant row at `position`: "TEE01-XL-NAVYBLUE", "SKU-V3".
QString autoVariantSku(const QString &baseCode, const VariantRow &row, qsizetype position);

} // namespace tandivo

#pragma once

// A product or service as the service describes it, with its variants, price
// levels, bundle prices and package components, and the two pricing rules.
// Plain values: made by fromJson and only read afterwards.

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo {

struct ProductVariant
{
    QString id;
    std::optional<QString> size;
    std::optional<QString> colour;
    QString sku;
    // Added to the product's unit price for this variant.
    double priceDelta = 0;

    static ProductVariant fromJson(const boost::json::object &o);
    QString label() const;
    bool operator==(const ProductVariant &) const = default;
};

// A price for one customer tier; a minQty above 1 also makes it a quantity price.
struct PriceLevel
{
    QString pricingCategoryId;
    double price = 0;
    double minQty = 1;

    static PriceLevel fromJson(const boost::json::object &o);
    bool operator==(const PriceLevel &) const = default;
};

// `price` buys `minQty` units together.
struct BundlePrice
{
    double minQty = 1;
    double price = 0;

    static BundlePrice fromJson(const boost::json::object &o);
    boost::json::object toJson() const;
    bool operator==(const BundlePrice &) const = default;
};

// How many units of one product a package holds.
struct PackageComponent
{
    QString componentProductId;
    double quantity = 1;

    static PackageComponent fromJson(const boost::json::object &o);
    bool operator==(const PackageComponent &) const = default;
};

} // namespace tandivo

// No member of a product or its parts points into its own record: a list of
// 100,000 products that grows moves its memory in one block instead of record
// by record (which froze the till for a second on the first save after a
// load). The parts are declared before a product's lists of them.
Q_DECLARE_TYPEINFO(tandivo::ProductVariant, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(tandivo::PriceLevel, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(tandivo::BundlePrice, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(tandivo::PackageComponent, Q_RELOCATABLE_TYPE);

namespace tandivo {

struct Product
{
    QString id;
    QString sku;
    QString name;
    std::optional<QString> description;
    double basePrice = 0;
    double costPrice = 0;
    std::optional<QString> categoryId;
    std::optional<QString> categoryName;
    std::optional<qint64> shelfLifeDays;
    std::optional<QString> imageUrl;
    QString itemType = QStringLiteral("STOCK");
    std::optional<QString> supplierName;
    std::optional<QString> unit;
    std::optional<QString> binLocation;
    double minLevel = 0;
    double reorderQty = 0;
    std::optional<QString> notes;
    bool printOnInvoice = true;
    bool trackExpiry = false;
    bool trackSerial = false;
    std::optional<qint64> warrantyMonths;
    bool canRent = false;
    std::optional<double> rentalPricePerDay;
    qint64 rentalUnits = 1;
    std::optional<QString> prepStationId;
    bool isIngredient = false;
    bool isPackage = false;
    std::optional<QString> taxId;
    double taxRate = 0;
    bool sellOnline = true;
    std::optional<QString> brand;
    std::optional<QString> shortDescription;
    std::optional<double> weightKg;
    std::optional<double> lengthCm;
    std::optional<double> widthCm;
    std::optional<double> heightCm;
    QList<ProductVariant> variants;
    QList<PriceLevel> priceListItems;
    QList<BundlePrice> bundlePrices;
    QStringList barcodes;
    QList<PackageComponent> packageItems;

    // Throws json::FormatError when a required value is missing or of the wrong type.
    static Product fromJson(const boost::json::object &o);
    // The same into a default-made record (a list's new element, which is
    // then not moved again); on an error `into` is left part-read.
    static void readJson(const boost::json::object &o, Product &into);

    // The one price shown for the product in lists.
    double displayPrice() const;
    // The unit price for a customer tier (nullopt for a walk-in sale) and a
    // quantity, before discounts, offers and variant deltas.
    double unitPriceFor(const std::optional<QString> &tierId, double qty = 1) const;

    bool operator==(const Product &) const = default;
};

} // namespace tandivo

// As its parts above.
Q_DECLARE_TYPEINFO(tandivo::Product, Q_RELOCATABLE_TYPE);

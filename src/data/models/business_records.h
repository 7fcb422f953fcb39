#pragma once

// Small reference records the service lists: suppliers, branches, price tiers,
// taxes and product categories. Plain values: made by fromJson and only read
// afterwards; each fromJson throws json::FormatError on a missing required
// value or a value of the wrong type.

#include "core/json.h"

#include <QString>

#include <optional>

namespace tandivo {

struct Supplier
{
    QString id;
    QString name;
    std::optional<QString> contactPerson;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> address;

    static Supplier fromJson(const boost::json::object &o);
    bool operator==(const Supplier &) const = default;
};

// A shop, office or warehouse of the business.
struct Branch
{
    QString id;
    QString name;
    QString code;
    bool isWarehouse = false;
    std::optional<QString> address;

    static Branch fromJson(const boost::json::object &o);
    bool operator==(const Branch &) const = default;
};

// A price tier (wholesale, trade, ...) to which customers can be assigned.
struct PricingCategory
{
    QString id;
    QString name;

    static PricingCategory fromJson(const boost::json::object &o);
    bool operator==(const PricingCategory &) const = default;
};

// A tax rate of the business.
struct Tax
{
    QString id;
    QString name;
    // A percentage.
    double rate = 0;
    bool isDefault = false;

    static Tax fromJson(const boost::json::object &o);
    // The name for pickers: "VAT (15%)", "Levy (12.5%)".
    QString label() const;
    bool operator==(const Tax &) const = default;
};

struct ProductCategory
{
    QString id;
    QString name;

    static ProductCategory fromJson(const boost::json::object &o);
    bool operator==(const ProductCategory &) const = default;
};

} // namespace tandivo

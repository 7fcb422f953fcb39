#pragma once

// The analytics answer of "/reports/analytics": five sections of figures and
// lists for one period and location, from which twenty reports are drawn.
// Read once per load (reports_service.h) and then only read, by any thread.
//
// Numbers are read leniently (json::numberOr: JSON numbers or numeric text; 0
// when missing or unreadable); a missing list is empty; names and codes are
// the text form of whatever the answer holds ("" when missing); dates stay as
// sent (none for null or missing), for the reports to write.

#include <boost/json/object.hpp>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace tandivo::reports {

// An integer the answer gives, as written, and as a number.
struct AnswerCount
{
    QString text;
    double value = 0;
};

struct RevenuePoint
{
    QString date;
    double revenue = 0;
};

// A product or a category sold.
struct ItemSales
{
    QString name;
    double qty = 0;
    double revenue = 0;
    double profit = 0;
};

// A salesperson or a customer.
struct PartySales
{
    QString name;
    AnswerCount orders;
    double revenue = 0;
    double profit = 0;
};

struct TypeTotal
{
    QString type;
    AnswerCount count;
    double total = 0;
};

struct SalesSection
{
    double totalRevenue = 0;
    double untaxedRevenue = 0;
    double cogs = 0;
    double grossProfit = 0;
    double margin = 0;
    std::optional<AnswerCount> orderCount;
    double avgOrder = 0;
    double totalCollected = 0;
    double outstanding = 0;
    QList<RevenuePoint> series;
    QList<ItemSales> topProducts;
    QList<ItemSales> byCategory;
    QList<PartySales> bySalesperson;
    QList<PartySales> byCustomer;
    QList<TypeTotal> byType;
};

struct MethodAmount
{
    QString method;
    double amount = 0;
};

struct PaymentLine
{
    std::optional<QString> date;
    QString method;
    QString orderNo;
    QString client;
    QString source;
    double amount = 0;
};

struct PaymentsSection
{
    double total = 0;
    QList<MethodAmount> byMethod;
    QList<PaymentLine> detail;
};

// A product at a location ("outOfStock").
struct ProductAt
{
    QString name;
    QString branch;
};

struct CategoryStock
{
    QString name;
    double units = 0;
    double cost = 0;
};

struct StockDetailLine
{
    QString sku;
    QString name;
    QString category;
    double qty = 0;
    double cost = 0;
    double retail = 0;
    // Price tier name to price, as given; tiers whose price is null are left out.
    QMap<QString, double> tiers;
    double valueCost = 0;
};

struct SellingPrice
{
    QString name;
    double cost = 0;
    double retail = 0;
    double margin = 0;
};

struct ReorderLine
{
    QString name;
    QString branch;
    double qty = 0;
    double reorder = 0;
};

struct StockPerformanceLine
{
    QString sku;
    QString name;
    std::optional<QString> lastSold;
    double onHand = 0;
    double unitCost = 0;
    double amountSold = 0;
    double qtySold = 0;
    double profit = 0;
    double profitPct = 0;
};

struct StockSection
{
    double totalUnits = 0;
    double totalCost = 0;
    QList<ProductAt> outOfStock;
    QList<CategoryStock> byCategory;
    QList<StockDetailLine> stockDetail;
    QList<SellingPrice> sellingPrices;
    QList<ReorderLine> reorder;
    QList<StockPerformanceLine> stockPerformance;
    QStringList tierNames;
};

struct PurchasedItem
{
    QString name;
    double qty = 0;
    double cost = 0;
};

struct SupplierStatement
{
    QString name;
    double purchased = 0;
    double paid = 0;
    double balance = 0;
};

struct CostPoint
{
    QString date;
    double cost = 0;
};

struct PurchasesSection
{
    double totalCost = 0;
    double totalUnits = 0;
    double paymentsTotal = 0;
    QList<PurchasedItem> topProducts;
    QList<SupplierStatement> supplierStatements;
    QList<MethodAmount> paymentsByMethod;
    QList<CostPoint> series;
};

struct Debtor
{
    QString name;
    double balance = 0;
};

struct DebtorsSection
{
    double total = 0;
    QList<Debtor> customers;
};

struct AnalyticsAnswer
{
    SalesSection sales;
    PaymentsSection payments;
    StockSection stock;
    PurchasesSection purchases;
    DebtorsSection debtors;

    // How the answer is read as it arrives: the paths of its long lists, in
    // the order addListElement() numbers them.
    static std::vector<std::vector<std::string>> listPaths();
    // One element of list `list` of listPaths(). Throws json::FormatError for
    // a value of the wrong kind.
    void addListElement(int list, const boost::json::object &element);
    // The rest of the answer: the sections' figures and short lists. Throws
    // json::FormatError when a section is there but is not an object.
    void addRest(const boost::json::object &rest);

    // The whole answer at once (tests and small answers).
    static AnalyticsAnswer fromJson(const boost::json::object &answer);
};

} // namespace tandivo::reports

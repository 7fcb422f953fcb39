/*
 * Holds the fixed list of reports and answers lookups by id and by group. The list is built on
 * first use and never changed afterwards, so references and pointers into it stay good while the
 * program runs. Its order matters: groups and rows appear in it, and currentEntry searches it from
 * the front for a fallback.
 */
#include "features/reports/catalogue/report_catalogue.h"

#include <QCoreApplication>

namespace tandivo::reports {

namespace {

QString catalogueText(const char *text)
{
    return QCoreApplication::translate("ReportCatalogue", text);
}

QList<ReportEntry> makeCatalogue()
{
    // Entries are grouped by these translated texts, so each group's text is made once and shared
    // by its entries. Two groups translated to the same word would merge into one.
    const QString today = catalogueText("Today");
    const QString ai = catalogueText("AI");
    const QString sales = catalogueText("Sales");
    const QString payments = catalogueText("Payments");
    const QString stock = catalogueText("Stock");
    const QString purchases = catalogueText("Purchases");
    const QString debtors = catalogueText("Debtors");
    // Ids are matched as text elsewhere, as stockFiguresOf does with "stock_value" and
    // "stock_performance", so renaming one here means changing it there too. Entries that leave
    // out the last value take the default of that field.
    return {
        {QStringLiteral("daily_summary"), today, catalogueText("Today's Summary"), Glyph::today,
         OwnPage::dailySummary},
        {QStringLiteral("activity_log"), today, catalogueText("Activity Log"), Glyph::history,
         OwnPage::activityLog},
        {QStringLiteral("ai_assistant"), ai, catalogueText("AI Assistant"), Glyph::autoAwesome},
        {QStringLiteral("sales_summary"), sales, catalogueText("Sales Summary"), Glyph::summarize},
        {QStringLiteral("sales_analysis"), sales, catalogueText("Sales Analysis"), Glyph::showChart},
        {QStringLiteral("product_sales"), sales, catalogueText("Product Sales"), Glyph::inventory2},
        {QStringLiteral("category_sales"), sales, catalogueText("Category Sales"), Glyph::category},
        {QStringLiteral("salesperson"), sales, catalogueText("Sales by Salesperson"), Glyph::badge},
        {QStringLiteral("customer_sales"), sales, catalogueText("Sales by Customer"), Glyph::peopleOutline},
        {QStringLiteral("invoices"), sales, catalogueText("Invoices"), Glyph::receiptLong},
        {QStringLiteral("doc_type"), sales, catalogueText("By Document Type"), Glyph::description},
        {QStringLiteral("sales_payments"), payments, catalogueText("Sales Payments"), Glyph::receipt},
        {QStringLiteral("payments_summary"), payments, catalogueText("Payments Summary"), Glyph::payments},
        {QStringLiteral("payments_method"), payments, catalogueText("Payments by Method"), Glyph::wallet},
        {QStringLiteral("stock_qty"), stock, catalogueText("Stock Quantity"), Glyph::inventory},
        {QStringLiteral("stock_value"), stock, catalogueText("Stock Value"), Glyph::savings},
        {QStringLiteral("expiring"), stock, catalogueText("Expiring Stock"), Glyph::eventBusy},
        {QStringLiteral("integrity"), stock, catalogueText("Things That Cannot Be True"), Glyph::rule},
        {QStringLiteral("selling_prices"), stock, catalogueText("Selling Prices"), Glyph::sell},
        {QStringLiteral("reorder"), stock, catalogueText("Re-order Report"), Glyph::warningAmber},
        {QStringLiteral("out_of_stock"), stock, catalogueText("Out of Stock"), Glyph::removeShoppingCart},
        {QStringLiteral("stock_performance"), stock, catalogueText("Stock Performance"), Glyph::speed},
        {QStringLiteral("purchases_summary"), purchases, catalogueText("Purchases Summary"),
         Glyph::shoppingCart},
        {QStringLiteral("top_purchased"), purchases, catalogueText("Top Purchased"), Glyph::localShipping},
        {QStringLiteral("supplier_statement"), purchases, catalogueText("Supplier Statement"),
         Glyph::receiptLong},
        {QStringLiteral("purchase_payments"), purchases, catalogueText("Purchase Payments"), Glyph::payments},
        {QStringLiteral("debtors"), debtors, catalogueText("Debtors"), Glyph::groups},
        {QStringLiteral("receivables"), debtors, catalogueText("Debtors (Aging)"), Glyph::hourglassBottom},
    };
}

} // namespace

QString firstReportId()
{
    // This has to stay the id of an entry in the catalogue, or findEntry would return null for it.
    return QStringLiteral("sales_summary");
}

const QList<ReportEntry> &reportCatalogue()
{
    // Titles and groups are translated during the first call and then kept, so a translator has to
    // be installed before it; a later change of language does not reach them.
    static const QList<ReportEntry> catalogue = makeCatalogue();
    return catalogue;
}

QStringList catalogueGroups()
{
    QStringList groups;
    // Groups come out in order of first appearance, each once: Today, AI, Sales, Payments, Stock,
    // Purchases, Debtors, before translation.
    for (const ReportEntry &e : reportCatalogue())
        if (!groups.contains(e.group))
            groups.append(e.group);
    return groups;
}

const ReportEntry *findEntry(const QString &id)
{
    // The match is exact and case-sensitive, and an unknown or empty id gives null, so callers
    // must check the result.
    for (const ReportEntry &e : reportCatalogue())
        if (e.id == id)
            return &e;
    return nullptr;
}

const ReportEntry &currentEntry(const QString &id)
{
    if (const ReportEntry *e = findEntry(id))
        return *e;
    // An unknown id passes over daily_summary and activity_log, which have pages of their own, and
    // lands on the first entry without one.
    for (const ReportEntry &e : reportCatalogue())
        if (e.page == OwnPage::none)
            return e;
    // Reached only if every entry had its own page; first() needs a list that is not empty.
    return reportCatalogue().first();
}

} // namespace tandivo::reports

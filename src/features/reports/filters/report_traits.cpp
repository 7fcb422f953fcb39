/*
 * Answers questions about a report by comparing its id with fixed lists; an unknown id gets false
 * throughout.
 */
#include "features/reports/filters/report_traits.h"

#include <QStringList>

namespace tandivo::reports {

namespace {

// The match is exact, including case.
bool oneOf(const QString &id, std::initializer_list<const char16_t *> ids)
{
    for (const char16_t *i : ids)
        if (id == QStringView(i))
            return true;
    return false;
}

} // namespace

bool needsInvoiceDetail(const QString &reportId)
{
    return oneOf(reportId, {u"salesperson", u"customer_sales"});
}

bool usesPartyFilters(const QString &reportId)
{
    return oneOf(reportId, {u"invoices", u"sales_payments"});
}

bool supportsProfit(const QString &reportId)
{
    return oneOf(reportId, {u"salesperson", u"customer_sales", u"product_sales", u"category_sales"});
}

bool supportsDetail(const QString &reportId)
{
    return oneOf(reportId, {u"salesperson", u"customer_sales", u"payments_summary", u"sales_payments",
                            u"stock_value", u"expiring"});
}

// Keep these five ids the same as those in ownAnswerOf(), which names the answer for each.
bool hasOwnRequest(const QString &reportId)
{
    return oneOf(reportId, {u"integrity", u"receivables", u"expiring", u"sales_payments", u"invoices"});
}

} // namespace tandivo::reports

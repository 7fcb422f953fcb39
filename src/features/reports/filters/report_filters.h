#pragma once

// What decides which data a report is drawn from and how it is laid out:
// the period, the location and the filters single reports offer. They keep
// their values while the user moves between reports.

#include "shared/date_range.h"

#include <QString>

#include <optional>

namespace tandivo::reports {

enum class PeriodKind { today, last7Days, last30Days, month, custom };
enum class Grouping { day, month, year };
enum class PerformanceOrder { profit, slow, qty, amount };
enum class DetailLevel { summary, detailed };
enum class InvoiceLayout { detailedNoCost, margins, totals, summary };

struct ReportFilters
{
    PeriodKind period = PeriodKind::month;
    std::optional<DateRange> custom;
    std::optional<QString> branchId; // none: all locations
    Grouping grouping = Grouping::day;
    PerformanceOrder performanceOrder = PerformanceOrder::profit;
    DetailLevel detail = DetailLevel::summary;
    bool profit = true;
    std::optional<QString> priceTier; // none: the retail price
    int expiryDays = 90;
    InvoiceLayout invoiceLayout = InvoiceLayout::detailedNoCost;
    std::optional<QString> customerId;
    std::optional<QString> staffId;

    bool operator==(const ReportFilters &) const = default;
};

} // namespace tandivo::reports

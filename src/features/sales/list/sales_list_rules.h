#pragma once

// What the sales list shows of its documents: the tabs, which documents a
// tab or a search lists, how many closed ones are hidden, and each row's texts
// and marks.

#include "data/models/sales_order.h"

#include <QList>
#include <QString>

#include <span>

namespace tandivo::sales {

struct SalesTab
{
    QString type;  // "QUOTATION", "INVOICE", "LAYBY"
    QString label; // the tab's text
    QString noun;  // "quotation", "invoice", "layby order"
};

std::span<const SalesTab> salesTabs();

// Cancelled and corrected documents: closed, hidden from the list at first.
bool isClosedStatus(const QString &status);

struct VisibleDocuments
{
    QList<SalesOrder> orders;
    int closedCount = 0; // closed ones among the tab's (or the search's), hidden or not
};

// With a search, every document in the service's order; without one, those of
// the tab's type. Closed documents are counted, and left out unless shown.
VisibleDocuments visibleDocuments(const QList<SalesOrder> &orders, const QString &search,
                                  const QString &tabType, bool showClosed);

enum class RowMark { plain, closed, refunded };

RowMark rowMark(const QString &status);
// "CORRECTED", "CANCELLED", "REFUNDED", "PART REFUNDED", or "" for no badge.
QString badgeText(const QString &status);
// The customer (or "Walk-in"), the time and, for a status without a badge, the status.
QString rowDetails(const SalesOrder &order);
// "GHS " and the total with two decimals, whatever the business currency.
QString listAmount(double amount);

} // namespace tandivo::sales

/*
 * Holds the list's rules as plain functions over documents and status strings, with no widgets
 * involved. isClosedStatus() is the base: visibleDocuments() counts and hides by it, and rowMark()
 * builds on it. badgeText() in turn follows rowMark(), and rowDetails() follows badgeText(), so a
 * change to which statuses count as closed reaches the filter, the colours and the texts together.
 */
#include "features/sales/list/sales_list_rules.h"

#include "core/format.h"

#include <QCoreApplication>

#include <array>

namespace tandivo::sales {

namespace {

QString trList(const char *text)
{
    return QCoreApplication::translate("SalesList", text);
}

} // namespace

std::span<const SalesTab> salesTabs()
{
    // Built and translated on the first call, then kept for the program's life. References to a
    // tab therefore stay valid, but the texts keep the language in force at that first call.
    static const std::array<SalesTab, 3> tabs{
        SalesTab{QStringLiteral("QUOTATION"), trList("Quotations"), trList("quotation")},
        SalesTab{QStringLiteral("INVOICE"), trList("Invoices"), trList("invoice")},
        SalesTab{QStringLiteral("LAYBY"), trList("Layby"), trList("layby order")},
    };
    return tabs;
}

bool isClosedStatus(const QString &status)
{
    return status == QLatin1String("CANCELLED") || status == QLatin1String("CORRECTED");
}

VisibleDocuments visibleDocuments(const QList<SalesOrder> &orders, const QString &search,
                                  const QString &tabType, bool showClosed)
{
    VisibleDocuments out;
    const bool searching = !search.isEmpty();
    for (const SalesOrder &o : orders) {
        // A search ignores the tab. Take an open invoice, a cancelled invoice and an open lay-by,
        // with closed ones hidden: the INVOICE tab gives one row and a count of 1, a search gives
        // two rows and the same count.
        if (!searching && o.type != tabType)
            continue;
        if (isClosedStatus(o.status)) {
            // Counted before the skip, so the count is the same whether closed documents are shown
            // or not.
            ++out.closedCount;
            if (!showClosed)
                continue;
        }
        out.orders.push_back(o);
    }
    return out;
}

RowMark rowMark(const QString &status)
{
    if (isClosedStatus(status))
        return RowMark::closed;
    if (status == QLatin1String("REFUNDED") || status == QLatin1String("PARTLY_REFUNDED"))
        return RowMark::refunded;
    return RowMark::plain;
}

QString badgeText(const QString &status)
{
    if (status == QLatin1String("PARTLY_REFUNDED"))
        return trList("PART REFUNDED");
    // Other marked statuses serve as their own badge, untranslated.
    return rowMark(status) == RowMark::plain ? QString() : status;
}

QString rowDetails(const SalesOrder &order)
{
    const QString bullet = QStringLiteral(" \u2022 ");
    QString text = order.customer ? order.customer->name : trList("Walk-in");
    text += bullet + order.createdAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The status appears once per row: in the badge if it has one, otherwise at the end of this
    // text.
    if (badgeText(order.status).isEmpty())
        text += bullet + order.status;
    return text;
}

QString listAmount(double amount)
{
    return QStringLiteral("GHS ") + format::fixed(amount, 2);
}

} // namespace tandivo::sales

/*
 * Words an import report for the result view. The headline is always there, while the two further
 * lines are nullopt when there is nothing to tell. All numbers pass through countText, since the
 * report holds its counts as floating-point values.
 */
#include "features/data_import/import_summary.h"

#include "core/json_writer.h"

#include <QCoreApplication>

#include <cmath>

namespace tandivo::data_import {

namespace {

// A count as people write it: whole numbers without decimals.
QString countText(double n)
{
    // The bound keeps the cast to qint64 in range, and the finite test keeps out infinities. So
    // 3.0 becomes "3", while 2.5 goes to formatDouble.
    if (std::isfinite(n) && n == std::trunc(n) && std::abs(n) < 1e15)
        return QString::number(qint64(n));
    return QString::fromStdString(json::formatDouble(n));
}

} // namespace

QString importHeadline(const ImportReport &report)
{
    // Presence decides, not the amount: an updated of 0 still gives "3 created · 0 updated".
    if (report.updated)
        return QCoreApplication::translate("ImportDialog", "%1 created · %2 updated")
            .arg(countText(report.created), countText(*report.updated));
    return QCoreApplication::translate("ImportDialog", "%1 imported").arg(countText(report.created));
}

std::optional<QString> alsoCreatedText(const ImportReport &report)
{
    // One positive count is enough for the line, which then names both, even a zero.
    if (report.booksCreated <= 0 && report.categoriesCreated <= 0)
        return std::nullopt;
    return QCoreApplication::translate("ImportDialog",
                                       "Also created %1 book(s) and %2 categor(ies) named in the sheet.")
        .arg(countText(report.booksCreated), countText(report.categoriesCreated));
}

std::optional<QString> missingPricesText(const ImportReport &report)
{
    QStringList parts;
    if (report.withoutPrice > 0)
        parts.append(
            QCoreApplication::translate("ImportDialog", "%1 product(s) came in with no selling price")
                .arg(countText(report.withoutPrice)));
    if (report.withoutCost > 0)
        parts.append(
            QCoreApplication::translate("ImportDialog", "%1 with no cost price (profit will read high)")
                .arg(countText(report.withoutCost)));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral("  ·  "));
}

} // namespace tandivo::data_import

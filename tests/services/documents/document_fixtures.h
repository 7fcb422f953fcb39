/*
 * Supplies fixed shop settings and a complete invoice, both with characters such as & and < that
 * have a meaning in markup. invoice() combines the headings, a chosen number of generated rows and
 * fixed totals; docSettings() is built separately, so a test brings the two together itself.
 * Nothing is kept between calls.
 */
#pragma once

// An invoice as the sales document view fills it, for the A4 page tests.

#include "core/format.h"
#include "data/models/doc_records.h"
#include "services/settings/business_settings.h"

#include <QDateTime>
#include <QString>

namespace tandivo::test {

// A 1x1 PNG.
inline const QString kDocLogoPng = QStringLiteral(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");

inline BusinessSettings docSettings(const QString &docTemplate = QStringLiteral("classic"))
{
    BusinessSettings s;
    s.shopName = QStringLiteral("Kwame & Sons <Mart>");
    s.addressLine = QStringLiteral("12 Ring Road");
    s.city = QStringLiteral("Accra");
    s.phone = QStringLiteral("0302 123 456");
    s.email = QStringLiteral("sales@kwamemart.com");
    s.website = QStringLiteral("kwamemart.com");
    s.docTemplate = docTemplate;
    // The prefix turns the bare base64 text into a data URI that names its own image type.
    s.logoData = QStringLiteral("data:image/png;base64,") + kDocLogoPng;
    return s;
}

inline QStringList invoiceColumns()
{
    // The six cells of invoiceRow() follow this order, so a column added or moved here needs the
    // same change there.
    return {QStringLiteral("Product"), QStringLiteral("Qty"), QStringLiteral("Price"),
            QStringLiteral("Disc.%"),  QStringLiteral("Tax"), QStringLiteral("Amount")};
}

// One invoice row; `n` numbers the product.
inline QStringList invoiceRow(const QString &product, int n)
{
    // The quantity cycles through 1 to 9: n = 8 gives 9 and n = 9 gives 1 again. The price is
    // fixed text, so it must change together with the 1250.0 in the amount.
    return {product,
            QString::number(n % 9 + 1),
            QStringLiteral("1,250.00"),
            QStringLiteral("0"),
            QStringLiteral("15%"),
            format::grouped(1250.0 * (n % 9 + 1))};
}

inline DocData invoice(int rowCount = 3)
{
    QList<QStringList> rows;
    for (int i = 0; i < rowCount; ++i) {
        // The first product's name holds the characters a page must not take as markup.
        const QString name = i == 0 ? QStringLiteral("Nails & <b>Screws</b> 50mm")
                                    : QStringLiteral("Cement bag %1").arg(i + 1);
        rows.push_back(invoiceRow(name, i));
    }
    // The totals are fixed text that fits the default three rows only: 1,250 + 2,500 + 3,750 =
    // 7,500, plus 15% (1,125) is 8,625, less 625 paid leaves 8,000. Another rowCount changes the
    // rows but not these figures.
    return DocData(QStringLiteral("Customer Invoice"), QStringLiteral("INV-0042"),
                   QDateTime(QDate(2024, 3, 9), QTime(14, 5, 59)), QStringLiteral("Bill To"),
                   {QStringLiteral("Ama Owusu & Co"), QStringLiteral("14 Oxford St, Osu"),
                    QStringLiteral("024 123 4567")},
                   {{QStringLiteral("Salesperson"), QStringLiteral("Kofi <Mensah>")},
                    {QStringLiteral("Currency"), QStringLiteral("GHS")}},
                   invoiceColumns(), rows,
                   {DocTotal(QStringLiteral("Untaxed"), QStringLiteral("GHS 7,500.00"), false),
                    DocTotal(QStringLiteral("Tax"), QStringLiteral("GHS 1,125.00"), false),
                    DocTotal(QStringLiteral("Total"), QStringLiteral("GHS 8,625.00"), true),
                    DocTotal(QStringLiteral("Paid"), QStringLiteral("GHS 625.00"), false),
                    DocTotal(QStringLiteral("Balance Due"), QStringLiteral("GHS 8,000.00"), true)},
                   QStringLiteral("Thank you & come again!"));
}

} // namespace tandivo::test

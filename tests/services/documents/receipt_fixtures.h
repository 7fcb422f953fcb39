/*
 * Builds one complete receipt and a list of named edits to it. cashSale() takes its shop details
 * from shopSettings(), and each function in receiptVariants() changes a receipt in place, setting
 * only what differs for its case. The caller is expected to start from a new cashSale() for each
 * variant, since whatever a variant leaves alone keeps its earlier value. All amounts are set by
 * hand; nothing here calculates or checks them.
 */
#pragma once

// Receipts the tests print: a sale as the till makes one, and the variants the
// golden files cover.

#include "services/documents/receipt_template.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace tandivo::test {

inline BusinessSettings shopSettings()
{
    BusinessSettings s;
    s.shopName = QStringLiteral("Kwame Mart");
    s.addressLine = QStringLiteral("12 Ring Road");
    s.city = QStringLiteral("Accra");
    s.phone = QStringLiteral("0302 123 456");
    s.website = QStringLiteral("kwamemart.com");
    return s;
}

// A cash sale with change, as the till prints it.
inline ReceiptTemplate cashSale()
{
    ReceiptTemplate r;
    r.settings = shopSettings();
    r.title = QStringLiteral("RECEIPT");
    r.orderNo = QStringLiteral("LOCAL-1709993100000");
    // A fixed date and time, with no zone given and so taken as local, keeps the clock reading the
    // same wherever the tests run.
    r.date = QDateTime(QDate(2024, 3, 9), QTime(14, 5, 59));
    r.servedBy = QStringLiteral("Akosua");
    r.lines = {
        ReceiptLine(QStringLiteral("Milo 400g"), 2, 10, 20, 0),
        ReceiptLine(QStringLiteral("Bread"), 1, 1234.5, 1234.5, 0),
    };
    // The two lines add up to this: 2 x 10 + 1 x 1234.5 = 1254.5, with no tax on either.
    r.subtotal = 1254.5;
    r.total = 1254.5;
    // The paid amount equals the total and leaves out the change, which is held separately: 1254.5
    // + 45.5 means 1300 was handed over.
    r.paid = 1254.5;
    r.paymentLabel = QStringLiteral("Cash");
    r.change = 45.5;
    return r;
}

using Variant = std::function<void(ReceiptTemplate &)>;

// Named variants of cashSale(), one golden file each ("golden/<name>.txt").
inline QList<std::pair<QString, Variant>> receiptVariants()
{
    // The name is also the golden file's name, so renaming an entry means renaming its file.
    // Applying two variants to the same receipt would mix their changes.
    return {
        {QStringLiteral("cash_sale_with_change"), [](ReceiptTemplate &) {}},
        {QStringLiteral("tender_without_change"),
         [](ReceiptTemplate &r) {
             r.paymentLabel = QStringLiteral("Mobile Money");
             // reset() leaves the change without a value, which is a different state from a change
             // of 0.
             r.change.reset();
         }},
        {QStringLiteral("empty_shop_and_full_rows"),
         [](ReceiptTemplate &r) {
             r.settings = BusinessSettings();
             // Cleared separately so that the name is empty whatever a default BusinessSettings
             // holds.
             r.settings.shopName.clear();
             r.servedBy.clear();
             r.lines = {
                 // 20 + 22 characters: exactly 42, no space between.
                 ReceiptLine(QStringLiteral("Generator"), 1, 123456789, 123456789012, 0),
                 // Longer than a row: cut at 42, losing the end of the amount.
                 ReceiptLine(QStringLiteral("Land"), 1.25, 1234567890, 12345678901234, 0),
             };
             // The zeros deliberately do not add up from the lines above, whose large amounts are
             // there for the row width.
             r.subtotal = r.total = r.paid = 0;
             r.paymentLabel.reset();
             r.change.reset();
         }},
        {QStringLiteral("long_texts"),
         [](ReceiptTemplate &r) {
             // At 50 characters the name is longer than a 42-character row.
             r.settings.shopName = QStringLiteral("The Very Long Name Of A Shop That Sells Everything");
             r.title = QStringLiteral("REFUND (against INV-00000000000000000042)");
             r.lines = {
                 ReceiptLine(QStringLiteral("A description of sixty characters that is never cut short..."),
                             0.5, 10, 5, 0)};
             r.subtotal = r.total = r.paid = 5;
             r.paymentLabel = QStringLiteral("Refund via Cash");
             r.change.reset();
         }},
        {QStringLiteral("taxes_sorted_exclusive"),
         [](ReceiptTemplate &r) {
             // The rates arrive as 15, 12.5, 15 and 0: out of order, and with the two lines at 15
             // apart, so printing in line order would not give a sorted list with one entry per
             // rate.
             r.lines = {
                 ReceiptLine(QStringLiteral("Soap"), 1, 115, 115, 15),
                 ReceiptLine(QStringLiteral("Rice 5kg"), 2, 50, 100, 12.5),
                 ReceiptLine(QStringLiteral("Oil"), 1, 20, 20, 15),
                 ReceiptLine(QStringLiteral("Water"), 3, 2, 6, 0),
             };
             r.subtotal = 241;
             r.taxTotal = 99; // not printed: the lines carry their rates
             r.total = 285.5;
             r.paid = 300;
             // Unlike in cashSale(), paid here includes the change: 300 - 285.5 = 14.5.
             r.change = 14.5;
         }},
        {QStringLiteral("taxes_inclusive"),
         [](ReceiptTemplate &r) {
             r.settings.taxInclusive = true;
             r.lines = {ReceiptLine(QStringLiteral("Soap"), 1, 115, 115, 15)};
             // The price already contains the tax: 115 / 1.15 = 100 before tax, so the total stays
             // at 115 instead of growing by 15%.
             r.subtotal = 100;
             r.total = 115;
             r.paid = 115;
             r.change.reset();
         }},
        {QStringLiteral("part_paid_with_customer"),
         [](ReceiptTemplate &r) {
             r.title = QStringLiteral("LAYBY");
             r.customerName = QStringLiteral("Yaw Boateng");
             r.lines = {ReceiptLine(QStringLiteral("Fridge"), 1, 100, 100, 0)};
             r.subtotal = r.total = 100;
             // Leaves 100 - 40 = 60 still to pay.
             r.paid = 40;
             r.paymentLabel.reset();
             r.change.reset();
         }},
        {QStringLiteral("paid_within_a_tenth_of_a_cent"),
         [](ReceiptTemplate &r) {
             r.lines = {ReceiptLine(QStringLiteral("Fridge"), 1, 100, 100.0005, 0)};
             // The total is 0.0005 above the paid amount, which is less than a tenth of a cent
             // (0.001), so the two differ as numbers but not at two decimals.
             r.subtotal = r.total = 100.0005;
             r.paid = 100;
             r.paymentLabel.reset();
             r.change.reset();
         }},
        {QStringLiteral("nothing_due_nothing_paid"),
         [](ReceiptTemplate &r) {
             r.title = QStringLiteral("QUOTATION");
             r.customerName = QString(); // empty: no line
             r.lines = {ReceiptLine(QStringLiteral("Sample"), 1, 0, 0, 0)};
             // With total and paid both zero, paid equals the total although no payment took
             // place.
             r.subtotal = r.total = r.paid = 0;
             r.paymentLabel.reset();
             r.change.reset();
         }},
        {QStringLiteral("delivery_note"),
         [](ReceiptTemplate &r) {
             r.title = QStringLiteral("DELIVERY NOTE");
             r.orderNo = QStringLiteral("DN-LTK3Q2RK");
             r.lines = {ReceiptLine(QStringLiteral("Cement"), 5, 10, 50, 0)};
             r.subtotal = r.total = 50;
             r.paid = 0;
             r.paymentLabel.reset();
             r.change.reset();
             // The flag is set in addition to the title, which is only text. The 50 stays unpaid,
             // as on a part-paid receipt, so this flag is what sets the case apart.
             r.deliveryNote = true;
         }},
        {QStringLiteral("reprint"),
         [](ReceiptTemplate &r) {
             // Lines and totals stay those of cashSale(), fully paid at 1254.5 but with neither a
             // payment label nor change.
             r.reprint = true;
             r.servedBy = QStringLiteral("Kofi");
             r.paymentLabel.reset();
             r.change.reset();
         }},
    };
}

} // namespace tandivo::test

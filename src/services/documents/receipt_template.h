#pragma once

#include "data/models/doc_records.h"
#include "services/settings/business_settings.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

// One sale, refund, reprint or delivery note as a till receipt: render() gives
// the 42-column text that is shown and printed raw, html() the page for a
// 72 mm roll that the browser prints. Amounts are printed as given; only the
// tax per rate is worked out here.
struct ReceiptTemplate
{
    // Every caller passes 42; the layout is fixed at 42 columns.
    int width = 42;
    BusinessSettings settings;
    QString title;
    QString orderNo;
    // Printed by its own fields, with no time-zone conversion.
    QDateTime date;
    std::optional<QString> customerName;
    // The cashier's name; "" when there is none.
    QString servedBy;
    QList<ReceiptLine> lines;
    double subtotal = 0;
    // Printed only when no line carries a positive tax rate.
    double taxTotal = 0;
    double total = 0;
    double paid = 0;
    // The tender's name; when given, it replaces the PAID and BALANCE rows.
    std::optional<QString> paymentLabel;
    // Shown only with a payment label.
    std::optional<double> change;
    bool reprint = false;
    // Prints a signature block instead of the footer.
    bool deliveryNote = false;

    // The receipt as text; every line ends with a line feed and the text carries
    // no printer commands.
    QString render() const;
    // The receipt as a self-contained UTF-8 HTML page; every data text is escaped.
    QString html() const;
};

} // namespace tandivo

#pragma once

// A recorded purchase as GET "/purchases" answers it, read leniently: text
// for numbers counts at its value, what is missing or unreadable counts 0,
// a missing list of movements is empty. Reading never fails, so one odd
// record never hides the others.
//
//     const PurchaseRecord r = PurchaseRecord::fromJson(value);
//     if (r.status != u"ORDERED") listIt(r);

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo::purchasing {

struct PurchaseMovement
{
    QString productId;
    std::optional<QString> productName;
    double quantity = 0;
    std::optional<double> unitCost;
    // "quantity" or "unitCost" was there and did not read (counted 0): a
    // correction cannot take the line as it was booked.
    bool unreadable = false;

    QString name() const;
};

struct PurchaseRecord
{
    QString id;
    QString purchaseNo;
    QString status;
    std::optional<QString> replacesId;
    QString supplierId;
    QString supplierName; // empty without a supplier
    QString branchId;
    std::optional<QString> reference;
    double total = 0;
    double amountPaid = 0;
    std::optional<double> balance; // as the service works it out
    QString createdAt;             // as written
    std::optional<QString> currency;
    std::optional<double> fxRate;
    QList<PurchaseMovement> movements;

    static PurchaseRecord fromJson(const boost::json::value &v);
    static PurchaseRecord fromJson(const boost::json::object &o);

    // The balance of the view, the document and the message: total less paid.
    double unpaid() const { return total - amountPaid; }
    // What a bill still owes: its balance, else total less paid.
    double billBalance() const { return balance.value_or(unpaid()); }
    // The date-time as written (its own offset kept); none when it does not read.
    std::optional<QDateTime> created() const;
};

QList<PurchaseRecord> purchaseRecords(const boost::json::array &answer);

// A number of a service's answer: null, missing or unreadable gives 0.
double leniently(const boost::json::value *v);

// "3" for a whole number, else the shortest decimal that reads back the same ("2.5").
QString quantityText(double x);

// The date of an ISO 8601 text as written, "yyyy-MM-dd"; empty when it does not read.
QString writtenDate(const QString &iso);

} // namespace tandivo::purchasing

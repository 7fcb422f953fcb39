#pragma once

// A screen rig with a signed-in user of a given role and sales documents on
// the in-process stand-in: one of each type, a refunded invoice and two
// closed ones, all of customer "Kwame Mensah" but a walk-in sale.

#include "confirm_answer.h"
#include "signed_in_rig.h"

#include "features/payments/payment_dialogs.h"

#include <boost/json.hpp>

#include <QLabel>

#include <string>

namespace tandivo::test {

// One document as the service sends it.
inline boost::json::object salesDoc(const std::string &id, const std::string &no, const std::string &type,
                                    const std::string &status, double total, double paid, bool walkIn = false)
{
    boost::json::object o{{"id", id},
                          {"orderNo", no},
                          {"type", type},
                          {"status", status},
                          {"branchId", "b1"},
                          {"customerId", nullptr},
                          {"customer", nullptr},
                          {"subtotal", total},
                          {"taxTotal", 0},
                          {"total", total},
                          {"amountPaid", paid},
                          {"createdAt", "2026-03-05T14:05:00"},
                          {"user", boost::json::object{{"name", "Ama Owusu"}}},
                          {"lines", boost::json::array{boost::json::object{{"id", "l1"},
                                                                           {"productId", "p1"},
                                                                           {"description", "Rice 25kg"},
                                                                           {"quantity", 2},
                                                                           {"unitPrice", total / 2},
                                                                           {"discountPct", 0},
                                                                           {"taxRate", 0},
                                                                           {"lineTotal", total}}}}};
    if (!walkIn) {
        o["customerId"] = "c1";
        o["customer"] = boost::json::object{
            {"id", "c1"}, {"name", "Kwame Mensah"}, {"email", "kwame@example.com"}, {"phone", "0241112222"}};
    }
    return o;
}

inline std::string salesList(std::initializer_list<boost::json::object> docs)
{
    boost::json::array a;
    for (const boost::json::object &d : docs)
        a.push_back(d);
    return boost::json::serialize(a);
}

inline const std::string kSalesDocs = salesList({
    salesDoc("q1", "QUO-0001", "QUOTATION", "DRAFT", 300, 0),
    salesDoc("i1", "INV-0001", "INVOICE", "CONFIRMED", 100, 40),
    salesDoc("i2", "INV-0002", "INVOICE", "CANCELLED", 50, 0),
    salesDoc("i3", "INV-0003", "INVOICE", "REFUNDED", 80, 80, true),
    salesDoc("i4", "INV-0004", "INVOICE", "CORRECTED", 70, 0),
    salesDoc("l1", "LAY-0001", "LAYBY", "PARTIALLY_PAID", 500, 100),
});

struct SalesRig : SignedInRig
{
    explicit SalesRig(const QString &role = QStringLiteral("MANAGER")) : SignedInRig(role)
    {
        server.reply("GET", "/sales-orders", Reply::json(kSalesDocs));
        // The invoice's "Pay online" and "Payment link" open the payment dialogs, as in the application.
        payments::providePaymentDialogs(scope);
    }
    // The searches sent to the list, in order ("" for an unsearched load).
    QStringList searches() const
    {
        QStringList out;
        for (const RecordedRequest &r : server.requestsTo("GET", "/sales-orders"))
            out << QString::fromStdString(r.param("search"));
        return out;
    }
};

// The texts of the labels under `w`, in creation order.
inline QStringList labelTexts(const QWidget *w)
{
    QStringList out;
    for (const QLabel *l : w->findChildren<QLabel *>())
        out << l->text();
    return out;
}

} // namespace tandivo::test

#pragma once

// The documents that go through the outbox: each kind's entity name in the
// outbox and on the upload, and the path it is posted to directly.
//
//     co_await engine.enqueue(documents::salesOrder, order);              // the till
//     co_await submitOrQueue(engine, documents::payment, payment);        // straight, else queued

#include <QStringView>

#include <array>

namespace tandivo {

struct DocumentKind
{
    QStringView entity; // in `outbox_items.entity` and the upload's "entity"
    QStringView path;   // the direct post

    friend bool operator==(const DocumentKind &a, const DocumentKind &b)
    {
        return a.entity == b.entity && a.path == b.path;
    }
};

namespace documents {

inline constexpr DocumentKind salesOrder{u"sales_order", u"/sales-orders"};
inline constexpr DocumentKind payment{u"payment", u"/payments"};
inline constexpr DocumentKind stockAdjustment{u"stock_adjustment", u"/stock/adjustments"};
inline constexpr DocumentKind purchaseReceive{u"purchase_receive", u"/purchases/receive"};
inline constexpr DocumentKind supplierPayment{u"supplier_payment", u"/purchases/pay"};
inline constexpr DocumentKind cashEntry{u"cash_entry", u"/cash/entries"};

inline constexpr std::array all{salesOrder,      payment,         stockAdjustment,
                                purchaseReceive, supplierPayment, cashEntry};

} // namespace documents

} // namespace tandivo

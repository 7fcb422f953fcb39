#pragma once

// The kinds of confirmed actions sent straight to the service and kept until
// it answered (sendAction): each kind's name in the store of kept actions and
// the word the user is told it by ("Recorded after restart: expense GHS 33.25").
// A new action of a kind goes out only after the kept ones of that kind.
//
//     co_await sendAction(engine, actions::expense, {path, body, .amount = draft.amount}, key);

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tandivo {

struct ActionKind
{
    QStringView name;      // in `kept_actions.kind`
    const char *noun = ""; // untranslated; nounOf() gives the user's word
    // How long a kept one may take when sent again; 0: the client's deadline.
    int deadlineSeconds = 0;

    friend bool operator==(const ActionKind &a, const ActionKind &b) { return a.name == b.name; }
};

namespace actions {

inline constexpr ActionKind expense{u"expense", "expense"};
inline constexpr ActionKind journalEntry{u"journal_entry", "journal entry"};
inline constexpr ActionKind payRun{u"pay_run", "pay run", 180};
inline constexpr ActionKind payslipPayment{u"payslip_payment", "payslip payment"};
inline constexpr ActionKind shiftOpening{u"shift_opening", "shift opening"};
inline constexpr ActionKind drawerMovement{u"drawer_movement", "drawer movement"};
inline constexpr ActionKind shiftClosing{u"shift_closing", "shift closing"};
inline constexpr ActionKind booking{u"hotel_booking", "booking"};
inline constexpr ActionKind checkIn{u"hotel_check_in", "check-in"};
inline constexpr ActionKind hotelPayment{u"hotel_payment", "hotel payment"};
inline constexpr ActionKind hotelCharge{u"hotel_charge", "room charge"};
inline constexpr ActionKind checkOut{u"hotel_check_out", "check-out"};
inline constexpr ActionKind stayEnd{u"hotel_stay_end", "booking cancellation"};
inline constexpr ActionKind rentalBooking{u"rental_booking", "rental booking"};
inline constexpr ActionKind rentalMove{u"rental_move", "rental change"};
inline constexpr ActionKind productionRun{u"production_run", "production run"};
inline constexpr ActionKind productionCompletion{u"production_completion", "production completion"};
inline constexpr ActionKind productionCancel{u"production_cancel", "production cancellation"};
inline constexpr ActionKind supplierSettlement{u"supplier_settlement", "supplier settlement"};
inline constexpr ActionKind purchaseReturn{u"purchase_return", "purchase return"};
inline constexpr ActionKind receiptCorrection{u"receipt_correction", "receipt correction"};
inline constexpr ActionKind purchaseOrder{u"purchase_order", "purchase order"};
inline constexpr ActionKind orderDeposit{u"order_deposit", "deposit"};
inline constexpr ActionKind orderDelivery{u"order_delivery", "order delivery"};
inline constexpr ActionKind shipment{u"shipment", "shipment"};
inline constexpr ActionKind shipmentOrder{u"shipment_order", "shipment order"};
inline constexpr ActionKind shipmentPayment{u"shipment_payment", "shipment payment"};
inline constexpr ActionKind shipmentReceipt{u"shipment_receipt", "shipment receipt"};
inline constexpr ActionKind shipmentLink{u"shipment_link", "order tracking"};
inline constexpr ActionKind stocktakeCompletion{u"stocktake_completion", "stocktake completion"};
inline constexpr ActionKind stockTransfer{u"stock_transfer", "stock transfer"};
inline constexpr ActionKind priceListSend{u"price_list_send", "price list message"};
inline constexpr ActionKind cashEntryChange{u"cash_entry_change", "cash entry change"};
inline constexpr ActionKind cashEntryCorrection{u"cash_entry_correction", "cash entry correction"};
inline constexpr ActionKind cashEntryDeletion{u"cash_entry_deletion", "cash entry deletion"};
inline constexpr ActionKind cashImportUndo{u"cash_import_undo", "undo of a cash upload"};
inline constexpr ActionKind dataImport{u"data_import", "import"};
inline constexpr ActionKind dailySummary{u"daily_summary", "daily summary"};
inline constexpr ActionKind refund{u"refund", "refund"};
inline constexpr ActionKind kitchenTicket{u"kitchen_ticket", "kitchen ticket"};
inline constexpr ActionKind voucherBatch{u"voucher_batch", "voucher batch"};

inline constexpr std::array all{expense,
                                journalEntry,
                                payRun,
                                payslipPayment,
                                shiftOpening,
                                drawerMovement,
                                shiftClosing,
                                booking,
                                checkIn,
                                hotelPayment,
                                hotelCharge,
                                checkOut,
                                stayEnd,
                                rentalBooking,
                                rentalMove,
                                productionRun,
                                productionCompletion,
                                productionCancel,
                                supplierSettlement,
                                purchaseReturn,
                                receiptCorrection,
                                purchaseOrder,
                                orderDeposit,
                                orderDelivery,
                                shipment,
                                shipmentOrder,
                                shipmentPayment,
                                shipmentReceipt,
                                shipmentLink,
                                stocktakeCompletion,
                                stockTransfer,
                                priceListSend,
                                cashEntryChange,
                                cashEntryCorrection,
                                cashEntryDeletion,
                                cashImportUndo,
                                dataImport,
                                dailySummary,
                                refund,
                                kitchenTicket,
                                voucherBatch};

} // namespace actions

// The kind of that name; none for a name no kind has (a damaged row).
std::optional<ActionKind> actionKindNamed(QStringView name);
// The user's word for the kind ("expense"); "action" for a kind without one.
QString nounOf(ActionKind kind);

} // namespace tandivo

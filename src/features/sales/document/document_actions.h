#pragma once

// Which actions the document view offers for a document and a role, the
// words and tone of its status pill, and the checks of a payment amount.
// Cancelled and corrected documents are closed: they take no payment.

#include "data/models/sales_order.h"

#include <QString>

#include <optional>

namespace tandivo::sales {

// A balance counts as unpaid only above this.
inline constexpr double kBalanceTolerance = 0.001;

double balanceOf(const SalesOrder &order);
// Above the tolerance (binary rounding aside).
bool isUnpaid(double balance);
// Not a quotation, not closed, and a balance above the tolerance.
bool takesPayment(const SalesOrder &order);

struct DocumentActions
{
    bool convert = false;        // "Convert to Invoice"
    bool receivePayment = false; // "Receive Payment"
    bool printSavePdf = false;   // "Print / Save PDF"
    bool print = false;          // "Print"
    bool edit = false;           // "Edit"
    bool more = false;           // the "More actions" button
    // The Send menu ("Email" and "WhatsApp" always).
    bool paymentLink = false;
    bool emailReceipt = false;
    // The More actions menu.
    bool cardPayment = false;
    bool correct = false;
    bool remove = false;
};

DocumentActions documentActions(const SalesOrder &order, bool managerOrAbove);

enum class PillTone { success, neutral, warning };

struct StatusPill
{
    QString text;
    PillTone tone = PillTone::warning;
};

StatusPill statusPill(const QString &status);

// The amount a payment's text stands for, in cents (what is checked and sent);
// NaN when the text is no number.
double paymentAmountOf(const QString &text);
// Why `text` is no payment of at most `balance` (plus the tolerance), or none.
// `tooMuch` is the text for an amount above the balance.
std::optional<QString> paymentAmountError(const QString &text, double balance, const QString &tooMuch);

// The documents of a customer that still take a payment, in their order.
QList<SalesOrder> outstandingDocuments(const QList<SalesOrder> &orders);
double outstandingTotal(const QList<SalesOrder> &orders);

// A deletion needs a reason of at least this many characters, trimmed.
inline constexpr int kMinReasonLength = 3;
inline constexpr int kMaxReasonLength = 300;

} // namespace tandivo::sales

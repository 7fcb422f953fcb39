/*
 * Turns the editor's input into a draft to send, or into the first reason for refusing it. The
 * numbers of each line are checked first, then the products and quantities, then the rounded
 * total, and last the payment by document type. A refusal returns at once and can leave the draft
 * partly filled, so the caller must look at refusal before using the draft.
 */
#include "features/sales/editor/save_check.h"

#include "core/money.h"
#include "shared/ui/number_text.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace tandivo::sales {

namespace {

// Free functions have no tr() of their own, so the texts share one named translation context.
QString text(const char *source)
{
    return QCoreApplication::translate("tandivo::sales::SaveCheck", source);
}

// The largest amount the records keep.
constexpr double kLargestAmount = 1e15;

// Why a line's numbers cannot be saved as shown: a field that does not read
// as a number (it would count as 0), or a value beyond what is kept.
std::optional<QString> lineProblem(const EditorLine &l, qsizetype n)
{
    const QString line = text("Line %1: ").arg(n);
    const std::pair<const QString *, const char *> fields[] = {{&l.quantityText, "quantity"},
                                                               {&l.priceText, "price"},
                                                               {&l.discountText, "discount"},
                                                               {&l.taxText, "tax rate"}};
    for (const auto &[typed, name] : fields) {
        // A blank field passes; only text that is there and does not read is refused, quoted
        // without its outer spaces.
        if (!typed->trimmed().isEmpty() && !ui::readNumber(*typed))
            return line + text("the %1 \"%2\" cannot be read as a number.").arg(text(name), typed->trimmed());
    }
    // The finite test is needed for NaN, which compares false with any limit. The absolute value
    // holds large negative amounts to the same bound.
    const auto tooLarge = [](double x) { return !std::isfinite(x) || std::abs(x) > kLargestAmount; };
    if (tooLarge(l.quantity) || tooLarge(l.unitPrice) || tooLarge(l.net() + l.tax()))
        return line + text("the amount is above 1e15, the largest that can be kept.");
    return std::nullopt;
}

} // namespace

QString docLabel(const QString &type)
{
    if (type == u"QUOTATION")
        return text("Quotation");
    if (type == u"LAYBY")
        return text("Layby Order");
    // Any type other than the two above is labelled as an invoice.
    return text("Invoice");
}

SaveCheck checkSave(const SaveInput &input)
{
    SaveCheck out;
    SalesDocumentDraft &d = out.draft;
    d.type = input.type;
    d.branchId = input.branchId;
    d.customerId = input.customer ? std::optional<QString>(input.customer->id) : std::nullopt;
    d.method = input.method.isEmpty() ? QStringLiteral("cash") : input.method;

    // Runs before anything is summed, so an unreadable field is reported rather than counted as 0.
    // Lines are numbered from 1 for the user.
    for (qsizetype i = 0; i < input.lines.size(); ++i) {
        if (std::optional<QString> problem = lineProblem(input.lines[i], i + 1)) {
            out.refusal = std::move(problem);
            return out;
        }
    }

    double total = 0;
    bool unpricedAmount = false;
    bool badQuantity = false;
    for (const EditorLine &l : input.lines) {
        total += l.net() + l.tax();
        if (!l.product) {
            // A line without a product is left out of the draft, so it may only be dropped when it
            // is worth nothing. A blank line passes; one with a net of 5.00 stops the save.
            unpricedAmount = unpricedAmount || l.net() != 0;
            continue;
        }
        badQuantity = badQuantity || !(l.quantity > 0);
        d.lines.append(SalesDocumentLine{.productId = l.product->id,
                                         .description = l.product->name,
                                         .quantity = l.quantity,
                                         .unitPrice = l.unitPrice,
                                         .discountPct = l.discountPct,
                                         .taxRate = l.taxRate,
                                         .variantId = l.variantId});
    }

    // Comes first, so a document with only a priced line and no product is asked for a product
    // line.
    if (d.lines.isEmpty()) {
        out.refusal = text("Add at least one product line.");
        return out;
    }
    if (unpricedAmount) {
        out.refusal = text("Choose a product for every priced line, or remove it.");
        return out;
    }
    if (badQuantity) {
        out.refusal = text("Every line needs a quantity above zero.");
        return out;
    }
    // Settled in cents against the total as shown: a deposit typed equal to it
    // is not refused for the binary remainder of the line sums (0.70 + 0.10),
    // and no fraction of a cent is sent.
    total = roundCents(total);
    const double typedPaid = roundCents(input.amountPaid);
    if (total < 0) {
        out.refusal = text("The total cannot be below zero. Refunds are recorded on the refund screen.");
        return out;
    }

    if (input.type == u"LAYBY") {
        // With a total of 100.00, deposits of 0 and 100.01 are refused, while 0.01 and 100.00
        // pass.
        if (!(typedPaid > 0) || typedPaid > total) {
            out.refusal = text("Deposit must be greater than zero and not exceed the total.");
            return out;
        }
        d.amountPaid = typedPaid;
    } else if (input.type == u"INVOICE") {
        // Typing 100.00 against a total of 80.00 records 80.00, and a negative amount records 0.
        // The clamp needs a total of at least zero, which the check above ensures.
        d.amountPaid = std::clamp(typedPaid, 0.0, total);
        // A walk-in has no account to carry a debt, so the invoice must be paid in full, within
        // kPaidEpsilon.
        if (total - d.amountPaid > kPaidEpsilon && !input.customer) {
            out.refusal = text("Select a customer — the unpaid balance becomes their debt.");
            return out;
        }
    } else {
        // Other types take no payment, so an amount left in the input is not sent.
        d.amountPaid = 0;
    }
    return out;
}

} // namespace tandivo::sales

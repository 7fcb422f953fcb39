#pragma once

// One line of the sales document editor and the rules of its numbers: what
// a typed text reads as, how the line is priced, its amounts. Each number
// keeps the text as typed, so the line's field shows exactly what the user
// wrote while the line computes with what it reads as.

#include "data/models/product.h"

#include <QString>

#include <optional>

namespace tandivo::sales {

struct EditorLine
{
    std::optional<Product> product;
    double quantity = 1;
    double unitPrice = 0;
    double discountPct = 0;
    double taxRate = 0;
    QString quantityText = QStringLiteral("1");
    QString priceText; // empty until priced or typed
    QString discountText = QStringLiteral("0");
    QString taxText = QStringLiteral("0");
    // Typed, or taken from a recorded document: never priced again until
    // another product is chosen.
    bool priceTyped = false;
    // The variant of the recorded line this one was rebuilt from.
    std::optional<QString> variantId;

    double net() const { return quantity * unitPrice * (1 - discountPct / 100); }
    double tax() const { return net() * taxRate / 100; }
};

// Typed quantity: 1 when empty or unreadable; zero and negatives as typed.
double readQuantity(const QString &text);
// Typed price: 0 when empty or unreadable.
double readPrice(const QString &text);
// Typed discount or tax rate: 0 when empty or unreadable, held to 0..100.
double readPercent(const QString &text);
// The starting text of a number field: whole numbers without decimals ("2"),
// others in their shortest decimal form ("2.5").
QString startText(double x);

// The product's price for the customer's tier and the line's quantity,
// unless the line has no product or its price was typed; the price text
// then shows it with two decimals.
void reprice(EditorLine &line, const std::optional<QString> &tierId);
// A product chosen for the line takes its tax rate and is priced afresh;
// none clears the product only.
void choose(EditorLine &line, std::optional<Product> product, const std::optional<QString> &tierId);

} // namespace tandivo::sales

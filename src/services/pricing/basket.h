#pragma once

// What the offer engine is given and what it answers.

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::pricing {

// One line of the sale as the engine sees it. The caller leaves out lines
// that take no offer (a typed price) and matches the outcomes by position.
struct BasketLine
{
    QString productId;
    std::optional<QString> categoryId;
    double quantity = 0;
    double unitPrice = 0; // after the line's manual discount
};

struct LineOutcome
{
    double discount = 0; // in cents; 0 when no offer applies
    std::optional<QString> label;
};

struct BasketOutcome
{
    QList<LineOutcome> lines;  // one per basket line, same order
    double basketDiscount = 0; // in cents
    std::optional<QString> basketLabel;
};

} // namespace tandivo::pricing

#pragma once

// Carriage paid to bring a delivery in, spread into the unit costs of what
// came: by value, except for lines that carry a fixed amount of their own
// (the goods that took the lorry's room rather than its share of the value).
//
//     const CarriageResult r = allocateCarriage({{10, 5.0, {}}, {5, 10.0, 30.0}}, 100);
//     // r.effectiveTotal 100, r.landed {12.0, 16.0}

#include <QList>

#include <optional>

namespace tandivo::purchasing {

// Rounds to hundredths by the exact value the double holds, a true half away
// from zero: 2.675 (held as 2.67499...) gives 2.67, 0.125 gives 0.13. Values
// of magnitude 1e21 and more, and NaN, come back unchanged. Not roundCents:
// that one scales first and can lift 2.675 to 2.68.
double round2(double x);

struct CarriageLine
{
    double qty = 0;
    std::optional<double> unitCost; // none counts 0
    std::optional<double> fixed;    // carriage of the whole line; none shares the pool
};

struct CarriageResult
{
    double effectiveTotal = 0;
    QList<double> landed; // one landed unit cost per line, in order
};

// A typed total below the fixed amounts is raised to their sum; what is left
// after them is shared by the value of the lines without one. The shares are
// not evened out after rounding.
CarriageResult allocateCarriage(const QList<CarriageLine> &lines, double total);

} // namespace tandivo::purchasing

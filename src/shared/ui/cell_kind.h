#pragma once

// The kinds of cell of an editable line table and how a typed text reads in
// each: numbers the house way on every machine ("1,234.50", "2.5"), an
// unreadable text named as such, never taken as 0. Empty text is no value;
// whether one is needed is the column's check.
//
//     const ui::CellRead r = ui::readCell(ui::CellKind::money, u"12,5"_s, false);
//     // r.value: none; r.problem: "Enter an amount such as 1,234.50"

#include <QString>

#include <optional>

namespace tandivo::ui {

enum class CellKind {
    text,     // free text
    number,   // a plain decimal: a percentage, a rate
    money,    // an amount, rounded to cents
    quantity, // a quantity, three decimals at most
    product,  // a product picked from a list (a search picker in the cell)
    button,   // a button of the row (remove, ...)
    shown,    // worked out from the line, never edited (its amount)
};

struct CellRead
{
    std::optional<double> value; // numbers that read, rounded as their kind is
    std::optional<QString> problem;
};

// How `text` reads as a cell of `kind`.
CellRead readCell(CellKind kind, const QString &text, bool allowNegative);

// A number as a cell of the kind shows it ("1,234.50", "2.5") and as it is
// typed again ("1234.50").
QString shownNumber(CellKind kind, double value);
QString plainNumber(CellKind kind, double value);

bool isNumberKind(CellKind kind);

} // namespace tandivo::ui
